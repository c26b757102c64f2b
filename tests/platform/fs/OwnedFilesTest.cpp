#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "FileServicesFixture.h"
#include "fs/OwnedFiles.h"
#include "fs/SiblingFile.h"

namespace velmora::fs {
namespace {

// What the host says of the object at a host path, not following a symlink.
FileIdentity HostIdentity(const fsys::path& host) {
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0) throw std::runtime_error("no " + host.string());
  FileIdentity identity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  if (S_ISREG(info.st_mode)) {
    identity.size = info.st_size;
    identity.modifiedNs = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
  }
  return identity;
}

class OwnedFilesTest : public LocalFileServicesTest {
 protected:
  DriveMap drives_{{{"C:", dir_ / "C"}}};
};

// The witness learns the copy's identity while its name is still free, and
// that identity is the copy's as it then stands.
TEST_F(OwnedFilesTest, ACopyIsWitnessedBeforeItsNameCanBeSeen) {
  dir_.Write("C/src.bin", std::string(70000, 'x'));
  std::optional<FileIdentity> told;
  const FileIdentity made = files_.CopyNewFile(R"(C:\src.bin)", R"(C:\copy.bin)", [&](const FileIdentity& identity) {
    EXPECT_FALSE(fsys::exists(fsys::symlink_status(dir_ / "C/copy.bin")));
    told = identity;
  });
  ASSERT_TRUE(told);
  EXPECT_TRUE(told->Unchanged(made));
  EXPECT_TRUE(made.Unchanged(HostIdentity(dir_ / "C/copy.bin")));
  EXPECT_EQ(made.size, 70000);
  EXPECT_TRUE(files_.IdentityOf(R"(C:\COPY.BIN)") == std::nullopt) << "the last name is taken as written";
  EXPECT_TRUE(files_.IdentityOf(R"(C:\copy.bin)")->Unchanged(made));

  // A witness that fails leaves no copy.
  EXPECT_THROW(
      files_.CopyNewFile(R"(C:\src.bin)", R"(C:\other.bin)", [](const FileIdentity&) { throw FileError("no record"); }),
      FileError);
  EXPECT_FALSE(fsys::exists(dir_ / "C/other.bin"));
}

// Where the file system makes no unnamed files, the sibling is witnessed
// before its exclusive commit, and keeps its identity through it.
TEST_F(OwnedFilesTest, ASiblingIsWitnessedBeforeItsExclusiveCommit) {
  SiblingFile copy(dir_ / "C/new.txt", SiblingFile::Durability::Deferred);
  copy.Write("ours");
  std::optional<FileIdentity> told;
  const FileIdentity made = copy.CommitNew([&](const FileIdentity& identity) {
    EXPECT_FALSE(fsys::exists(dir_ / "C/new.txt"));
    told = identity;
  });
  ASSERT_TRUE(told);
  EXPECT_TRUE(made.Unchanged(*told));
  EXPECT_TRUE(made.Unchanged(HostIdentity(dir_ / "C/new.txt")));
  EXPECT_EQ(made.size, 4);
}

TEST_F(OwnedFilesTest, ANewDirectoryIsExclusiveWhateverTheCase) {
  dir_.Write("C/file.txt", "x");
  std::optional<FileIdentity> told;
  const FileIdentity made = files_.CreateNewDirectory(R"(C:\New)", [&](const FileIdentity& identity) {
    EXPECT_TRUE(fsys::is_directory(dir_ / "C/New"));
    told = identity;
  });
  ASSERT_TRUE(told);
  EXPECT_TRUE(made.SameObject(HostIdentity(dir_ / "C/New")));
  EXPECT_EQ(made.size, -1);
  for (const char* taken : {R"(C:\New)", R"(C:\NEW)", R"(C:\new\)", R"(C:\FILE.txt)"}) {
    SCOPED_TRACE(taken);
    EXPECT_THROW(files_.CreateNewDirectory(taken, {}), FileExistsError);
  }
  EXPECT_THROW(files_.CreateNewDirectory(R"(C:\missing\level)", {}), FileError);

  // A witness that fails has the directory removed again.
  EXPECT_THROW(files_.CreateNewDirectory(R"(C:\Unrecorded)", [](const FileIdentity&) { throw FileError("full"); }),
               FileError);
  EXPECT_FALSE(fsys::exists(dir_ / "C/Unrecorded"));
}

// Removal takes only the object that was made, wherever it is asked for.
TEST_F(OwnedFilesTest, RemovalTakesOnlyTheObjectThatWasMade) {
  fsys::create_directories(dir_ / "C/NEW/full");
  dir_.Write("C/NEW/full/theirs.txt", "x");
  dir_.Write("C/NEW/a.txt", "a");
  dir_.Write("C/NEW/b.txt", "b");
  const FileIdentity a = HostIdentity(dir_ / "C/NEW/a.txt");
  const FileIdentity b = HostIdentity(dir_ / "C/NEW/b.txt");
  const FileIdentity full = HostIdentity(dir_ / "C/NEW/full");
  fsys::permissions(dir_ / "C/NEW/a.txt", fsys::perms::owner_read);
  // b was taken away and another made in its place by someone else (b is
  // kept elsewhere: a removed file's inode number may come again at once).
  fsys::rename(dir_ / "C/NEW/b.txt", dir_ / "b kept.txt");
  dir_.Write("C/NEW/b.txt", "theirs");

  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\new\b.txt)", b), RemovalOutcome::NotOurs);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW\full)", full), RemovalOutcome::NotOurs);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW\gone.txt)", a), RemovalOutcome::NotThere);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW\a.txt\x)", a), RemovalOutcome::NotThere);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\new\a.txt)", a), RemovalOutcome::Removed);
  EXPECT_EQ(dir_.Read("C/NEW/b.txt"), "theirs");
  EXPECT_TRUE(fsys::exists(dir_ / "C/NEW/full/theirs.txt"));
  EXPECT_FALSE(fsys::exists(dir_ / "C/NEW/a.txt"));

  fsys::remove(dir_ / "C/NEW/full/theirs.txt");
  EXPECT_EQ(files_.RemoveOwned(R"(C:\NEW\full)", full), RemovalOutcome::Removed);
  EXPECT_FALSE(fsys::exists(dir_ / "C/NEW/full"));
  EXPECT_EQ(files_.RemoveOwned(R"(D:\NEW\full)", full), RemovalOutcome::NotThere);
}

