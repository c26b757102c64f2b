#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fs/DirectoryListings.h"
#include "fs/DriveMap.h"
#include "fs/HostDescriptor.h"

namespace velmora::fs {

// A path on a mapped root as a change reaches it: the directory that holds
// its last name, opened beneath the root's host directory, and that name.
struct PlaceBeneath {
  HostDescriptor root;       // the root's host directory (a path-only descriptor)
  HostDescriptor directory;  // the directory that holds name, beneath root
  std::string name;          // the last name, in the case the host has it in when something is there
  std::string relative;      // the path of the entry below root, in the host's case
  bool taken = false;        // something is at name (a symlink that leads nowhere too)
  // What is at name (path-only, resolved beneath root), when something is.
  std::optional<HostDescriptor> entry;

  // A host path that names the entry itself, for calls that take a path:
  // the kernel's link to the open descriptor, which resolves nothing again.
  std::filesystem::path EntryPath() const;
  // A host path that names name in the directory, the same way.
  std::filesystem::path NamePath() const;
};

// Finds the host file of a Windows path as a Windows share does: every level
// that is not there as written is looked for without regard to case (the
// drive map's DirectoryListings), so that one Windows path names one file
// whatever its case. Reads follow symlinks wherever they lead. A change resolves its path
// beneath the root's host directory (openat2 with RESOLVE_BENEATH): a symlink
// that stays below the root works as any directory does, one that leads
// elsewhere is refused and named. Removals of what a run made walk the path
// without following any symlink.
class DriveResolver {
 public:
  // drives must outlive the resolver.
  explicit DriveResolver(const DriveMap& drives) : drives_(drives), listings_(drives.Listings()) {}

  // The host path of path in the host's case (DriveMap::ToHost).
  std::optional<std::filesystem::path> ForReading(std::string_view path) const { return drives_.ToHost(path); }

  // Where path is changed. Throws FileError beginning with what: when the
  // path names no host file, is a root, when a level of it leads outside its
  // root ("... C:\OUT leads outside the drive C:"), or when its directory is
  // not there (the system's reason).
  PlaceBeneath ForChange(std::string_view path, const std::string& what) const;

  // The directory that holds path's last name, reached from the root's host
  // directory one level at a time without following a symlink, and that
  // name (as written: what a run made has the name it was made under). No
  // value when path names no host file, is a root, or a level is missing, is
  // no directory or is a symlink. Throws std::system_error when a level
  // cannot be looked at.
  std::optional<std::pair<HostDescriptor, std::string>> WithoutSymlinks(std::string_view path) const;

  DirectoryListings& Listings() const { return listings_; }

 private:
  const DriveMap& drives_;
  DirectoryListings& listings_;
};

}  // namespace velmora::fs
