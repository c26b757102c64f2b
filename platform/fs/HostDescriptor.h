#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace velmora::fs {

// An open host file that is closed on every path out. Opening throws
// std::system_error with the system's reason; a failing close after a write
// is reported by Close().
class HostDescriptor {
 public:
  HostDescriptor(const std::filesystem::path& file, int flags) : fd_(::open(file.c_str(), flags | O_CLOEXEC, 0666)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category());
  }
  ~HostDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  HostDescriptor(const HostDescriptor&) = delete;
  HostDescriptor& operator=(const HostDescriptor&) = delete;

  int Get() const { return fd_; }
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category());
  }

 private:
  int fd_;
};

}  // namespace velmora::fs
