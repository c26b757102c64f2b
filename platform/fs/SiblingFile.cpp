#include "fs/SiblingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace velmora::fs {
namespace {

namespace fsys = std::filesystem;

[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

// How much of the target's name the sibling's name keeps.
constexpr std::size_t kNameKept = 200;

// A sibling's name is "." + the target's name (cut) + "." + the marks that
// make it unique.
constexpr std::string_view kMarks = "XXXXXX";

std::string NamePrefix(const fsys::path& target) {
  std::string prefix(1, '.');
  prefix += std::string_view(target.filename().native()).substr(0, kNameKept);
  prefix += '.';
  return prefix;
}

// The most one kernel copy call is asked to move; it may move less.
constexpr std::size_t kCopyChunk = std::size_t{1} << 30;

// copy_file_range cannot copy between some pairs of file systems (and older
// kernels lack it); sendfile then does the same in the kernel.
bool CopyRangeUnsupported(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

// File systems that cannot rename without replacing answer so; a hard link
// made under a free name is then the exclusive step.
bool NoReplaceUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

}  // namespace

SiblingFile::SiblingFile(const fsys::path& target, Durability durability)
    : target_(target), durability_(durability) {
  // A name near the system's limit still leaves room for the marks.
  std::string name = (target.parent_path() / (NamePrefix(target) + std::string(kMarks))).string();
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) Fail(errno);
  path_ = name;
}

SiblingFile::~SiblingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

void SiblingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SiblingFile::CopyFrom(int source) {
  bool rangeCopy = true;
  for (;;) {
    const ssize_t n = rangeCopy ? ::copy_file_range(source, nullptr, fd_, nullptr, kCopyChunk, 0)
                                : ::sendfile(fd_, source, nullptr, kCopyChunk);
    if (n == 0) return;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (rangeCopy && CopyRangeUnsupported(errno)) {
      rangeCopy = false;
      continue;
    }
    Fail(errno);
  }
}

void SiblingFile::SetPermissions(fsys::perms permissions) { permissions_ = permissions & fsys::perms::all; }

void SiblingFile::Finish() {
  if (::fchmod(fd_, static_cast<mode_t>(permissions_)) != 0) Fail(errno);
  if (durability_ == Durability::Synced && ::fsync(fd_) != 0) Fail(errno);
  const int closing = ::close(fd_);
  fd_ = -1;
  if (closing != 0) Fail(errno);
}

void SiblingFile::Commit() {
  Finish();
  if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
  SyncDirectory();
}

void SiblingFile::CommitNew() {
  Finish();
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    committed_ = true;
    SyncDirectory();
    return;
  }
  if (!NoReplaceUnsupported(errno)) Fail(errno);
  if (::link(path_.c_str(), target_.c_str()) != 0) Fail(errno);
  // The target is the new file now; the sibling's name goes when the object does.
  SyncDirectory();
}

bool SiblingFile::IsSiblingName(const fsys::path& target, std::string_view name) {
  const std::string prefix = NamePrefix(target);
  return name.size() == prefix.size() + kMarks.size() && name.substr(0, prefix.size()) == prefix;
}

void SiblingFile::SyncDirectory() const {
  if (durability_ == Durability::Deferred) return;
  const fsys::path directory = target_.parent_path().empty() ? fsys::path(".") : target_.parent_path();
  if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace velmora::fs
