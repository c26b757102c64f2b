#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/DriveMap.h"

namespace velmora::install {

// A file of a drive reached through a symlink that leads out of the drive's
// root directory.
struct SymlinkEscape {
  std::string link;              // the symlink's Windows path: the file's own or one of its directories
  std::filesystem::path target;  // where it leads, resolved
  std::string root;              // the drive ("C:") or share whose root it leaves
};

// The problem line of the file at path: "C:\OUT\A.SLDPRT: reached through the
// symlink C:\OUT, which leads outside the drive C: (to /srv/elsewhere)".
std::string DescribeEscape(std::string_view path, const SymlinkEscape& escape);

// Resolves the host files of Windows paths symlink by symlink: a file is
// beneath its drive when every symlink on its way resolves below the drive
// root's own resolved directory, as the writes of a run are confined. Each
// directory is resolved once, so that many files of one directory cost one
// look-up each.
class SymlinkEscapes {
 public:
  explicit SymlinkEscapes(const fs::DriveMap& drives) : drives_(drives) {}

  enum class State {
    Beneath,  // it exists beneath its drive root, reached through no symlink or through symlinks that stay there
    Missing,  // nothing is there (a dangling symlink included), or the path is on no mapped root
    Outside,  // it exists, reached through a symlink that leads outside its drive root
  };
  struct Resolution {
    State state = State::Missing;
    SymlinkEscape escape;  // when Outside
  };

  // Where the file or directory that path names lies.
  Resolution Resolve(std::string_view path);

 private:
  struct Root {
    std::string name;
    std::optional<std::filesystem::path> resolved;  // none when the root directory does not exist
  };

  const Root* FindRoot(std::string_view root);
  // The state of one path beneath a directory that lies beneath its root.
  Resolution Step(const std::string& windows, const std::filesystem::path& host, const Root& root) const;

  const fs::DriveMap& drives_;
  std::vector<Root> roots_;                        // in the order of the drive map
  std::map<std::string, Resolution> directories_;  // the directories walked, by their Windows path
};

}  // namespace velmora::install
