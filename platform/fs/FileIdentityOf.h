#pragma once

#include <sys/stat.h>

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

}  // namespace velmora::fs
