/*
 * Reads and writes a regular file at byte offsets through one POSIX descriptor, and condenses stat
 * data into a FileVersion that tells whether a file has changed. The constructor opens the file,
 * checks it and records its version. ReadAt and WriteAt pass their offsets explicitly, so they
 * depend on no file position and may come in any order. Failed system calls of the class end in
 * Fail, which turns the error number into a DocumentFileError.
 */
#include "cad/RandomAccessFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cad/DocumentFile.h"

namespace velmora::cad {
namespace {

// 2 seconds and 5 nanoseconds give 2'000'000'005.
std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileVersion VersionOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev),
          static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size),
          Nanoseconds(info.st_mtim),
          Nanoseconds(info.st_ctim),
          static_cast<std::uint32_t>(info.st_mode)};
}

}  // namespace

std::optional<FileVersion> VersionAt(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return VersionOf(info);
}

RandomAccessFile::RandomAccessFile(const std::filesystem::path& file, Mode mode) : file_(file) {
  const int flags = (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  fd_ = ::open(file_.c_str(), flags);
  if (fd_ < 0) Fail(mode == Mode::Read ? "open" : "open for writing", errno);
  // The destructor does not run for a constructor that throws.
  struct stat info {};
  // Kept at once, because the close below may change errno.
  const int statError = ::fstat(fd_, &info) != 0 ? errno : 0;
  if (statError != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    if (statError != 0) Fail("inspect", statError);
    throw DocumentFileError(fmt::format("Cannot open {}: it is not a regular file", file_.string()));
  }
  // Taken from the open descriptor, so it describes this very file even if the name leads to
  // another by now.
  opened_ = VersionOf(info);
  // The write bits are the file's read-only attribute; they bind even where the
  // process could write anyway.
  if (mode == Mode::ReadWrite && (info.st_mode & S_IWUSR) == 0) {
    ::close(fd_);
    throw DocumentFileError(fmt::format("Cannot write {}: the file is read-only", file_.string()));
  }
}

RandomAccessFile::~RandomAccessFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileVersion RandomAccessFile::Current() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail("inspect", errno);
  return VersionOf(info);
}

// pread may deliver less than asked: if 4 of 10 bytes come first, the next call asks for 6 at
// offset + 4. A length of 0 gives an empty string without a read.
std::string RandomAccessFile::ReadAt(std::uint64_t offset, std::uint64_t length) const {
  std::string bytes(length, '\0');
  std::uint64_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("read", errno);
    // Zero bytes before length is reached mean the end of the file.
    if (n == 0) throw DocumentFileError(fmt::format("Cannot read {}: the file is truncated", file_.string()));
    done += static_cast<std::uint64_t>(n);
  }
  return bytes;
}

// Not all or nothing: when a later pwrite fails, the bytes written before it stay in the file.
void RandomAccessFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
  std::uint64_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("write", errno);
    done += static_cast<std::uint64_t>(n);
  }
}

void RandomAccessFile::Truncate(std::uint64_t size) {
  // A size beyond the end lengthens the file with zero bytes.
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) Fail("shorten", errno);
}

void RandomAccessFile::Fail(const char* action, int error) const {
  throw DocumentFileError(fmt::format("Cannot {} {}: {}", action, file_.string(), std::strerror(error)));
}

}  // namespace velmora::cad
