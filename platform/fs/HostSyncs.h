#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::fs {

// A host file or directory to make durable, and what a failure to do so is
// called ("Cannot write C:\NEW\ through to the disk").
struct HostSync {
  std::filesystem::path host;
  std::string what;
};

// The syncs that make host files and directories durable, their contents
// and their names alike: one sync of each file system they lie on (syncfs),
// which writes everything it holds in one journal commit and one flush of
// the disk, far less than a sync of each file and directory costs. Other
// processes' unwritten data there is written too. Every item is looked at,
// so that one that names no file is a failure.
class HostSyncs {
 public:
  explicit HostSyncs(std::vector<HostSync> items) : items_(std::move(items)) {}

  // Records the first failure, in the order of the items; does not throw.
  void Run();
  // Takes the failure of an earlier run as this one's: the kernel tells a
  // write error to one sync only, so it must not be lost to the next.
  void TakeFailure(const HostSyncs& earlier);
  bool Failed() const { return failure_.has_value(); }
  // Throws FileError "WHAT: REASON" of the failure recorded, if any.
  void ThrowFailure() const;

 private:
  struct Failure {
    std::size_t item;
    int error;
  };
  void Record(std::size_t item, int error);

  std::vector<HostSync> items_;
  std::optional<Failure> failure_;
};

}  // namespace velmora::fs
