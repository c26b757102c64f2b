#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::fs {

// One mapped root: a drive ("C:") or a UNC share ("\\server\share") and the
// host directory that stands for it.
struct DriveMapping {
  std::string root;
  std::filesystem::path hostDirectory;
};

// Maps Windows path text to host paths. Drive letters match without regard to
// case; ".." never climbs above a root, as on Windows. Paths that start neither
// with a drive nor with "\\" are host paths and are used as they are.
class DriveMap {
 public:
  DriveMap() = default;
  explicit DriveMap(std::vector<DriveMapping> mappings);

  // The host path, or no value when the path lies on an unmapped drive or share.
  std::optional<std::filesystem::path> ToHost(std::string_view path) const;
  // The Windows path of a host path below a mapped root, or no value.
  std::optional<std::string> ToWindows(const std::filesystem::path& hostPath) const;
  static bool IsWindowsPath(std::string_view path);

  const std::vector<DriveMapping>& Mappings() const { return mappings_; }

 private:
  std::vector<DriveMapping> mappings_;
};

}  // namespace velmora::fs
