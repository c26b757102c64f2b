/*
 * Exercises directory creation, marker files, attribute clearing and conditional copying against
 * real files in a temporary directory. The code under test gets Windows paths, which the drive map
 * leads to host folders, while the tests prepare and inspect the same files by host path.
 * RecordingFiles notes a change and then forwards it, so a test can compare the order of the
 * changes as well as their result on disk. The host folders behind the drive and the share are
 * made first.
 */
#include "files/FileOperations.h"

#include <sys/stat.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "files/ForwardingFileServices.h"
#include "fs/LocalFileServices.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;

// Real file services on a drive C: and a share \\srv\share, with a log of the
// changes made through them.
class RecordingFiles : public ForwardingFileServices {
 public:
  // Bases are initialised before members, so local_ is handed over before it is constructed: the
  // base constructor may bind the reference but must not call through it.
  explicit RecordingFiles(const test::TempDir& dir)
      : ForwardingFileServices(local_),
        local_(fs::DriveMap({{"C:", dir / "C"}, {R"(\\srv\share)", dir / "share"}}), dir / "tmp") {}

  // The entry is logged before the attempt, so a directory that fails or turns out to exist is
  // logged too. The hook runs between the two, where a test can change the disk at the last
  // moment.
  FileIdentity CreateNewDirectory(std::string_view path, const CreationWitness& made) override {
    log.push_back("mkdir " + std::string(path));
    if (beforeMkdir) beforeMkdir(path);
    return ForwardingFileServices::CreateNewDirectory(path, made);
  }
  void CopyFile(std::string_view source, std::string_view destination) override {
    log.push_back("copy " + std::string(source));
    ForwardingFileServices::CopyFile(source, destination);
  }
  void SetAttributes(std::string_view path, int attributes) override {
    log.push_back("attributes " + std::string(path) + " " + std::to_string(attributes));
    ForwardingFileServices::SetAttributes(path, attributes);
  }
  void WriteText(std::string_view path, std::string_view text, TextMode mode) override {
    log.push_back("write " + std::string(path));
    ForwardingFileServices::WriteText(path, text, mode);
  }

  // A copy is logged by its source alone, and reading attributes leaves no entry.
  std::vector<std::string> log;
  std::function<void(std::string_view path)> beforeMkdir;

 private:
  fs::LocalFileServices local_;
};

class FileOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fsys::create_directories(dir_ / "C");
    fsys::create_directories(dir_ / "share");
  }

  // Must stay declared before files_, which is initialised from it.
  test::TempDir dir_;
  RecordingFiles files_{dir_};
};

TEST_F(FileOperationsTest, CreateDirectoryTreeCreatesTheMissingLevelsOuterFirst) {
  struct Case {
    std::string path;
    std::vector<std::string> existing;  // host folders made beforehand
    bool withMarker;
    std::string pathAfter;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {R"(C:\A\B)", {}, false, R"(C:\A\B\)", {R"(mkdir C:\A\)", R"(mkdir C:\A\B\)"}},
      {R"(C:\A\B\)",
       {"C/A"},
       true,
       R"(C:\A\B\)",
       {R"(mkdir C:\A\B\)", R"(write C:\A\B\TSCREATE.DIR)", R"(attributes C:\A\B\TSCREATE.DIR 3)"}},
      {R"(C:\A\B)",
       {},
       true,
       R"(C:\A\B\)",
       {R"(mkdir C:\A\)", R"(write C:\A\TSCREATE.DIR)", R"(attributes C:\A\TSCREATE.DIR 3)", R"(mkdir C:\A\B\)",
        R"(write C:\A\B\TSCREATE.DIR)", R"(attributes C:\A\B\TSCREATE.DIR 3)"}},
      {R"(C:\A\B\)", {"C/A/B"}, true, R"(C:\A\B\)", {}},
      {"C:", {}, false, R"(C:\)", {}},
      // The walk meets the server level of a share; it exists and is left alone.
      {R"(\\srv\share\X)", {}, false, R"(\\srv\share\X\)", {R"(mkdir \\srv\share\X\)"}},
  };
  // Each case has its own directory, or levels made by one would be found as existing by the next.
  for (const Case& c : cases) {
    test::TempDir dir;
    RecordingFiles files(dir);
    fsys::create_directories(dir / "C");
    fsys::create_directories(dir / "share");
    for (const std::string& folder : c.existing) fsys::create_directories(dir / folder);

    std::string path = c.path;
    // The result is true even where nothing had to be made.
    EXPECT_TRUE(CreateDirectoryTree(files, path, c.withMarker)) << c.path;
    EXPECT_EQ(path, c.pathAfter);
    EXPECT_EQ(files.log, c.log) << c.path;
  }
}

