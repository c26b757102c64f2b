/*
 * Drives the file services with Windows paths and checks the effect on the host side, where the
 * fixture's drive C: is the folder C inside its temporary directory. A call goes in through
 * files_, and the outcome is then read back through dir_ or std::filesystem, so a mistake in path
 * mapping cannot hide itself. Refused calls are run through ErrorOf, and their message is searched
 * for the path and the reason. Many steps build on the state the previous one left, so their order
 * within a test matters.
 */
#include "fs/LocalFileServices.h"

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <chrono>
#include <thread>

#include "FileServicesFixture.h"
#include "fs/HostAttributes.h"

namespace velmora::fs {
namespace {

namespace fsys = std::filesystem;

TEST_F(LocalFileServicesTest, AnUnmappedDriveNamesNoFileAndRefusesChanges) {
  EXPECT_FALSE(files_.FileExists(R"(E:\A\x.txt)"));
  EXPECT_FALSE(files_.DirectoryExists(R"(E:\A\)"));
  const std::string path = R"(E:\A\x.txt)";
  // Calls that change, read, query and sync are all tried, since each has to resolve the drive
  // before it can do anything. In the copy the unmapped path is the source, and the target is on a
  // good drive.
  for (const std::string& message :
       {ErrorOf([&] { files_.WriteText(path, "x", TextMode::Write); }),
        ErrorOf([&] { files_.CreateDirectory(R"(E:\A\)"); }),
        ErrorOf([&] { files_.CopyFile(R"(E:\A\x.txt)", R"(C:\x.txt)"); }), ErrorOf([&] { files_.ReadTextLines(path); }),
        ErrorOf([&] { files_.GetAttributes(path); }), ErrorOf([&] { files_.MakeDurable({path}); })}) {
    // Only the folder part is looked for, because the CreateDirectory call was given no file name
    // and all messages must pass the same check.
    EXPECT_NE(message.find(R"(E:\A\)"), std::string::npos) << message;
    EXPECT_NE(message.find("not mapped"), std::string::npos) << message;
  }
}

TEST_F(LocalFileServicesTest, ReadsLinesInTheCodePageWithEitherLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line feed ends a line and one carriage return directly before it is dropped. So "\r\n\n"
  // gives two empty lines, "a\rb\r\n" keeps its inner \r, and text after the last line end still
  // counts as a line, while an empty file has none.
  const Case cases[] = {
      {"", {}},
      {"A=1\r\nB=2\r\n", {"A=1", "B=2"}},
      {"A=1\nB=2", {"A=1", "B=2"}},
      {"\r\n\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},
      {"Gr\xfc\xdf"
       "e \x80 \x96 \x99\n",
       {"Gr\u00fc\u00dfe \u20ac \u2013 \u2122"}},  // Windows-1252 by default
  };
  for (const Case& c : cases) {
    dir_.Write("C/lines.txt", c.bytes);
    EXPECT_EQ(files_.ReadTextLines(R"(C:\lines.txt)"), c.lines) << c.bytes;
  }
  // A missing file is an error, unlike an empty one, which reads as no lines.
  const std::string missing = ErrorOf([&] { files_.ReadTextLines(R"(C:\none.txt)"); });
  EXPECT_NE(missing.find(R"(C:\none.txt)"), std::string::npos) << missing;
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;
}

TEST_F(LocalFileServicesTest, WritesAndAppendsText) {
  // The first append finds no file and has to make it; the second must keep what the first wrote.
  // Write mode further down replaces the whole content, leaving five bytes and no tail of the
  // longer text.
  files_.WriteText(R"(C:\out.txt)", "one\r\n", TextMode::Append);
  files_.WriteText(R"(C:\out.txt)", "two\r\n", TextMode::Append);
  EXPECT_EQ(dir_.Read("C/out.txt"), "one\r\ntwo\r\n");
  files_.WriteText(R"(C:\out.txt)", "three", TextMode::Write);
  EXPECT_EQ(dir_.Read("C/out.txt"), "three");

  // Writing makes a missing file but not a missing folder.
  const std::string noFolder = ErrorOf([&] { files_.WriteText(R"(C:\No\out.txt)", "x", TextMode::Write); });
  EXPECT_NE(noFolder.find(R"(C:\No\out.txt)"), std::string::npos) << noFolder;
  EXPECT_NE(noFolder.find("No such file"), std::string::npos) << noFolder;

  // This device can be opened but fails every write for lack of space, so the error has to be
  // picked up from writing or closing, not from opening. Hosts without the device skip the check.
  if (fsys::exists("/dev/full")) {
    const std::string full = ErrorOf([&] { files_.WriteHostText(HostPath("/dev/full"), "x", TextMode::Write); });
    EXPECT_EQ(full, "Cannot write /dev/full: No space left on device");
  }
}

TEST_F(LocalFileServicesTest, ReadOnlyIsTheWritePermissionAndBindsEveryChange) {
  dir_.Write("C/ro.txt", "kept");
  dir_.Write("C/src.txt", "new");
  files_.SetAttributes(R"(C:\ro.txt)", FileAttribute::ReadOnly);
  // The write bits of owner, group and others must all be gone, not just the owner's.
  EXPECT_EQ(fsys::status(dir_ / "C/ro.txt").permissions() &
                (fsys::perms::owner_write | fsys::perms::group_write | fsys::perms::others_write),
            fsys::perms::none);
  EXPECT_EQ(files_.GetAttributes(R"(C:\ro.txt)"), FileAttribute::ReadOnly);

  // The read-only file is the target each time, and src.txt stays writable, so the message must
  // name ro.txt and not the source. Copying and replacing could otherwise succeed on the host,
  // where a rename over a file or its deletion depends on the folder's permissions, not the
  // file's.
  for (const std::string& message : {ErrorOf([&] { files_.WriteText(R"(C:\ro.txt)", "x", TextMode::Append); }),
                                     ErrorOf([&] { files_.CopyFile(R"(C:\src.txt)", R"(C:\ro.txt)"); }),
                                     ErrorOf([&] { files_.ReplaceFile(R"(C:\src.txt)", R"(C:\ro.txt)"); }),
                                     ErrorOf([&] { files_.DeleteFile(R"(C:\ro.txt)"); })}) {
    EXPECT_NE(message.find(R"(C:\ro.txt is read-only)"), std::string::npos) << message;
  }
  EXPECT_EQ(dir_.Read("C/ro.txt"), "kept");

  // Setting no attributes gives the owner write permission back, after which the same deletion
  // that was refused above goes through.
  files_.SetAttributes(R"(C:\ro.txt)", 0);
  EXPECT_NE(fsys::status(dir_ / "C/ro.txt").permissions() & fsys::perms::owner_write, fsys::perms::none);
  files_.DeleteFile(R"(C:\ro.txt)");
  EXPECT_FALSE(fsys::exists(dir_ / "C/ro.txt"));
}

TEST_F(LocalFileServicesTest, HiddenAndArchiveAreKeptBesideTheWriteBits) {
  dir_.Write("C/f.txt", "x");
  const std::string path = R"(C:\f.txt)";
  EXPECT_EQ(files_.GetAttributes(path), 0);
  // Each set replaces the whole former value: Hidden must vanish when Archive and ReadOnly follow
  // it. The step from all three bits to Hidden alone also shows that a read-only file can still
  // have its attributes changed.
  for (int attributes :
       {FileAttribute::Hidden, FileAttribute::Archive | FileAttribute::ReadOnly,
        FileAttribute::ReadOnly | FileAttribute::Hidden | FileAttribute::Archive, FileAttribute::Hidden, 0}) {
    files_.SetAttributes(path, attributes);
    EXPECT_EQ(files_.GetAttributes(path), attributes);
  }
  // Clearing every bit leaves no extended attribute behind.
  EXPECT_LT(::getxattr((dir_ / "C/f.txt").c_str(), kAttributeXattr, nullptr, 0), 0);

  const std::string missing = ErrorOf([&] { files_.GetAttributes(R"(C:\none.txt)"); });
  EXPECT_NE(missing.find(R"(C:\none.txt)"), std::string::npos) << missing;
}

TEST_F(LocalFileServicesTest, DirectoriesAndFolderListings) {
  files_.CreateDirectory(R"(C:\A\)");
  files_.CreateDirectory(R"(c:\a\..\A)");  // an existing directory is left as it is
  EXPECT_TRUE(files_.DirectoryExists(R"(C:\A)"));
  EXPECT_FALSE(files_.FileExists(R"(C:\A)"));
  // Only the last level is made; the missing parent X is an error.
  EXPECT_NE(ErrorOf([&] { files_.CreateDirectory(R"(C:\X\Y\)"); }).find(R"(C:\X\Y\)"), std::string::npos);
  dir_.Write("C/A/f.txt", "x");
  // An existing directory is accepted, but a file already holding the name is not.
  EXPECT_NE(ErrorOf([&] { files_.CreateDirectory(R"(C:\A\f.txt)"); }), "");

  dir_.Write("C/A/VELMORA_X.MSG", "x");
  fsys::create_directories(dir_ / "C/A/sub");
  // Of the three entries, the two files are listed and the directory sub is left out.
  EXPECT_EQ(files_.ListHostFolder(HostPath((dir_ / "C/A").string())).size(), 2u);
}

// A miss answered from the listing of a directory that has not changed
// since it was read still sees what others add there afterwards as named,
// whatever its modification time is set to then: its change time moves.
TEST_F(LocalFileServicesTest, AMissKnownFromAListingSeesWhatOthersAddLater) {
  fsys::create_directories(dir_ / "C/Parts");
  dir_.Write("C/Parts/Base.sldprt", "x");
  // Only a directory whose times lie seconds in the past answers from its listing.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  const fsys::file_time_type listed = fsys::last_write_time(dir_ / "C/Parts");
  // The first miss reads the listing; the next misses need no look at their names.
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(files_.FileExists(R"(C:\Parts\New)" + std::to_string(k) + ".sldprt"));
  // The same listing also has to find names that differ only in case, for the folder as well as
  // the file.
  EXPECT_TRUE(files_.FileExists(R"(C:\PARTS\BASE.SLDPRT)"));

  // Someone else makes the copies meanwhile, as files or as a directory.
  dir_.Write("C/Parts/New0.sldprt", "theirs");
  // Puts back the modification time from before the new file. A check on that time alone would
  // take the old listing as current and go on missing New0.
  fsys::last_write_time(dir_ / "C/Parts", listed);
  EXPECT_TRUE(files_.FileExists(R"(C:\Parts\New0.sldprt)"));
  fsys::create_directories(dir_ / "C/Parts/New1.sldprt");
  EXPECT_FALSE(files_.FileExists(R"(C:\Parts\New1.sldprt)"));
  EXPECT_TRUE(files_.DirectoryExists(R"(C:\Parts\New1.sldprt)"));
  // A name taken away is missed again.
  fsys::remove(dir_ / "C/Parts/New0.sldprt");
  EXPECT_FALSE(files_.FileExists(R"(C:\Parts\New0.sldprt)"));
}

TEST_F(LocalFileServicesTest, HostFilesAreReachedAsHostPaths) {
  struct Case {
    std::string directory, relative, joined;
  };
  // Joining turns backslashes into slashes and puts exactly one slash between the parts, whichever
  // side already brings one. An empty relative part adds nothing, not even a trailing slash.
  const Case cases[] = {
      {"/srv/inst", R"(LANG\ENGLISH\dbfields.msg)", "/srv/inst/LANG/ENGLISH/dbfields.msg"},
      {"/srv/inst/", "velmora.msg", "/srv/inst/velmora.msg"},
      {"/srv/inst", R"(\velmora.msg)", "/srv/inst/velmora.msg"},
      {"/srv/inst", "", "/srv/inst"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.directory).Join(c.relative).Text(), c.joined) << c.relative;

  EXPECT_EQ(files_.TempFolder().Text(), (dir_ / "tmp").string());
  const HostPath host = HostPath(dir_.path().string()).Join("plain.txt");
  files_.WriteHostText(host, "x\n", TextMode::Write);
  files_.WriteHostText(host, "y", TextMode::Append);
  EXPECT_TRUE(files_.HostFileExists(host));
  EXPECT_EQ(files_.ReadHostLines(host), (std::vector<std::string>{"x", "y"}));
  // The folders beside plain.txt, such as C, are not listed.
  EXPECT_EQ(files_.ListHostFolder(HostPath(dir_.path().string())), std::vector<std::string>{"plain.txt"});
  EXPECT_FALSE(files_.HostFileExists(HostPath(dir_.path().string())));
}

// A document path comes from outside (the database, the user, a document or
// an answer file): text that is no Windows path on a mapped root never
// reaches the host, even when a host file has that name.
TEST_F(LocalFileServicesTest, AHostPathGivenAsADocumentPathNamesNoFileAndRefusesChanges) {
  dir_.Write("plain.txt", "kept\n");
  fsys::create_directories(dir_ / "C/A");
  dir_.Write("C/A/x.txt", "x");
  const std::string host = (dir_ / "plain.txt").string();
  struct Case {
    std::string path;
    std::string reason;
  };
  // The first path names a host file that exists, so only the check of its form can refuse it. The
  // paths with line breaks begin with the name of the existing C:\A\x.txt, so cutting or trimming
  // them would wrongly find that file.
  const Case cases[] = {
      {host, "is not a path on a drive or share"},
      {"plain.txt", "is not a path on a drive or share"},
      {R"(\A\x.txt)", "is not a path on a drive or share"},
      {R"(\\server)", "is not a path on a drive or share"},
      {"C:\\A\\x.txt\r\nCHILD=C:\\A\\x.txt", "holds a character that no file name may hold"},
      {"C:\\A\\x.txt\n", "holds a character that no file name may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(files_.FileExists(c.path));
    EXPECT_FALSE(files_.DirectoryExists(c.path));
    // The bad path stands as source in some calls and as target in others, since both sides have
    // to be checked.
    for (const std::string& message :
         {ErrorOf([&] { files_.WriteText(c.path, "x", TextMode::Write); }),
          ErrorOf([&] { files_.CopyFile(R"(C:\A\x.txt)", c.path); }),
          ErrorOf([&] { files_.CopyNewFile(c.path, R"(C:\A\y.txt)", {}); }),
          ErrorOf([&] { files_.ReplaceFile(c.path, R"(C:\A\x.txt)"); }), ErrorOf([&] { files_.DeleteFile(c.path); }),
          ErrorOf([&] { files_.CreateDirectory(c.path); }), ErrorOf([&] { files_.RemoveDirectory(c.path); }),
          ErrorOf([&] { files_.SetAttributes(c.path, 0); }), ErrorOf([&] { files_.GetAttributes(c.path); }),
          ErrorOf([&] { files_.ReadTextLines(c.path); }), ErrorOf([&] { files_.MakeDurable({c.path}); })}) {
      EXPECT_NE(message.find(c.path), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
  // An error message alone does not prove that nothing happened, so the files are compared too;
  // y.txt would exist if CopyNewFile had got through.
  EXPECT_EQ(dir_.Read("plain.txt"), "kept\n");
  EXPECT_EQ(dir_.Read("C/A/x.txt"), "x");
  EXPECT_FALSE(fsys::exists(dir_ / "C/A/y.txt"));
}

}  // namespace
}  // namespace velmora::fs
