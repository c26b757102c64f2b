/*
 * Owns the descriptor and the lock of a journal file. Create and OpenAbandoned hand out an object
 * only once its lock is held and its path still names the file; Append, Sync and ReadAll then work
 * on that descriptor. Remove takes the name away while the lock is still held, and the destructor
 * closes the descriptor, which releases the lock.
 */
#include "journal/JournalFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "journal/JournalRecord.h"
#include "journal/OwnerLock.h"

namespace velmora::journal {

namespace {

namespace fsys = std::filesystem;

[[noreturn]] void Fail(const std::string& what, int error) {
  throw JournalError(fmt::format("{}: {}", what, std::strerror(error)));
}

constexpr std::string_view kSuffix = ".journal";

}  // namespace

void SyncFolder(const fsys::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail(fmt::format("Cannot open the journal folder {}", folder.string()), errno);
  const int synced = ::fsync(dir);
  // Saved before close, which may overwrite errno.
  const int error = errno;
  ::close(dir);
  if (synced != 0) Fail(fmt::format("Cannot write the journal folder {}", folder.string()), error);
}

JournalFile JournalFile::Create(const fsys::path& folder) {
  std::error_code error;
  // The call is true only when it made the folder; the parent is then synced so that the new entry
  // survives a power loss.
  if (fsys::create_directory(folder, error)) SyncFolder(folder.parent_path());
  if (error) Fail(fmt::format("Cannot make the journal folder {}", folder.string()), error.value());
  // A finder that took the new file for a dead one removes it before we hold
  // its lock; another name is then taken.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = (folder / ("run-XXXXXX" + std::string(kSuffix))).string();
    // The six X are replaced within name itself, which afterwards holds the real path; the suffix
    // length tells the call to leave ".journal" alone.
    const int fd = ::mkostemps(name.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd < 0) Fail(fmt::format("Cannot make a journal in {}", folder.string()), errno);
    if (LockIfStillNamed(fd, name, true)) return JournalFile(name, fd);
    ::close(fd);
  }
  throw JournalError(fmt::format("Cannot make a journal in {}: every new one was taken away", folder.string()));
}

std::optional<JournalFile> JournalFile::OpenAbandoned(const fsys::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    // The file went between listing and opening, which is no failure.
    if (errno == ENOENT) return std::nullopt;
    Fail(fmt::format("Cannot open the journal {}", file.string()), errno);
  }
  // Without waiting: a lock held elsewhere means the journal is in use.
  if (!LockIfStillNamed(fd, file, false)) {
    ::close(fd);
    return std::nullopt;
  }
  return JournalFile(file, fd);
}

JournalFile::JournalFile(JournalFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  // Two owners of one descriptor would close it twice, and the first close would already give up
  // the lock.
  other.fd_ = -1;
}

JournalFile::~JournalFile() {
  if (fd_ >= 0) ::close(fd_);
}

void JournalFile::Append(std::string_view text) {
  while (!text.empty()) {
    // A write may take only part of the text: of 100 bytes with 60 written, the loop goes on with
    // the other 40.
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(fmt::format("Cannot write the journal {}", path_.string()), errno);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void JournalFile::Sync(bool withFolder) {
  if (::fsync(fd_) != 0) Fail(fmt::format("Cannot write the journal {}", path_.string()), errno);
  if (withFolder) SyncFolder(path_.parent_path());
}

std::string JournalFile::ReadAll() const {
  std::string text;
  char buffer[65536];
  for (off_t offset = 0;;) {
    // Reading by offset leaves the descriptor's own position unchanged.
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(fmt::format("Cannot read the journal {}", path_.string()), errno);
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

void JournalFile::Remove() {
  // A name that is already gone counts as removed.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
    Fail(fmt::format("Cannot remove the journal {}", path_.string()), errno);
}

}  // namespace velmora::journal