// Each level made is told with its object, as it is on disk; a level that
// another made between the look and the making is used, and not told.
TEST_F(FileOperationsTest, CreateDirectoryTreeTellsTheObjectsItMade) {
  std::vector<std::pair<std::string, FileIdentity>> made;
  const MadeAt witness = [&](const std::string& path, const FileIdentity& identity) {
    made.emplace_back(path, identity);
  };
  files_.beforeMkdir = [&](std::string_view path) {
    if (path == R"(C:\A\B\)") fsys::create_directory(dir_ / "C/A/B");
  };
  std::string path = R"(C:\A\B\C)";
  EXPECT_TRUE(CreateDirectoryTree(files_, path, true, witness));
  // A and C with a marker each make four; B was made by the hook, so it is neither told nor given
  // a marker.
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[0].first, R"(C:\A\)");
  EXPECT_EQ(made[1].first, R"(C:\A\TSCREATE.DIR)");
  EXPECT_EQ(made[2].first, R"(C:\A\B\C\)");
  EXPECT_EQ(made[3].first, R"(C:\A\B\C\TSCREATE.DIR)");
  for (const auto& [level, identity] : made) {
    // Turns the Windows path into the host's: C:\A\TSCREATE.DIR loses its first three characters
    // and becomes C/A/TSCREATE.DIR.
    std::string relative = "C/" + level.substr(3);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Inode and device together identify an object on the host, so a match proves the witness was
    // told of the very object now on disk.
    struct stat info {};
    ASSERT_EQ(::lstat((dir_ / relative).c_str(), &info), 0) << level;
    EXPECT_EQ(identity.inode, static_cast<std::uint64_t>(info.st_ino)) << level;
    EXPECT_EQ(identity.device, static_cast<std::uint64_t>(info.st_dev)) << level;
  }
  EXPECT_FALSE(fsys::exists(dir_ / "C/A/B/TSCREATE.DIR"));
}

TEST_F(FileOperationsTest, MarkerFilesAreReadOnlyAndHidden) {
  std::string path = R"(C:\New\)";
  CreateDirectoryTree(files_, path, true);
  EXPECT_TRUE(fsys::is_directory(dir_ / "C/New"));
  EXPECT_EQ(files_.GetAttributes(R"(C:\New\TSCREATE.DIR)"), FileAttribute::ReadOnly | FileAttribute::Hidden);
}

TEST_F(FileOperationsTest, ALevelThatCannotBeCreatedIsNamed) {
  std::string unmapped = R"(Q:\A\B)";
  // The inner catch checks the message and throws again, so that the outer check still sees the
  // exception and its type. The level named is Q:\A\, the first that fails, not the whole path
  // asked for.
  EXPECT_THROW(
      {
        try {
          CreateDirectoryTree(files_, unmapped, false);
        } catch (const FileError& error) {
          EXPECT_NE(std::string(error.what()).find(R"(Q:\A\)"), std::string::npos) << error.what();
          throw;
        }
      },
      FileError);

  // A file occupying a level's name is an error and must keep its content.
  dir_.Write("C/A", "a file where a directory should be");
  std::string blocked = R"(C:\A\B\)";
  EXPECT_THROW(CreateDirectoryTree(files_, blocked, false), FileError);
  EXPECT_EQ(dir_.Read("C/A"), "a file where a directory should be");
}

TEST_F(FileOperationsTest, ClearReadOnlyRemovesOnlyTheReadOnlyBit) {
  dir_.Write("C/ra.txt", "x");
  dir_.Write("C/h.txt", "x");
  files_.SetAttributes(R"(C:\ra.txt)", FileAttribute::ReadOnly | FileAttribute::Archive);
  files_.SetAttributes(R"(C:\h.txt)", FileAttribute::Hidden);
  // Drops the entries of the set-up above, so the log compared below holds only what ClearReadOnly
  // did.
  files_.log.clear();

  // Read-only plus archive is 1 + 32 = 33, and clearing the first leaves 32. A file without the
  // bit is not written at all, and a missing file or value passes without an error.
  ClearReadOnly(files_, R"(C:\ra.txt)");
  ClearReadOnly(files_, R"(C:\h.txt)");
  ClearReadOnly(files_, R"(C:\missing.txt)");
  ClearReadOnly(files_, std::nullopt);

  EXPECT_EQ(files_.GetAttributes(R"(C:\ra.txt)"), FileAttribute::Archive);
  EXPECT_EQ(files_.GetAttributes(R"(C:\h.txt)"), FileAttribute::Hidden);
  EXPECT_EQ(files_.log, std::vector<std::string>{R"(attributes C:\ra.txt 32)"});
}

TEST_F(FileOperationsTest, CopyFileIfExistsCopiesOnlyAnExistingSource) {
  dir_.Write("C/dest.txt", "old");
  dir_.Write("C/src.txt", "new");

  CopyFileIfExists(files_, R"(C:\missing.txt)", R"(C:\dest.txt)");
  CopyFileIfExists(files_, std::nullopt, R"(C:\dest.txt)");
  EXPECT_EQ(dir_.Read("C/dest.txt"), "old");
  // The unchanged text alone would not show this: no copy was even attempted.
  EXPECT_TRUE(files_.log.empty());

  CopyFileIfExists(files_, std::optional<std::string>(R"(C:\src.txt)"), R"(C:\dest.txt)");
  EXPECT_EQ(dir_.Read("C/dest.txt"), "new");
}

TEST_F(FileOperationsTest, FileExistsIsFalseForAMissingValueAndForDirectories) {
  dir_.Write("C/A/f.txt", "x");
  EXPECT_TRUE(FileExists(files_, R"(C:\A\f.txt)"));
  // Letter case and ".." are resolved on the way to the host, so this spelling finds the same
  // file.
  EXPECT_TRUE(FileExists(files_, std::string(R"(c:\a\..\A\f.txt)")));
  EXPECT_FALSE(FileExists(files_, R"(C:\A)"));
  EXPECT_FALSE(FileExists(files_, std::optional<std::string>()));
  EXPECT_FALSE(FileExists(files_, R"(C:\A\g.txt)"));
}

}  // namespace
}  // namespace velmora
