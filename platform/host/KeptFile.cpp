#include "host/KeptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "fs/HostDescriptor.h"

namespace velmora::host {

namespace {

[[noreturn]] void ThrowErrno() { throw std::system_error(errno, std::generic_category()); }

// The bytes at offset, whole.
void WriteAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) ThrowErrno();
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
}

// The file's links, mode and length. The times are not asked for: a file
// system with fine-grained timestamps (ext4 on Linux 6.13 on) stamps the next
// write of a file whose times were looked at with a new time, which costs an
// inode change for every answer; unasked, writes within a clock tick leave
// the inode as it is.
bool LookAt(int fd, struct stat& info) {
  struct statx now {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_NLINK | STATX_MODE | STATX_SIZE, &now) != 0)
    return errno == ENOSYS && ::fstat(fd, &info) == 0;
  info.st_nlink = now.stx_nlink;
  info.st_mode = now.stx_mode;
  info.st_size = static_cast<off_t>(now.stx_size);
  return true;
}

}  // namespace

KeptFile::KeptFile() = default;

KeptFile::~KeptFile() = default;

void KeptFile::Open(const std::filesystem::path& file, int flags) {
  open_.reset();
  std::unique_ptr<fs::HostDescriptor> opened;
  try {
    opened = std::make_unique<fs::HostDescriptor>(file, flags);
  } catch (const std::system_error& failure) {
    // Only the file's owner may leave its access time alone.
    if ((flags & O_NOATIME) == 0 || failure.code() != std::errc::operation_not_permitted) throw;
    opened = std::make_unique<fs::HostDescriptor>(file, flags & ~O_NOATIME);
  }
  struct stat now {};
  if (!LookAt(opened->Get(), now)) ThrowErrno();
  open_ = std::move(opened);
  size_ = now.st_size;
}

void KeptFile::Close() noexcept { open_.reset(); }

int KeptFile::Descriptor() const { return open_->Get(); }

bool KeptFile::LookAgain(bool writable) {
  if (!open_) return false;
  struct stat now {};
  if (!LookAt(open_->Get(), now) || now.st_nlink == 0 || (writable && (now.st_mode & S_IWUSR) == 0)) {
    open_.reset();
    return false;
  }
  size_ = now.st_size;
  return true;
}

void KeptFile::Read(std::string& bytes) {
  bytes.resize(static_cast<std::size_t>(size_));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t read = ::pread(open_->Get(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) ThrowErrno();
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  bytes.resize(got);
}

void KeptFile::Replace(std::string_view text) {
  WriteAt(open_->Get(), text, 0);
  const auto length = static_cast<off_t>(text.size());
  // With 10 bytes in the file and a text of 4, bytes 4 to 9 are cut.
  if (size_ > length && ::ftruncate(open_->Get(), length) != 0) ThrowErrno();
  size_ = length;
}

void KeptFile::Append(std::string_view text) {
  WriteAt(open_->Get(), text, size_);
  size_ += static_cast<off_t>(text.size());
}

}  // namespace velmora::host
