#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora::fs {

// The network file system whose statfs type is type ("NFS", "SMB", "CIFS",
// "FUSE" or "9P"), or nullopt for any other. FUSE counts whatever serves it:
// sshfs and most other FUSE file systems reach their files over a network,
// and none of them lets a lock taken on one mount hold on another.
std::optional<std::string> NetworkFileSystemOfType(long type);

// The network file system that path lies on, by statfs; a path that does not
// exist yet is judged by its nearest existing parent. nullopt for a local
// file system, and when nothing of the path can be asked.
std::optional<std::string> NetworkFileSystem(const std::filesystem::path& path);

}  // namespace velmora::fs
