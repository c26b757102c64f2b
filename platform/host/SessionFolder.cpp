#include "host/SessionFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "install/InstallationConfig.h"
#include "journal/OwnerLock.h"

namespace velmora::host {

namespace {

constexpr std::string_view kPrefix = "velmora-session-";
constexpr int kAttempts = 20;

}  // namespace

SessionFolder::SessionFolder(const std::vector<std::filesystem::path>& places) {
  std::string reason = "no place for the session's temporary folder";
  for (const std::filesystem::path& place : places) {
    // Another start that cleans dead sessions may take a folder for dead in
    // the moment between its making and its lock; a new one is made then, in
    // the same place.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      // mkdtemp makes the folder with mode 0700 and fails rather than take
      // one that exists.
      std::string pattern = (place / (std::string(kPrefix) + "XXXXXX")).string();
      if (::mkdtemp(pattern.data()) == nullptr) {
        reason = fmt::format("{}: cannot make the session's temporary folder: {}", place.string(),
                             std::strerror(errno));
        break;
      }
      // Locked before anything goes into it.
      const int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock >= 0 && journal::LockIfStillNamed(lock, pattern, true)) {
        path_ = pattern;
        lock_ = lock;
        return;
      }
      if (lock >= 0) ::close(lock);
      reason = fmt::format("{}: the session's temporary folder was taken away", place.string());
    }
  }
  throw install::InstallationError(reason);
}

SessionFolder::~SessionFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  ::close(lock_);
}

void SessionFolder::RemoveDead(const std::vector<std::filesystem::path>& places) {
  for (const std::filesystem::path& place : places) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
      const std::filesystem::path folder = it->path();
      if (folder.filename().string().rfind(kPrefix, 0) != 0 || !it->is_directory(error) || it->is_symlink(error))
        continue;
      const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (lock < 0) continue;
      // Held while the folder goes, so that no new session takes it meanwhile.
      std::error_code ignored;
      if (journal::LockIfStillNamed(lock, folder, false)) std::filesystem::remove_all(folder, ignored);
      ::close(lock);
    }
  }
}

std::vector<std::filesystem::path> SessionFolder::Places(const std::filesystem::path& installationTemp) {
  std::vector<std::filesystem::path> places;
  for (const char* variable : {"XDG_RUNTIME_DIR", "VELMORA_RUNTIME_DIR"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') places.emplace_back(value);
  places.push_back(installationTemp);
  return places;
}

}  // namespace velmora::host
