#include "LoopbackShare.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "RunProcess.h"
#include "TempDir.h"

namespace velmora::test {
namespace {

namespace fsys = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";
constexpr const char* kTimeout = "/usr/bin/timeout";

// A port on 127.0.0.1 that was free a moment ago; 0 when none is found.
int FreePort() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(probe);
  return port;
}

bool Accepts(int port) {
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool connected = ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(client);
  return connected;
}

// The tools run with a bounded wait (timeout) in a plain environment.
ProcessResult RunTool(const std::vector<std::string>& args) {
  const TempDir scratch;
  std::vector<std::string> all{"20"};
  all.insert(all.end(), args.begin(), args.end());
  return RunProcess(kTimeout, all, {{"PATH", "/usr/bin:/bin:/usr/sbin:/sbin"}, {"LC_ALL", "C"}}, scratch.path());
}

// Waits up to limit for the child to end; true when it did.
bool Reaped(pid_t child, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || done < 0) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

}  // namespace

std::string LoopbackShare::Missing() {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) return "this machine has no usable /dev/fuse";
  for (const char* tool : {"/usr/bin/sshfs", "/usr/bin/socat", "/usr/bin/fusermount3", kSftpServer, kTimeout})
    if (::access(tool, X_OK) != 0) return std::string(tool) + " is not installed (./dev setup installs it)";
  return {};
}

LoopbackShare::LoopbackShare(const fsys::path& exported, const fsys::path& mount) : mount_(mount) {
  if (unavailable_ = Missing(); !unavailable_.empty()) return;
  const int port = FreePort();
  if (port == 0) {
    unavailable_ = "no free port on 127.0.0.1";
    return;
  }
  const std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork";
  const std::string serve = std::string("EXEC:") + kSftpServer;
  server_ = ::fork();
  if (server_ < 0) {
    unavailable_ = "cannot start socat";
    return;
  }
  if (server_ == 0) {
    // Its own group, so that the connections it forked go with it; and it
    // ends with the test process, should that be killed.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    char* const argv[] = {const_cast<char*>("socat"), const_cast<char*>(listen.c_str()),
                          const_cast<char*>(serve.c_str()), nullptr};
    char* const envp[] = {const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    ::execve("/usr/bin/socat", argv, envp);
    ::_exit(127);
  }
  ::setpgid(server_, server_);
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!Accepts(port)) {
    if (Reaped(server_, 0ms) || std::chrono::steady_clock::now() >= end) {
      unavailable_ = "socat does not listen on 127.0.0.1:" + std::to_string(port);
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  // sshfs keeps a folder's listing for 20 s, where a file another mount made
  // stays unseen: much longer than an NFS or SMB client keeps one.
  const ProcessResult mounted = RunTool({"sshfs", "-o", "directport=" + std::to_string(port) + ",dir_cache=no",
                                         "127.0.0.1:" + exported.string(), mount.string()});
  if (mounted.status != 0) {
    unavailable_ = "sshfs could not mount the share (status " + std::to_string(mounted.status) + "): " + mounted.err;
    return;
  }
  mounted_ = true;
}

LoopbackShare::~LoopbackShare() {
  if (mounted_ && RunTool({"fusermount3", "-u", mount_.string()}).status != 0)
    RunTool({"fusermount3", "-u", "-z", mount_.string()});  // detached even while busy
  StopServer();
}

void LoopbackShare::StopServer() {
  if (server_ <= 0) return;
  ::kill(-server_, SIGTERM);
  if (!Reaped(server_, 5s)) {
    ::kill(-server_, SIGKILL);
    Reaped(server_, 5s);
  }
  server_ = -1;
}

}  // namespace velmora::test
