#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::host {

// The temporary folder of one CAD application session, where the PDM host and
// the wizard exchange their answer and script files. Every session has its
// own, so that two wizards on one installation never read each other's
// answers: made exclusively with mode 0700 and removed, with what it holds,
// when the session ends.
class SessionFolder {
 public:
  // In the first of places that takes it; throws install::InstallationError
  // naming the last place and its reason when none does.
  explicit SessionFolder(const std::vector<std::filesystem::path>& places);
  ~SessionFolder();
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Where the sessions of an installation go, best first: the user's
  // RAM-backed runtime directory ($XDG_RUNTIME_DIR), the place named by
  // $VELMORA_RUNTIME_DIR, then the installation's temporary folder. Unset or
  // empty variables are left out.
  static std::vector<std::filesystem::path> Places(const std::filesystem::path& installationTemp);

 private:
  std::filesystem::path path_;
};

}  // namespace velmora::host
