/*
 * Publishes the documents one session has open and collects those of the live sessions. Write puts
 * the installation's line and the whole current list into the session's file; OpenInLiveSessions
 * reads such files back and keeps those whose first line names the same installation. Both sides
 * form that name with InstallationKey and lock the file with FileLock, so a change to either must
 * fit writer and reader alike.
 */
#include "host/OpenDocumentsFile.h"

#include <fmt/format.h>

#include <sys/file.h>

#include <cerrno>
#include <sstream>
#include <string_view>
#include <system_error>

#include "fs/HostDescriptor.h"
#include "host/SessionFolder.h"
#include "install/InstallationConfig.h"
#include "journal/JournalFields.h"

namespace velmora::host {

namespace {

namespace fsys = std::filesystem;

// The installation as both sides name it.
std::string InstallationKey(const fsys::path& installation) {
  // Different spellings of one folder must give one key: /srv/pdm/../pdm becomes /srv/pdm.
  std::error_code ignored;
  return fsys::weakly_canonical(fsys::absolute(installation, ignored), ignored).string();
}

// Holds a lock of the open file while it lives. Throws std::system_error.
class FileLock {
 public:
  FileLock(int fd, int how) : fd_(fd) {
    while (::flock(fd_, how) != 0)
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
  }
  // The writer's descriptor stays open after the lock ends, so closing cannot be relied on to
  // release it.
  ~FileLock() { ::flock(fd_, LOCK_UN); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// The whole text of the open file.
std::string ReadWhole(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

}  // namespace

OpenDocumentsFile::OpenDocumentsFile(const fsys::path& sessionFolder, const fsys::path& installation)
    : file_(sessionFolder / kOpenDocumentsFile),
      installationLine_(journal::EscapedField(InstallationKey(installation)) + "\n") {}

void OpenDocumentsFile::Write(const std::vector<std::string>& paths) {
  // With no paths the file holds the installation's line alone, which reads back as nothing open.
  std::string text = installationLine_;
  for (const std::string& path : paths) text += journal::EscapedField(path) + "\n";
  try {
    // O_TRUNC is left out because the lock is not held yet: a reader could otherwise find the file
    // emptied.
    if (!kept_.StillLinked()) kept_.Open(file_, O_RDWR | O_CREAT | O_NOFOLLOW);
    const FileLock exclusive(kept_.Descriptor(), LOCK_EX);
    kept_.Replace(text);
  } catch (const std::system_error& failure) {
    // After a failed write the remembered length may not match the file; closing makes the next
    // Write open it and take the length afresh.
    kept_.Close();
    throw install::InstallationError(fmt::format("Cannot write {}: {}", file_.string(), failure.code().message()));
  }
}

std::vector<OpenDocument> OpenInLiveSessions(const std::vector<fsys::path>& places, const fsys::path& installation) {
  const std::string key = InstallationKey(installation);
  std::vector<OpenDocument> open;
  for (const fsys::path& session : SessionFolder::Live(places)) {
    std::string text;
    try {
      const fs::HostDescriptor file(session / kOpenDocumentsFile, O_RDONLY | O_NOFOLLOW);
      const FileLock shared(file.Get(), LOCK_SH);
      text = ReadWhole(file.Get());
    } catch (const std::system_error&) {
      continue;  // a session that has opened nothing yet
    }
    std::istringstream in(text);
    std::string line;
    // A file just created but not yet written has no first line and counts as nothing open.
    if (!std::getline(in, line)) continue;
    try {
      if (journal::UnescapedField(line) != key) continue;
      while (std::getline(in, line))
        if (!line.empty()) open.push_back({journal::UnescapedField(line), session});
    } catch (const std::exception&) {
      // A file of another version.
    }
  }
  return open;
}

}  // namespace velmora::host