// A directory of the run swapped for a symlink to a folder outside the drive
// root: nothing there is looked at or removed, and a symlink at the last
// name is an object of its own.
TEST_F(OwnedFilesTest, ASymlinkOnThePathIsNeverFollowed) {
  dir_.Write("C/NEW/copy.txt", "ours");
  const FileIdentity copy = HostIdentity(dir_ / "C/NEW/copy.txt");
  fsys::rename(dir_ / "C/NEW", dir_ / "outside");
  fsys::create_directory_symlink(dir_ / "outside", dir_ / "C/NEW");
  EXPECT_EQ(IdentityAt(drives_, R"(C:\NEW\copy.txt)"), std::nullopt);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW\copy.txt)", copy), RemovalOutcome::NotThere);
  EXPECT_EQ(dir_.Read("outside/copy.txt"), "ours");

  const std::optional<FileIdentity> link = IdentityAt(drives_, R"(C:\NEW)");
  ASSERT_TRUE(link);
  EXPECT_FALSE(link->SameObject(HostIdentity(dir_ / "outside")));
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW)", HostIdentity(dir_ / "outside")), RemovalOutcome::NotOurs);
  EXPECT_EQ(RemoveOwnedAt(drives_, R"(C:\NEW)", *link), RemovalOutcome::Removed);
  EXPECT_FALSE(fsys::exists(fsys::symlink_status(dir_ / "C/NEW")));
  EXPECT_EQ(dir_.Read("outside/copy.txt"), "ours");
}

}  // namespace
}  // namespace velmora::fs
