#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace velmora::test {

// A network share on this machine alone: the sftp server behind socat on
// 127.0.0.1, mounted with sshfs (FUSE). It stops by itself: unmounted and its
// server stopped when it goes, and the server ends with the test process
// however that ends.
class LoopbackShare {
 public:
  // Why this machine can hold no such share (no /dev/fuse, a tool missing);
  // empty when it can.
  static std::string Missing();

  // Serves exported through a mount at mount, an existing empty folder.
  // Unavailable() says why when the share could not be mounted.
  LoopbackShare(const std::filesystem::path& exported, const std::filesystem::path& mount);
  ~LoopbackShare();
  LoopbackShare(const LoopbackShare&) = delete;
  LoopbackShare& operator=(const LoopbackShare&) = delete;

  const std::string& Unavailable() const { return unavailable_; }

 private:
  void StopServer();

  std::filesystem::path mount_;
  pid_t server_ = -1;  // socat, leading a process group of its own
  bool mounted_ = false;
  std::string unavailable_;
};

inline bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace velmora::test

// Ends the test when the machine holds no loopback share (why is not empty):
// skipped, but failed under CI (the "CI" variable is set), whose machines
// have FUSE, so that a broken setup never passes unnoticed.
#define REQUIRE_SHARE(why)                                                                    \
  if (const std::string& problem = (why); !problem.empty()) {                                 \
    if (::velmora::test::UnderCi()) GTEST_FAIL() << "no loopback network share: " << problem; \
    GTEST_SKIP() << "no loopback network share: " << problem;                                 \
  }
