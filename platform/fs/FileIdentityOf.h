#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "files/FileIdentity.h"

namespace velmora::fs {

// The identity of what info describes: for a regular file also its size
// and modification time.
inline FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  if (S_ISREG(info.st_mode)) {
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  }
  return identity;
}

// The identity of the file a commit has just given name in directory (told
// before the commit). It is the object told, but a file system that numbers
// its files by their names (sshfs) gives it another number under the name:
// made is then told again, with the number the name now has.
inline FileIdentity IdentityAfterCommit(int directory, const std::string& name, const FileIdentity& told,
                                        const CreationWitness& made) {
  struct stat info {};
  if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return told;
  const FileIdentity named = IdentityOf(info);
  if (named.SameObject(told)) return told;
  if (made) made(named);
  return named;
}

}  // namespace velmora::fs
