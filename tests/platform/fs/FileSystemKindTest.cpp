#include <gtest/gtest.h>

#include "TempDir.h"
#include "fs/FileSystemKind.h"

namespace velmora::test {
namespace {

TEST(FileSystemKindTest, NetworkFileSystemsAreKnownByTheirStatfsType) {
  struct Case {
    long type;
    std::optional<std::string> kind;
  };
  const Case cases[] = {
      {0x6969, "NFS"},
      {0x517B, "SMB"},
      {0xFE534D42L, "SMB"},
      {0xFF534D42L, "CIFS"},
      {static_cast<long>(static_cast<int>(0xFF534D42U)), "CIFS"},  // where f_type is a signed 32-bit word
      {0x65735546, "FUSE"},
      {0x01021997, "9P"},
      {0xEF53, std::nullopt},      // ext4
      {0x01021994, std::nullopt},  // tmpfs
      {0x58465342, std::nullopt},  // XFS
      {0x9123683E, std::nullopt},  // Btrfs
      {0x794C7630, std::nullopt},  // overlayfs
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(fs::NetworkFileSystemOfType(c.type), c.kind) << std::hex << c.type;
}

// The mounted shares themselves are tried in the end-to-end tests.
TEST(FileSystemKindTest, ALocalFolderAndWhatIsNotYetMadeInItAreLocal) {
  const TempDir folder;
  EXPECT_EQ(fs::NetworkFileSystem(folder.path()), std::nullopt);
  EXPECT_EQ(fs::NetworkFileSystem(folder / "journal" / "not yet"), std::nullopt);
}

}  // namespace
}  // namespace velmora::test
