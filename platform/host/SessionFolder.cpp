#include "host/SessionFolder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "fs/FileSystemKind.h"
#include "install/InstallationConfig.h"
#include "journal/HostName.h"
#include "journal/OwnerLock.h"

namespace velmora::host {

namespace {

constexpr std::string_view kPrefix = "velmora-session-";
constexpr int kAttempts = 20;

// Calls visit with each session folder in place, open (not through a
// symlink) as the descriptor it is given, which is closed afterwards.
template <typename Visit>
void ForEachSessionFolder(const std::filesystem::path& place, Visit visit) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(place, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path folder = it->path();
    if (folder.filename().string().rfind(kPrefix, 0) != 0 || !it->is_directory(error) || it->is_symlink(error))
      continue;
    const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) continue;
    visit(folder, lock);
    ::close(lock);
  }
}

// Writes this machine's name, a line, into the folder open as folder.
bool WriteHost(int folder) {
  const int file = ::openat(folder, std::string(SessionFolder::kHostFile).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const std::string line = journal::HostName() + "\n";
  const bool written = ::write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  return ::close(file) == 0 && written;
}

// The machine that the folder open as folder records; empty when it records
// none (a folder of an older version, or one whose line is not yet whole).
std::string RecordedHost(int folder) {
  const int file = ::openat(folder, std::string(SessionFolder::kHostFile).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return {};
  char text[HOST_NAME_MAX + 2] = {};
  const ssize_t length = ::read(file, text, sizeof text);
  ::close(file);
  if (length <= 0 || text[length - 1] != '\n') return {};
  return std::string(text, static_cast<std::size_t>(length - 1));
}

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
        reason =
            fmt::format("{}: cannot make the session's temporary folder: {}", place.string(), std::strerror(errno));
        break;
      }
      // Locked before anything goes into it.
      const int lock = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (lock >= 0 && journal::LockIfStillNamed(lock, pattern, true)) {
        if (WriteHost(lock)) {
          path_ = pattern;
          lock_ = lock;
          return;
        }
        reason =
            fmt::format("{}: cannot write the session's temporary folder: {}", place.string(), std::strerror(errno));
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        ::close(lock);
        break;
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

std::vector<std::string> SessionFolder::RemoveDead(const std::vector<std::filesystem::path>& places) {
  const std::string host = journal::HostName();
  std::vector<std::string> kept;
  for (const std::filesystem::path& place : places) {
    // There a lock taken through another mount of the share does not show.
    if (fs::NetworkFileSystem(place)) continue;
    ForEachSessionFolder(place, [&](const std::filesystem::path& folder, int lock) {
      if (const std::string owner = RecordedHost(lock); !owner.empty() && owner != host) {
        kept.push_back(
            fmt::format("The temporary folder {} of a session on the workstation {} is left as it is: "
                        "whether that session still runs can only be told there.",
                        folder.string(), owner));
        return;
      }
      // Held while the folder goes, so that no new session takes it meanwhile.
      std::error_code ignored;
      if (journal::LockIfStillNamed(lock, folder, false)) std::filesystem::remove_all(folder, ignored);
    });
  }
  return kept;
}

std::vector<std::filesystem::path> SessionFolder::Places(const std::filesystem::path& installationTemp) {
  std::vector<std::filesystem::path> places;
  for (const char* variable : {"XDG_RUNTIME_DIR", "VELMORA_RUNTIME_DIR"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') places.emplace_back(value);
  places.push_back(installationTemp);
  return places;
}

std::vector<std::filesystem::path> SessionFolder::Live(const std::vector<std::filesystem::path>& places) {
  std::vector<std::filesystem::path> live;
  for (const std::filesystem::path& place : places) {
    ForEachSessionFolder(place, [&](const std::filesystem::path& folder, int lock) {
      // A lock that can be taken is nobody's: the session is gone.
      if (::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) live.push_back(folder);
    });
  }
  return live;
}

}  // namespace velmora::host
