/*
 * Checks where a Windows path may lead when the host folder behind C: holds symlinks, or names
 * that differ from the path in case. The fixture lays out a folder outside the drive, with links
 * to it and to a folder inside. The tests send changes through those links and then look at the
 * host files directly: a change that leaves the drive must fail, while a read may follow the link.
 * The last test covers lookup in any case, which has to keep up with what the services create and
 * delete.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FileServicesFixture.h"

namespace velmora::fs {
namespace {

using ::testing::HasSubstr;

// C:\OUT is a symlink to a folder outside the drive root, C:\link.txt one to
// a file there; C:\IN (absolute) and C:\REL (relative) lead to C:\real.
class ConfinementTest : public LocalFileServicesTest {
 protected:
  ConfinementTest() {
    dir_.Write("outside/x.txt", "theirs");
    dir_.Write("C/src.txt", "ours");
    fsys::create_directories(dir_ / "C/real");
    fsys::create_directory_symlink(dir_ / "outside", dir_ / "C/OUT");
    fsys::create_symlink(dir_ / "outside/x.txt", dir_ / "C/link.txt");
    fsys::create_directory_symlink(dir_ / "C/real", dir_ / "C/IN");
    // A relative target is resolved from the folder that holds the link, so "real" means C/real
    // here.
    fsys::create_directory_symlink("real", dir_ / "C/REL");
  }

  // The names come in whatever order the host lists them, so comparing them unsorted works because
  // a single name is expected.
  std::vector<std::string> OutsideEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fsys::directory_iterator(dir_ / "outside")) names.push_back(entry.path().filename());
    return names;
  }
};

TEST_F(ConfinementTest, AChangeThroughASymlinkLeadingOutsideTheDriveIsRefusedNamingIt) {
  struct Case {
    const char* what;
    // Runs when its case is reached, not when the table is built, so each refusal is caught under
    // its own trace.
    std::function<void()> change;
    const char* leading;  // the level the message names
  };
  // The "new directory" case writes C:\out for the host's OUT. The link must be found in spite of
  // the case, and the message repeats the path's own spelling.
  const std::vector<Case> cases = {
      {"write a new file", [&] { files_.WriteText(R"(C:\OUT\new.txt)", "x", TextMode::Write); }, R"(C:\OUT)"},
      {"append", [&] { files_.WriteText(R"(C:\OUT\x.txt)", "x", TextMode::Append); }, R"(C:\OUT)"},
      {"copy over", [&] { files_.CopyFile(R"(C:\src.txt)", R"(C:\OUT\x.txt)"); }, R"(C:\OUT)"},
      {"copy new", [&] { files_.CopyNewFile(R"(C:\src.txt)", R"(C:\OUT\new.txt)", {}); }, R"(C:\OUT)"},
      {"directory", [&] { files_.CreateDirectory(R"(C:\OUT\d)"); }, R"(C:\OUT)"},
      {"new directory", [&] { files_.CreateNewDirectory(R"(C:\out\d\)", {}); }, R"(C:\out)"},
      {"attributes", [&] { files_.SetAttributes(R"(C:\OUT\x.txt)", FileAttribute::ReadOnly); }, R"(C:\OUT)"},
      {"delete", [&] { files_.DeleteFile(R"(C:\OUT\x.txt)"); }, R"(C:\OUT)"},
      {"replace", [&] { files_.ReplaceFile(R"(C:\src.txt)", R"(C:\OUT\x.txt)"); }, R"(C:\OUT)"},
      {"write the linked file", [&] { files_.WriteText(R"(C:\link.txt)", "x", TextMode::Write); }, R"(C:\link.txt)"},
      {"its attributes", [&] { files_.SetAttributes(R"(C:\link.txt)", FileAttribute::ReadOnly); }, R"(C:\link.txt)"},
      {"copy over it", [&] { files_.CopyFile(R"(C:\src.txt)", R"(C:\link.txt)"); }, R"(C:\link.txt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(ErrorOf(c.change), HasSubstr(std::string(c.leading) + " leads outside the drive C:"));
  }
  // A refusal may have no partial effect: no new entry outside, no changed content, no attribute
  // set.
  EXPECT_EQ(OutsideEntries(), std::vector<std::string>{"x.txt"});
  EXPECT_EQ(dir_.Read("outside/x.txt"), "theirs");
  // Two refused calls aimed at this one file, through the folder link and through the file link,
  // so 0 shows that neither set its attribute.
  EXPECT_EQ(files_.GetAttributes(R"(C:\OUT\x.txt)"), 0);
  // The refused ReplaceFile had this file as its source, which must still be there with its
  // content.
  EXPECT_EQ(dir_.Read("C/src.txt"), "ours");

  // Reading follows the symlinks wherever they lead.
  EXPECT_TRUE(files_.FileExists(R"(C:\OUT\x.txt)"));
  EXPECT_EQ(files_.ReadTextLines(R"(C:\link.txt)"), std::vector<std::string>{"theirs"});
}

TEST_F(ConfinementTest, SymlinksThatStayBelowTheDriveRootWork) {
  // The order matters: a.txt is written through IN before its attributes are set through REL, and
  // sub is made before c.txt is copied into it.
  files_.WriteText(R"(C:\IN\a.txt)", "a", TextMode::Write);
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\REL\b.txt)", {});
  files_.CreateNewDirectory(R"(C:\IN\sub)", {});
  files_.CopyFile(R"(C:\src.txt)", R"(C:\IN\sub\c.txt)");
  files_.SetAttributes(R"(C:\REL\a.txt)", FileAttribute::ReadOnly);
  EXPECT_EQ(dir_.Read("C/real/a.txt"), "a");
  EXPECT_EQ(dir_.Read("C/real/b.txt"), "ours");
  EXPECT_EQ(dir_.Read("C/real/sub/c.txt"), "ours");
  // Set through REL and read through the real folder, the attribute belongs to the file and not to
  // the path used.
  EXPECT_EQ(files_.GetAttributes(R"(C:\real\a.txt)"), FileAttribute::ReadOnly);
}

// One Windows path names one file whatever its case; a name the host holds
// exactly wins over one that differs in case.
TEST_F(ConfinementTest, AnExistingFileIsFoundWhateverTheCaseAndANewOneMayNotTakeItsName) {
  dir_.Write("C/Parts/BASE-1300_B.SLDPRT", "b");
  EXPECT_TRUE(files_.FileExists(R"(C:\PARTS\BASE-1300_b.SLDPRT)"));
  EXPECT_TRUE(files_.DirectoryExists(R"(c:\parts\)"));
  EXPECT_FALSE(files_.FileExists(R"(C:\PARTS\BASE-1300_c.SLDPRT)"));
  EXPECT_EQ(files_.ReadTextLines(R"(c:\parts\base-1300_b.sldprt)"), std::vector<std::string>{"b"});

  // Each name differs from the host's in case alone. The second call asks for a directory where a
  // file has the name, so the kind of entry makes no difference to the clash.
  for (const std::function<void()>& create : std::vector<std::function<void()>>{
           [&] { files_.CopyNewFile(R"(C:\src.txt)", R"(C:\parts\Base-1300_b.sldprt)", {}); },
           [&] { files_.CreateNewDirectory(R"(C:\PARTS\base-1300_b.SLDPRT)", {}); },
           [&] { files_.CreateNewDirectory(R"(C:\pARTS)", {}); }})
    EXPECT_THROW(create(), FileExistsError);

  // A change reaches the existing file, and a directory level lands in the
  // existing directory.
  files_.WriteText(R"(C:\PARTS\base-1300_b.sldprt)", "new", TextMode::Write);
  // Unlike CreateNewDirectory, CreateDirectory accepts a directory that is already there.
  files_.CreateDirectory(R"(C:\parts)");
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\PARTS\copy.txt)", {});
  std::vector<std::string> names;
  for (const auto& entry : fsys::directory_iterator(dir_ / "C/Parts")) names.push_back(entry.path().filename());
  // A directory iterator promises no order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BASE-1300_B.SLDPRT", "copy.txt"}));
  EXPECT_EQ(dir_.Read("C/Parts/BASE-1300_B.SLDPRT"), "new");
  // A second folder beside C/Parts would give one Windows path two places on the host.
  EXPECT_FALSE(fsys::exists(dir_ / "C/PARTS"));

  // The services' own removals and creations keep their listings true.
  files_.DeleteFile(R"(C:\parts\BASE-1300_b.SLDPRT)");
  // A listing kept from the lookups above would still hold the deleted name, so the removal has to
  // reach it.
  EXPECT_FALSE(files_.FileExists(R"(C:\parts\BASE-1300_B.SLDPRT)"));
  // CopyNewFile needs the name to be free in every spelling, which it is after the deletion. The
  // file is then found under a spelling other than its own.
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\Parts\base-1300_b.sldprt)", {});
  EXPECT_TRUE(files_.FileExists(R"(C:\PARTS\BASE-1300_B.SLDPRT)"));

  // Two host names that differ only in case: each is found as written.
  dir_.Write("C/Parts/Twin.txt", "upper");
  // Both files are written straight to the host, past the services. The folder still has to be
  // matched without regard to case, while the last level is taken exactly as written.
  dir_.Write("C/Parts/twin.txt", "lower");
  EXPECT_EQ(files_.ReadTextLines(R"(C:\PARTS\twin.txt)"), std::vector<std::string>{"lower"});
  EXPECT_EQ(files_.ReadTextLines(R"(C:\PARTS\Twin.txt)"), std::vector<std::string>{"upper"});
}

}  // namespace
}  // namespace velmora::fs
