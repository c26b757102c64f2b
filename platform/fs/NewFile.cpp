#include "fs/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "fs/FileIdentityOf.h"
#include "fs/KernelCopy.h"

namespace velmora::fs {

namespace {

[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

// What a file system answers that makes no unnamed files (EISDIR: a kernel
// that does not know the flag).
bool UnnamedUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

NewFile::NewFile(int directory, std::string name) : directory_(directory), name_(std::move(name)) {
  const int fd = ::openat(directory_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) {
    unnamed_.emplace(fd);
    return;
  }
  if (!UnnamedUnsupported(errno)) Fail(errno);
  sibling_ = std::make_unique<SiblingFile>(directory_, name_, SiblingFile::Durability::Deferred);
}

int NewFile::Descriptor() const { return unnamed_ ? unnamed_->Get() : sibling_->Descriptor(); }

void NewFile::CopyFrom(int source) {
  if (unnamed_) return CopyContent(source, unnamed_->Get());
  sibling_->CopyFrom(source);
}

void NewFile::SetPermissions(std::filesystem::perms permissions) {
  permissions_ = permissions & std::filesystem::perms::all;
  if (sibling_) sibling_->SetPermissions(permissions_);
}

FileIdentity NewFile::Commit(const CreationWitness& made) {
  if (sibling_) return sibling_->CommitNew(made);
  const int fd = unnamed_->Get();
  if (::fchmod(fd, static_cast<mode_t>(permissions_)) != 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(errno);
  const FileIdentity identity = IdentityOf(info);
  if (made) made(identity);
  // A link never replaces a name that is taken. Linking an unnamed file by
  // its descriptor's link needs no privilege.
  if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), directory_, name_.c_str(), AT_SYMLINK_FOLLOW) != 0) Fail(errno);
  unnamed_->Close();
  return IdentityAfterCommit(directory_, name_, identity, made);
}

}  // namespace velmora::fs
