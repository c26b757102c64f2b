/*
 * Makes a list of host paths durable with one syncfs for each device met among them, stopping at
 * the first failure. Failures are only recorded until ThrowFailure turns the one kept into an
 * exception.
 */
#include "fs/HostSyncs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <set>
#include <system_error>

#include "files/FileServices.h"

namespace velmora::fs {

void HostSyncs::Record(std::size_t item, int error) {
  // The lower item wins and a tie keeps the failure recorded first, so one taken over for item 0
  // is not replaced by a later Run.
  if (!failure_ || item < failure_->item) failure_ = Failure{item, error};
}

void HostSyncs::Run() {
  std::set<dev_t> synced;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    struct stat info {};
    if (::stat(items_[i].host.c_str(), &info) != 0) return Record(i, errno);
    if (synced.count(info.st_dev) > 0) continue;
    // The descriptor opened here is told of every write error of its file
    // system that no one has heard of yet.
    const int fd = ::open(items_[i].host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Record(i, errno);
    // The error is saved before close can change errno.
    const int error = ::syncfs(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) return Record(i, error);
    synced.insert(info.st_dev);
  }
}

void HostSyncs::TakeFailure(const HostSyncs& earlier) {
  if (!earlier.failure_) return;
  const HostSync& failed = earlier.items_[earlier.failure_->item];
  // A failed host that is not in this list is charged to item 0.
  std::size_t item = 0;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].host == failed.host) {
      item = i;
      break;
    }
  }
  if (!items_.empty()) Record(item, earlier.failure_->error);
}

void HostSyncs::ThrowFailure() const {
  if (failure_)
    throw FileError(fmt::format("{}: {}", items_[failure_->item].what,
                                std::error_code(failure_->error, std::generic_category()).message()));
}

}  // namespace velmora::fs
