/*
 * Builds a file under a temporary name in the target's own directory and moves it to the target's
 * name in one step. The constructor creates the sibling, writes and copies fill it through its
 * descriptor, and a commit finishes and closes it before naming it, so nothing can be written
 * afterwards. Commit replaces the target, while CommitNew refuses a name that is taken. The
 * destructor unlinks a sibling name that no rename used up.
 */
#include "fs/SiblingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include "fs/FileIdentityOf.h"
#include "fs/KernelCopy.h"

namespace velmora::fs {
namespace {

namespace fsys = std::filesystem;

[[noreturn]] void Fail(int error) { throw std::system_error(error, std::generic_category()); }

// How much of the target's name the sibling's name keeps.
constexpr std::size_t kNameKept = 200;

// A sibling's name is "." + the target's name (cut) + "." + marks that make
// it unique.
constexpr std::size_t kMarks = 6;
constexpr std::string_view kMarkCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A free name is found at once but for a directory that is all but full of siblings.
constexpr int kNameTries = 100;

// For "a.txt" this gives ".a.txt."; with the marks a sibling's name has at most 1 + 200 + 1 + 6 =
// 208 bytes, below Linux's usual limit of 255.
std::string NamePrefix(std::string_view target) {
  std::string prefix(1, '.');
  prefix += target.substr(0, kNameKept);
  prefix += '.';
  return prefix;
}

std::string Marks() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kMarkCharacters.size() - 1);
  std::string marks;
  for (std::size_t i = 0; i < kMarks; ++i) marks += kMarkCharacters[pick(random)];
  return marks;
}

// File systems that cannot rename without replacing answer so; a hard link
// made under a free name is then the exclusive step.
bool NoReplaceUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

int OpenDirectoryOf(const fsys::path& target) {
  const fsys::path directory = target.parent_path().empty() ? fsys::path(".") : target.parent_path();
  return ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

// The temporary descriptor lives until the delegated constructor returns, which has made its own
// duplicate by then.
SiblingFile::SiblingFile(const fsys::path& target, Durability durability)
    : SiblingFile(HostDescriptor(OpenDirectoryOf(target)).Get(), target.filename().string(), durability) {}

SiblingFile::SiblingFile(int directory, std::string name, Durability durability)
    : directory_(::fcntl(directory, F_DUPFD_CLOEXEC, 0)), target_(std::move(name)), durability_(durability) {
  const std::string prefix = NamePrefix(target_);
  // O_EXCL makes a taken name fail with EEXIST, the one error that is worth another try with new
  // marks. Mode 0600 keeps the content private to the owner until Finish sets the real
  // permissions.
  for (int attempt = 0; attempt < kNameTries && fd_ < 0; ++attempt) {
    std::string candidate = prefix + Marks();
    fd_ = ::openat(directory_.Get(), candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) sibling_ = std::move(candidate);
    else if (errno != EEXIST) Fail(errno);
  }
  if (fd_ < 0) Fail(EEXIST);
}

SiblingFile::~SiblingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !sibling_.empty()) ::unlinkat(directory_.Get(), sibling_.c_str(), 0);
}

// write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the other
// 6.
void SiblingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void SiblingFile::CopyFrom(int source) { CopyContent(source, fd_); }

// The mask drops the set-user-ID, set-group-ID and sticky bits: 04755 becomes 0755.
void SiblingFile::SetPermissions(fsys::perms permissions) { permissions_ = permissions & fsys::perms::all; }

// The permissions are set before the fsync so that it covers them too, and the identity is read
// after the last write.
FileIdentity SiblingFile::Finish() {
  if (::fchmod(fd_, static_cast<mode_t>(permissions_)) != 0) Fail(errno);
  if (durability_ == Durability::Synced && ::fsync(fd_) != 0) Fail(errno);
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno);
  const int closing = ::close(fd_);
  // Cleared even when close failed, so that the destructor does not close a number that may have
  // been reused.
  fd_ = -1;
  if (closing != 0) Fail(errno);
  return IdentityOf(info);
}

void SiblingFile::Commit() {
  Finish();
  if (::renameat(directory_.Get(), sibling_.c_str(), directory_.Get(), target_.c_str()) != 0) Fail(errno);
  committed_ = true;
  SyncDirectory();
}

FileIdentity SiblingFile::CommitNew(const CreationWitness& made) {
  const FileIdentity identity = Finish();
  // If made throws, the target's name has not been given yet and the destructor removes the
  // sibling.
  if (made) made(identity);
  const int dir = directory_.Get();
  if (::renameat2(dir, sibling_.c_str(), dir, target_.c_str(), RENAME_NOREPLACE) == 0) {
    committed_ = true;
  } else {
    if (!NoReplaceUnsupported(errno)) Fail(errno);
    // committed_ stays false here on purpose: the file has two names, and the destructor takes
    // away only the sibling's.
    if (::linkat(dir, sibling_.c_str(), dir, target_.c_str(), 0) != 0) Fail(errno);
    // The target is the new file now; the sibling's name goes when the object does.
  }
  SyncDirectory();
  return IdentityAfterCommit(dir, target_, identity, made);
}

// Only length and prefix are compared: for "a.txt" a name of 7 + 6 = 13 bytes that begins with
// ".a.txt." matches, whatever its last six are.
bool SiblingFile::IsSiblingName(const fsys::path& target, std::string_view name) {
  const std::string prefix = NamePrefix(target.filename().native());
  return name.size() == prefix.size() + kMarks && name.substr(0, prefix.size()) == prefix;
}

void SiblingFile::SyncDirectory() const {
  if (durability_ == Durability::Deferred) return;
  // An O_PATH descriptor cannot be synced, so the same directory is opened again for reading
  // through ".".
  if (const int dir = ::openat(directory_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace velmora::fs
