#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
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
  // Takes over an open descriptor; a negative one is the failure errno tells.
  explicit HostDescriptor(int fd) : fd_(fd) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category());
  }
  ~HostDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  HostDescriptor(const HostDescriptor&) = delete;
  HostDescriptor& operator=(const HostDescriptor&) = delete;
  HostDescriptor(HostDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HostDescriptor& operator=(HostDescriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }

  int Get() const { return fd_; }
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category());
  }

 private:
  int fd_;
};

// "/proc/self/fd/N": the kernel's link to an open descriptor. A call that
// takes a path reaches the open file through it without resolving its name
// again.
inline std::filesystem::path DescriptorPath(int fd) {
  return std::filesystem::path("/proc/self/fd") / std::to_string(fd);
}

}  // namespace velmora::fs
