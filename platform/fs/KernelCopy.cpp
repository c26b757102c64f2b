#include "fs/KernelCopy.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace velmora::fs {

namespace {

// The most one kernel copy call is asked to move; it may move less.
constexpr std::size_t kCopyChunk = std::size_t{1} << 30;

// copy_file_range cannot copy between some pairs of file systems (and older
// kernels lack it); sendfile then does the same in the kernel.
bool CopyRangeUnsupported(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace

void CopyContent(int source, int target) {
  bool rangeCopy = true;
  for (;;) {
    const ssize_t n = rangeCopy ? ::copy_file_range(source, nullptr, target, nullptr, kCopyChunk, 0)
                                : ::sendfile(target, source, nullptr, kCopyChunk);
    if (n == 0) return;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (rangeCopy && CopyRangeUnsupported(errno)) {
      rangeCopy = false;
      continue;
    }
    throw std::system_error(errno, std::generic_category());
  }
}

}  // namespace velmora::fs
