#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::host {

// The temporary folder of one CAD application session, where the PDM host and
// the wizard exchange their answer and script files. Every session has its
// own, so that two wizards on one installation never read each other's
// answers: made exclusively with mode 0700 and removed, with what it holds,
// when the session ends. The session holds a lock on it while it lives, so
// that the folder of a session that was killed is known as dead; since a
// lock tells that only on the machine that took it, the folder records its
// machine's name too (kHostFile).
class SessionFolder {
 public:
  // In the first of places that takes it; throws install::InstallationError
  // naming the last place and its reason when none does.
  explicit SessionFolder(const std::vector<std::filesystem::path>& places);
  ~SessionFolder();
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // The file in the folder that names the machine of its session, a line.
  static constexpr std::string_view kHostFile = "host";

  // Where the sessions of an installation go, best first: the user's
  // RAM-backed runtime directory ($XDG_RUNTIME_DIR), the place named by
  // $VELMORA_RUNTIME_DIR, then the installation's temporary folder. Unset or
  // empty variables are left out.
  static std::vector<std::filesystem::path> Places(const std::filesystem::path& installationTemp);

  // Removes, with what they hold, the session folders in places whose session
  // is gone (a process that was killed could not remove its own); those of
  // live sessions stay. The folder of a session on another machine stays
  // too, whatever its lock says: the returned texts tell the user of each.
  // A place on a network file system is left alone, for the same reason.
  static std::vector<std::string> RemoveDead(const std::vector<std::filesystem::path>& places);

  // The session folders in places whose session still runs: another process
  // holds their lock.
  static std::vector<std::filesystem::path> Live(const std::vector<std::filesystem::path>& places);

 private:
  std::filesystem::path path_;
  int lock_ = -1;  // the folder, opened and locked while the session lives
};

}  // namespace velmora::host
