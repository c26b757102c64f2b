/*
 * Locks an open file, then compares its device and inode with those now at the path, since the
 * name may go or change between opening and locking.
 */
#include "journal/OwnerLock.h"

#include <sys/file.h>
#include <sys/stat.h>

namespace velmora::journal {

bool LockIfStillNamed(int fd, const std::filesystem::path& path, bool wait) {
  if (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) return false;
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
    return true;
  ::flock(fd, LOCK_UN);
  return false;
}

}  // namespace velmora::journal
