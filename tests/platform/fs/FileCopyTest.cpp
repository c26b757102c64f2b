/*
 * Checks copying, syncing and removing on real host files: what a copy carries over, what a
 * failure leaves behind and when a failed sync is reported. Many tests list the whole folder and
 * not just the destination, because a copy that goes wrong could leave its sibling file there.
 * Conditions that would disturb the other tests, such as a file-size limit, a small mount or
 * failing system calls, are set up in a child process. The child hands its results back as one
 * string with bars between the parts, which the parent compares.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "FileServicesFixture.h"
#include "fs/HostSyncs.h"
#include "fs/SiblingFile.h"

namespace velmora::fs {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds views of a whole host folder, so that a test sees leftovers as well as the file it asked
// for.
class FileCopyTest : public LocalFileServicesTest {
 protected:
  // Every name in a host folder, siblings and directories included, sorted.
  std::vector<std::string> Entries(const std::string& relative) const {
    std::vector<std::string> names;
    for (const auto& entry : fsys::directory_iterator(dir_ / relative)) names.push_back(entry.path().filename());
    // ElementsAre compares in order, and a directory iterator promises none.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The outcome of a copy as "message|entries of the folder|bytes of the
  // destination", for a child process to hand back.
  std::string Outcome(const std::string& message, const std::string& folder, const std::string& destination) const {
    // Names are joined by commas with none in front. A folder that holds just old.bin with the
    // text "old" gives "message|old.bin|old", so a leftover sibling would show in the middle part.
    std::string entries;
    for (const std::string& name : Entries(folder)) entries += (entries.empty() ? "" : ",") + name;
    return message + "|" + entries + "|" + dir_.Read(destination);
  }
};

TEST_F(FileCopyTest, CopyNewFileCarriesContentPermissionsAndAttributes) {
  // 3 << 20 is 3145728 bytes. The three bytes of "end" behind them make a copy that stops at a
  // block boundary or loses its tail show up.
  const std::string payload(3 << 20, 'x');  // more than one kernel copy block
  dir_.Write("C/src.bin", payload + "end");
  files_.SetAttributes(R"(C:\src.bin)", FileAttribute::Hidden | FileAttribute::ReadOnly);
  files_.CopyNewFile(R"(C:\src.bin)", R"(C:\copy.bin)", {});
  EXPECT_EQ(dir_.Read("C/copy.bin"), payload + "end");
  EXPECT_EQ(files_.GetAttributes(R"(C:\copy.bin)"), FileAttribute::Hidden | FileAttribute::ReadOnly);
  // Compared with the source's own bits and not a fixed mode, since those depend on the umask of
  // the run.
  EXPECT_EQ(fsys::status(dir_ / "C/copy.bin").permissions(), fsys::status(dir_ / "C/src.bin").permissions());
  EXPECT_THAT(Entries("C"), ElementsAre("copy.bin", "src.bin"));
}

TEST_F(FileCopyTest, ANameAtTheSystemsLimitCanBeCopied) {
  // Linux file systems commonly allow 255 bytes in a name. A sibling named by adding to the
  // destination's name would be too long, so its name may not be built that way.
  const std::string name(255, 'n');
  dir_.Write("C/src.txt", "x");
  files_.CopyNewFile(R"(C:\src.txt)", "C:\\" + name, {});
  EXPECT_EQ(dir_.Read("C/" + name), "x");
  EXPECT_THAT(Entries("C"), ElementsAre(name, "src.txt"));
}

TEST_F(FileCopyTest, CopyFileReplacesTheDestinationWhole) {
  dir_.Write("C/src.txt", "new");
  // The old text is the longer one on purpose: writing over it in place without cutting it would
  // leave "new and longer".
  dir_.Write("C/dst.txt", "old and longer");
  files_.SetAttributes(R"(C:\src.txt)", FileAttribute::Archive);
  files_.CopyFile(R"(C:\src.txt)", R"(C:\dst.txt)");
  EXPECT_EQ(dir_.Read("C/dst.txt"), "new");
  EXPECT_EQ(files_.GetAttributes(R"(C:\dst.txt)"), FileAttribute::Archive);
  EXPECT_THAT(Entries("C"), ElementsAre("dst.txt", "src.txt"));
}

TEST_F(FileCopyTest, CopyNewFileNeverOverwrites) {
  dir_.Write("C/src.txt", "new");
  dir_.Write("C/dst.txt", "theirs");
  fsys::create_directories(dir_ / "C/folder");
  // The link dangles, as C/nowhere is not made. A check that follows links would take the name for
  // free, and a write through it would create C/nowhere.
  fsys::create_symlink(dir_ / "C/nowhere", dir_ / "C/link");
  for (const char* destination : {R"(C:\dst.txt)", R"(C:\folder)", R"(C:\link)"}) {
    SCOPED_TRACE(destination);
    // ErrorOf would accept any FileError. Here the type matters too, since callers can tell a
    // taken name from other failures by it.
    try {
      files_.CopyNewFile(R"(C:\src.txt)", destination, {});
      ADD_FAILURE() << "copied over an existing name";
    } catch (const FileExistsError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string(R"(Cannot copy C:\src.txt to )") + destination + ": " + destination + " already exists");
    }
  }
  EXPECT_EQ(dir_.Read("C/dst.txt"), "theirs");
  EXPECT_FALSE(fsys::exists(dir_ / "C/nowhere"));
  EXPECT_THAT(Entries("C"), ElementsAre("dst.txt", "folder", "link", "src.txt"));
}

// The exclusive step itself: a file that takes the name after the check and
// before the commit wins, and the sibling goes.
TEST_F(FileCopyTest, AFileAppearingBeforeTheCommitIsNeverReplaced) {
  {
    // The inner block ends the life of the sibling before the folder is listed, so by then an
    // uncommitted one has to be gone.
    SiblingFile copy(dir_ / "C/dst.txt");
    copy.Write("ours");
    dir_.Write("C/dst.txt", "theirs");
    try {
      copy.CommitNew();
      ADD_FAILURE() << "the exclusive commit replaced a file";
    } catch (const std::system_error& error) {
      // SiblingFile works on host paths and reports a std::system_error, so the code is what tells
      // a taken name from another failure.
      EXPECT_EQ(error.code(), std::errc::file_exists);
    }
  }
  EXPECT_EQ(dir_.Read("C/dst.txt"), "theirs");
  EXPECT_THAT(Entries("C"), ElementsAre("dst.txt"));
}

TEST_F(FileCopyTest, CopiesToOneTargetAtOnceNeitherCollideNorMix) {
  constexpr int kCopies = 8;
  // Each source is 262144 bytes of one letter, from a to h, so two copies mixed in one file would
  // show as a second letter.
  for (int i = 0; i < kCopies; ++i) dir_.Write("C/src" + std::to_string(i), std::string(1 << 18, char('a' + i)));
  for (const bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive ? "CopyNewFile" : "CopyFile");
    std::atomic<int> copied{0}, refused{0};
    // Each thread writes only its own slot, so the vector needs no lock; it is read after the
    // threads are joined.
    std::vector<std::string> failures(kCopies);
    std::vector<std::thread> threads;
    for (int i = 0; i < kCopies; ++i)
      threads.emplace_back([&, i] {
        const std::string source = R"(C:\src)" + std::to_string(i);
        try {
          // CopyFile returns void, so the other branch is cast to void as well to give the
          // conditional expression one type.
          exclusive ? (void)files_.CopyNewFile(source, R"(C:\dst)", {}) : files_.CopyFile(source, R"(C:\dst)");
          ++copied;
        } catch (const FileExistsError&) {
          // Losing the race is an expected outcome of CopyNewFile, so it is counted apart from the
          // failures.
          ++refused;
        } catch (const FileError& error) {
          failures[static_cast<std::size_t>(i)] = error.what();
        }
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_THAT(failures, ::testing::Each(""));
    // Of the eight exclusive copies one wins and seven are refused. Of the eight replacing ones
    // all succeed, and the last to commit stays.
    EXPECT_EQ(copied, exclusive ? 1 : kCopies);
    EXPECT_EQ(refused, exclusive ? kCopies - 1 : 0);
    // The destination is one source's content, whole.
    const std::string content = dir_.Read("C/dst");
    // This is an ASSERT because the next line calls front(), which is undefined on an empty
    // string.
    ASSERT_EQ(content.size(), std::size_t{1} << 18);
    EXPECT_EQ(std::count(content.begin(), content.end(), content.front()), 1 << 18);
    EXPECT_EQ(Entries("C").size(), std::size_t{kCopies + 1});  // the sources and dst, no sibling
    // Without this the second round would begin with a destination in place; now both start from a
    // free name.
    fsys::remove(dir_ / "C/dst");
  }
}

TEST_F(FileCopyTest, AFailedCopyLeavesNoFileAndSaysWhy) {
  dir_.Write("C/dst.txt", "old");
  dir_.Write("C/src.txt", "new");
  fsys::create_directories(dir_ / "C/folder");
  struct Case {
    bool exclusive;
    const char* source;
    const char* destination;
    const char* message;
  };
  // Each message quotes both Windows paths as they were given and ends with the system's reason,
  // whichever of the two paths caused it.
  const Case cases[] = {
      {true, R"(C:\none.txt)", R"(C:\new.txt)", R"(Cannot copy C:\none.txt to C:\new.txt: No such file or directory)"},
      {false, R"(C:\none.txt)", R"(C:\dst.txt)", R"(Cannot copy C:\none.txt to C:\dst.txt: No such file or directory)"},
      {true, R"(C:\folder)", R"(C:\new.txt)", R"(Cannot copy C:\folder to C:\new.txt: Is a directory)"},
      {true, R"(C:\src.txt)", R"(C:\No\new.txt)",
       R"(Cannot copy C:\src.txt to C:\No\new.txt: No such file or directory)"},
      {false, R"(C:\src.txt)", R"(C:\folder)", R"(Cannot copy C:\src.txt to C:\folder: Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ErrorOf([&] {
                c.exclusive ? (void)files_.CopyNewFile(c.source, c.destination, {})
                            : files_.CopyFile(c.source, c.destination);
              }),
              c.message);
  }
  EXPECT_EQ(dir_.Read("C/dst.txt"), "old");
  EXPECT_THAT(Entries("C"), ElementsAre("dst.txt", "folder", "src.txt"));
  // Copying onto a directory is an error and does not put the file inside it under its own name.
  EXPECT_THAT(Entries("C/folder"), ::testing::IsEmpty());
}

// A copy that runs out of room leaves nothing of its own and an earlier
// destination whole: under a file-size limit, and on a small file system.
TEST_F(FileCopyTest, AFileSizeLimitLeavesNoPartialFile) {
  dir_.Write("C/big.bin", std::string(1 << 20, 'b'));
  dir_.Write("C/small/old.bin", "old");
  // The ignored signal and the limit hold for a whole process, so they are set in a child and the
  // other tests keep writing freely.
  const std::string outcome = test::InChildProcess([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is 65536 bytes and the source has 1048576, so the copy fails part way. With
    // SIGXFSZ ignored the system reports "File too large" instead of ending the process.
    const rlimit size{1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &size);
    const std::string fresh = ErrorOf([&] { files_.CopyNewFile(R"(C:\big.bin)", R"(C:\small\big.bin)", {}); });
    const std::string replacing = ErrorOf([&] { files_.CopyFile(R"(C:\big.bin)", R"(C:\small\old.bin)"); });
    // The folder is listed once, after both copies, so a leftover of either one would show.
    return fresh + "|" + Outcome(replacing, "C/small", "C/small/old.bin");
  });
  EXPECT_EQ(outcome, R"(Cannot copy C:\big.bin to C:\small\big.bin: File too large|)"
                     R"(Cannot copy C:\big.bin to C:\small\old.bin: File too large|old.bin|old)");
}

TEST_F(FileCopyTest, AFullFileSystemLeavesNoPartialFile) {
  dir_.Write("C/big.bin", std::string(1 << 20, 'b'));
  fsys::create_directories(dir_ / "C/small");
  const std::string outcome = test::InChildProcess([&] {
    // A mount hides what the folder held before, so old.bin is written after it. The file system
    // has 65536 bytes, too few for the source of 1 MiB.
    if (!test::MountSmallTmpfs(dir_ / "C/small", 1 << 16)) return std::string("no tmpfs");
    dir_.Write("C/small/old.bin", "old");
    const std::string fresh = ErrorOf([&] { files_.CopyNewFile(R"(C:\big.bin)", R"(C:\small\big.bin)", {}); });
    const std::string replacing = ErrorOf([&] { files_.CopyFile(R"(C:\big.bin)", R"(C:\small\old.bin)"); });
    return fresh + "|" + Outcome(replacing, "C/small", "C/small/old.bin");
  });
  if (outcome == "no tmpfs") GTEST_SKIP() << "this system lets the test mount no tmpfs";
  EXPECT_EQ(outcome, R"(Cannot copy C:\big.bin to C:\small\big.bin: No space left on device|)"
                     R"(Cannot copy C:\big.bin to C:\small\old.bin: No space left on device|old.bin|old)");
}

// A new copy is synced only when it is made durable, together with the
// others: on a disk whose syncs fail, CopyNewFile succeeds, and CopyFile and
// MakeDurable fail with the system's reason.
TEST_F(FileCopyTest, NewCopiesAreSyncedWhenMadeDurable) {
  dir_.Write("C/src.txt", "x");
  dir_.Write("C/old.txt", "old");
  files_.CreateDirectory(R"(C:\NEW\)");
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\NEW\first.txt)", {});
  // The folder is named with and without its trailing backslash, next to a file inside it:
  // overlapping paths are fine, and so is the empty list that follows.
  files_.MakeDurable({R"(C:\NEW\)", R"(C:\NEW)", R"(C:\NEW\first.txt)"});
  files_.MakeDurable({});

  const std::string outcome = test::InChildProcess([&] {
    // All four calls are made to fail, so the result does not depend on which of them the services
    // use.
    if (!test::FailSystemCalls({SYS_fsync, SYS_fdatasync, SYS_syncfs, SYS_sync}, EIO)) return std::string("no filter");
    // Expected to succeed, which is why the outcome begins with an empty part before its first
    // bar.
    const std::string fresh = ErrorOf([&] { files_.CopyNewFile(R"(C:\src.txt)", R"(C:\NEW\copy.txt)", {}); });
    const std::string replacing = ErrorOf([&] { files_.CopyFile(R"(C:\src.txt)", R"(C:\old.txt)"); });
    const std::string durable = ErrorOf([&] { files_.MakeDurable({R"(C:\NEW\)", R"(C:\NEW\copy.txt)"}); });
    return fresh + "|" + replacing + "|" + durable + "|" + dir_.Read("C/NEW/copy.txt");
  });
  if (outcome == "no filter") GTEST_SKIP() << "this system lets the test filter no system calls";
  EXPECT_EQ(outcome, R"(|Cannot copy C:\src.txt to C:\old.txt: Input/output error|)"
                     R"(Cannot write C:\NEW\ through to the disk: Input/output error|x)");
  // The failed sync came before the copy took the destination's name, so the old content is still
  // there.
  EXPECT_EQ(dir_.Read("C/old.txt"), "old");
}

// Every path is looked at, the first one that names no file is the error.
TEST_F(FileCopyTest, MakeDurableNamesAPathThatNamesNoFile) {
  dir_.Write("C/NEW/copy.txt", "x");
  struct Case {
    std::vector<std::string> paths;
    std::string message;
  };
  // The missing path comes last in one case and first in the other, so looking at just one end of
  // the list would not pass.
  const Case cases[] = {
      {{R"(C:\NEW\copy.txt)", R"(C:\NEW\gone.txt)"},
       R"(Cannot write C:\NEW\gone.txt through to the disk: No such file or directory)"},
      {{R"(C:\GONE\)", R"(C:\NEW\copy.txt)"},
       R"(Cannot write C:\GONE\ through to the disk: No such file or directory)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { files_.MakeDurable(c.paths); }), c.message);
}

// A writable copy has every attribute of its source but read-only, from the
// start; the source keeps its own.
TEST_F(FileCopyTest, AWritableCopyLacksOnlyTheReadOnlyBit) {
  dir_.Write("C/src.txt", "x");
  files_.SetAttributes(R"(C:\src.txt)", FileAttribute::ReadOnly | FileAttribute::Hidden);
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\same.txt)", {});
  // Without the fourth argument, as in the call above, the copy keeps the read-only bit. With it,
  // ReadOnly and Hidden on the source become Hidden alone.
  files_.CopyNewFile(R"(C:\src.txt)", R"(C:\writable.txt)", {}, NewCopy::Writable);
  EXPECT_EQ(files_.GetAttributes(R"(C:\same.txt)"), FileAttribute::ReadOnly | FileAttribute::Hidden);
  EXPECT_EQ(files_.GetAttributes(R"(C:\writable.txt)"), FileAttribute::Hidden);
  EXPECT_EQ(files_.GetAttributes(R"(C:\src.txt)"), FileAttribute::ReadOnly | FileAttribute::Hidden);
  EXPECT_EQ(dir_.Read("C/writable.txt"), "x");
}

// A sync begun early tells nothing itself (not even a path on no mapped
// drive); MakeDurable of the same paths waits for it and tells its failures.
TEST_F(FileCopyTest, MakeDurableFinishesTheSyncBegunEarly) {
  dir_.Write("C/NEW/copy.txt", "x");
  // The fixture maps only C:, so Q: leads nowhere, yet this call may not throw.
  files_.BeginMakeDurable({R"(C:\NEW\copy.txt)", R"(Q:\unmapped.txt)"});
  // Names copy.txt again while its first sync may still be running, so the two have to get along.
  files_.BeginMakeDurable({R"(C:\NEW\)", R"(C:\NEW\copy.txt)"});
  files_.MakeDurable({R"(C:\NEW\)", R"(C:\NEW\copy.txt)"});

  const std::string outcome = test::InChildProcess([&] {
    if (!test::FailSystemCalls({SYS_fsync, SYS_fdatasync, SYS_syncfs, SYS_sync}, EIO)) return std::string("no filter");
    // The sync fails under the filter, but an exception here would escape the lambda. The failure
    // has to wait for the MakeDurable below.
    files_.BeginMakeDurable({R"(C:\NEW\copy.txt)"});
    return ErrorOf([&] { files_.MakeDurable({R"(C:\NEW\copy.txt)"}); });
  });
  if (outcome == "no filter") GTEST_SKIP() << "this system lets the test filter no system calls";
  EXPECT_EQ(outcome, R"(Cannot write C:\NEW\copy.txt through to the disk: Input/output error)");
}

// What an earlier run of syncs could not do is told by the next one of the
// same file even when that one could do it (a write error is told once):
// here a file that the first could not open, made before the second.
TEST_F(FileCopyTest, ASyncsFailureIsNotLostToTheNextSync) {
  const fsys::path late = dir_ / "C/late.txt";
  // Each entry pairs a host path with the start of its message, to which the system's reason is
  // added.
  HostSyncs early({{late, "Cannot write C:\\late.txt through to the disk"}});
  // The file does not exist yet. Run keeps that failure without throwing it; ThrowFailure is what
  // raises it.
  early.Run();
  dir_.Write("C/late.txt", "y");
  HostSyncs next({{late, "Cannot write C:\\late.txt through to the disk"}});
  // The sync that follows finds the file and succeeds, so the "No such file or directory" thrown
  // below can only be the one taken over from the first run.
  next.TakeFailure(early);
  next.Run();
  EXPECT_EQ(ErrorOf([&] { next.ThrowFailure(); }),
            R"(Cannot write C:\late.txt through to the disk: No such file or directory)");
  // Without TakeFailure the same file syncs with no error, so the failure was handed on between
  // the objects and not tied to the path.
  HostSyncs afresh({{late, "Cannot write C:\\late.txt through to the disk"}});
  afresh.Run();
  EXPECT_EQ(ErrorOf([&] { afresh.ThrowFailure(); }), "");
}

TEST_F(FileCopyTest, AReadOnlyTargetFolderRefusesTheCopy) {
  dir_.Write("C/src.txt", "new");
  dir_.Write("C/locked/old.txt", "old");
  // Without the write bit on the folder its entries can be listed and read, but none can be
  // created, renamed or removed.
  fsys::permissions(dir_ / "C/locked", fsys::perms::owner_read | fsys::perms::owner_exec);
  const std::string outcome = test::InChildProcess([&] {
    // A privileged process such as root's ignores permission bits and both copies would succeed,
    // so the child gives that up first.
    test::DropFileOverrides();
    const std::string fresh = ErrorOf([&] { files_.CopyNewFile(R"(C:\src.txt)", R"(C:\locked\new.txt)", {}); });
    const std::string replacing = ErrorOf([&] { files_.CopyFile(R"(C:\src.txt)", R"(C:\locked\old.txt)"); });
    return fresh + "|" + Outcome(replacing, "C/locked", "C/locked/old.txt");
  });
  // Write permission is given back so that the entries of the folder can be deleted again.
  fsys::permissions(dir_ / "C/locked", fsys::perms::owner_all);
  EXPECT_EQ(outcome, R"(Cannot copy C:\src.txt to C:\locked\new.txt: Permission denied|)"
                     R"(Cannot copy C:\src.txt to C:\locked\old.txt: Permission denied|old.txt|old)");
}

TEST_F(FileCopyTest, RemoveDirectoryRemovesOnlyAnEmptyDirectory) {
  fsys::create_directories(dir_ / "C/empty");
  dir_.Write("C/full/f.txt", "x");
  fsys::create_directory_symlink(dir_ / "C/empty", dir_ / "C/link");
  struct Case {
    const char* path;
    const char* reason;  // "" when the directory goes
  };
  // C:\link leads to an empty directory and is still refused, as a symlink is not itself a
  // directory. It is tried before its target goes, so the refusal does not come from a dangling
  // link.
  const Case cases[] = {
      {R"(C:\full\)", "Directory not empty"},
      {R"(C:\full\f.txt)", "Not a directory"},
      {R"(C:\link)", "Not a directory"},
      {R"(C:\none\)", "No such file or directory"},
      {R"(C:\empty\)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string message = ErrorOf([&] { files_.RemoveDirectory(c.path); });
    // Tests the first character of the reason, so the empty string selects the case that must
    // succeed.
    if (*c.reason) EXPECT_EQ(message, std::string("Cannot remove the directory ") + c.path + ": " + c.reason);
    else EXPECT_EQ(message, "");
  }
  // The link is still listed although its target is gone, because iterating a directory names its
  // entries without following them.
  EXPECT_THAT(Entries("C"), ElementsAre("full", "link"));
  EXPECT_EQ(dir_.Read("C/full/f.txt"), "x");
}

}  // namespace
}  // namespace velmora::fs
