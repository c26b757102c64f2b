#include "fs/FileSystemKind.h"

#include <sys/vfs.h>

#include <cerrno>

namespace velmora::fs {
namespace {

// The magic numbers of <linux/magic.h> and the kernel's cifs and smb clients.
struct NetworkType {
  unsigned long magic;
  const char* name;
};
constexpr NetworkType kNetworkTypes[] = {
    {0x6969, "NFS"},       // NFS_SUPER_MAGIC
    {0x517B, "SMB"},       // SMB_SUPER_MAGIC, the old smbfs
    {0xFF534D42, "CIFS"},  // CIFS_SUPER_MAGIC
    {0xFE534D42, "SMB"},   // SMB2_SUPER_MAGIC
    {0x65735546, "FUSE"},  // FUSE_SUPER_MAGIC, fuse and fuseblk
    {0x01021997, "9P"},    // V9FS_MAGIC
};

}  // namespace

std::optional<std::string> NetworkFileSystemOfType(long type) {
  // f_type is a signed word on some ABIs: 0xFF534D42 may arrive negative.
  const unsigned long magic = static_cast<unsigned long>(type) & 0xFFFFFFFFUL;
  for (const NetworkType& known : kNetworkTypes)
    if (known.magic == magic) return known.name;
  return std::nullopt;
}

std::optional<std::string> NetworkFileSystem(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path asked = std::filesystem::absolute(path, error);
  if (error) return std::nullopt;
  asked = asked.lexically_normal();
  for (;;) {
    struct statfs facts {};
    if (::statfs(asked.c_str(), &facts) == 0) return NetworkFileSystemOfType(static_cast<long>(facts.f_type));
    if ((errno != ENOENT && errno != ENOTDIR) || !asked.has_relative_path()) return std::nullopt;
    asked = asked.parent_path();
  }
}

}  // namespace velmora::fs
