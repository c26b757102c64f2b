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
  std::string link;               // the symlink's Windows path: the file's own or one of its directories
  std::filesystem::path target;   // where it leads, resolved
  std::string root;               // the drive ("C:") or share whose root it leaves
};

// Resolves the host files of Windows paths symlink by symlink, the way
// confined writes see them: a file is beneath its drive when every symlink on
// its way resolves below the drive root's own resolved directory. Each
// directory is resolved once, so that many files of one directory cost one
// look-up each.
class SymlinkEscapes {
 public:
  explicit SymlinkEscapes(const fs::DriveMap& drives) : drives_(drives) {}

  // The symlink through which the existing file that path names leaves its
  // drive root; no value when the file lies beneath it, does not exist (a
  // dangling symlink included) or the path is on no mapped root.
  std::optional<SymlinkEscape> Find(std::string_view path);

 private:
  enum class State { Beneath, Missing, Outside };
  struct Directory {
    State state = State::Missing;
    SymlinkEscape escape;  // when Outside
  };
  struct Root {
    std::string name;
    std::optional<std::filesystem::path> resolved;  // none when the root directory does not exist
  };

  const Root* FindRoot(std::string_view root);
  // The state of one path beneath a directory that lies beneath its root.
  Directory Step(const std::string& windows, const Root& root) const;

  const fs::DriveMap& drives_;
  std::vector<Root> roots_;                      // in the order of the drive map
  std::map<std::string, Directory> directories_;  // by PathKey
};

}  // namespace velmora::install
