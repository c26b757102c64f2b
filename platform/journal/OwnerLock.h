#pragma once

#include <filesystem>

namespace velmora::journal {

// Takes an exclusive flock on the open file or folder fd, which was opened by
// path, waiting for it when wait is set. The kernel lets the lock go when its
// process ends, however it ends, so a lock that can be taken tells that the
// process which made the file is gone. True when this process holds the lock
// and path still names fd (a finder that took it for a dead one may have
// removed it in the meantime); false otherwise, and fd is left unlocked.
bool LockIfStillNamed(int fd, const std::filesystem::path& path, bool wait);

}  // namespace velmora::journal
