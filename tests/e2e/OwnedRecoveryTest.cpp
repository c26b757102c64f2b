#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "FileBytes.h"
#include "TempDir.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using test::DuplicationInstallation;
using test::FileTree;
using test::ProcessResult;

constexpr int kKilled = 128 + 9;

// dupwiz duplicates the sample (with registration) with the test aid set:
// killed, or sent a signal, at the point it names.
ProcessResult DuplicateWithKillPoint(const DuplicationInstallation& installation, const std::string& point,
                                     const fsys::path& scratch, std::vector<std::string> options = {"--suffix", "_B"}) {
  auto environment = test::IsolatedEnvironment(scratch);
  environment["VELMORA_TEST_KILL_AT"] = point;
  std::vector<std::string> args{"--installation", installation.Folder().string(), "--select", "1000", "duplicate"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"--register", "--no-open"});
  return test::RunProcess(test::DupwizExecutable(), args, environment, scratch);
}

std::set<std::string> Keys(const FileTree& tree) {
  std::set<std::string> keys;
  for (const auto& [key, bytes] : tree) keys.insert(key);
  return keys;
}

bool NoJournal(const DuplicationInstallation& installation) {
  const fsys::path folder = installation.Folder() / "journal";
  return !fsys::exists(folder) || fsys::is_empty(folder);
}

// The files below folder, by their relative path, with their bytes; symlinks
// are not followed.
FileTree FilesBelow(const fsys::path& folder) {
  FileTree tree;
  for (const auto& entry : fsys::recursive_directory_iterator(folder))
    tree[entry.path().lexically_relative(folder).string()] =
        entry.is_directory() ? "<folder>" : test::ReadBytes(entry.path());
  return tree;
}

// A run killed after its journal was written, and a second wizard whose
// window was open before the first died (so that its start did not clean up)
// then copies and registers the same names: the recovery of the dead run
// removes nothing of the second's, even when the dead run's copies had been
// removed by hand and the second's copies got their objects' numbers again.
TEST(OwnedRecovery, TheDeadRunsRecoveryLeavesWhatAnotherWizardMadeUnderItsNames) {
  for (const char* point : {"copy:2", "copy:40", "references:20"}) {
    SCOPED_TRACE(point);
    const DuplicationInstallation installation(install::SampleManifest());
    const FileTree before = installation.Files();
    test::TempDir scratch;
    ASSERT_EQ(DuplicateWithKillPoint(installation, point, scratch.path()).status, kKilled);
    // A user removes what the dead run left, by hand.
    for (const auto& [key, bytes] : installation.Files())
      if (!before.contains(key) && bytes != "<folder>") fsys::remove(installation.Folder() / key);

    // The second wizard started before the first died: it never saw its journal.
    const fsys::path journal = installation.Folder() / "journal";
    fsys::rename(journal, installation.Folder() / "journal hidden");
    const ProcessResult second = installation.Duplicate("1000", {"--suffix", "_B", "--register", "--no-open"});
    ASSERT_EQ(second.status, 0) << second.err;
    fsys::rename(installation.Folder() / "journal hidden", journal);
    const FileTree made = installation.Files();
    ASSERT_GT(made.size(), before.size());

    const ProcessResult recovered = installation.Vault("recover");
    EXPECT_EQ(recovered.status, 0) << recovered.out << recovered.err;
    EXPECT_EQ(installation.Files(), made) << recovered.out;
    EXPECT_NE(recovered.out.find("0 files and 0 directories removed"), std::string::npos) << recovered.out;
    EXPECT_TRUE(NoJournal(installation));
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
}

// The recover command cleans up after dead sessions as the wizard's start
// does: their temporary folders go too; a live session's stays.
TEST(OwnedRecovery, RecoverRemovesTheTemporaryFoldersOfDeadSessions) {
  const DuplicationInstallation installation(install::SampleManifest());
  const fsys::path dead = installation.Folder() / "tmp" / "velmora-session-dead01";
  fsys::create_directories(dead);
  std::ofstream(dead / "vlmscrpt.out") << "left by a killed session";
  const ProcessResult recovered = installation.Vault("recover");
  EXPECT_EQ(recovered.status, 0) << recovered.err;
  EXPECT_FALSE(fsys::exists(dead));
  // The installation's own platform in this test is a live session.
  std::size_t live = 0;
  for (const auto& entry : fsys::directory_iterator(installation.Folder() / "tmp"))
    live += entry.path().filename().string().rfind("velmora-session-", 0) == 0 ? 1 : 0;
  EXPECT_EQ(live, 1u);
}

// A new directory of a killed run swapped for a symlink to a folder outside
// the vault that holds files of the copies' names: the recovery removes
// nothing there, and nothing of the real directory, which now lies elsewhere.
TEST(OwnedRecovery, ARunsDirectorySwappedForASymlinkKeepsTheRecoveryInside) {
  const DuplicationInstallation installation(install::SampleManifest());
  test::TempDir scratch;
  const ProcessResult killed = DuplicateWithKillPoint(installation, "copy:80", scratch.path(),
                                                      {"--suffix", "_B", "--new-dir", "C:\\OUT", "--keep-structure"});
  ASSERT_EQ(killed.status, kKilled) << killed.err;
  const fsys::path out = installation.Host("C:\\OUT");
  ASSERT_TRUE(fsys::is_directory(out));
  test::TempDir outside;
  fsys::copy(out, outside / "OUT", fsys::copy_options::recursive);
  fsys::rename(out, installation.Folder() / "moved away");
  fsys::create_directory_symlink(outside / "OUT", out);
  const FileTree outsideBefore = FilesBelow(outside.path());
  const FileTree movedBefore = FilesBelow(installation.Folder() / "moved away");
  std::size_t files = 0;
  for (const auto& [path, bytes] : outsideBefore) files += bytes == "<folder>" ? 0 : 1;
  ASSERT_GE(files, 4u);

  const ProcessResult recovered = installation.Vault("recover");
  EXPECT_EQ(recovered.status, 0) << recovered.out << recovered.err;
  EXPECT_EQ(FilesBelow(outside.path()), outsideBefore) << recovered.out;
  EXPECT_EQ(FilesBelow(installation.Folder() / "moved away"), movedBefore);
  EXPECT_NE(recovered.out.find("left the directory C:\\OUT\\: that run did not make it"), std::string::npos)
      << recovered.out;
  EXPECT_TRUE(NoJournal(installation));
}

// Ctrl-C or a TERM during the run ends it as a failure does: what it made
// is removed, its journal goes, and the status tells the signal. During
// registration the document in hand is finished, and the rest is told as
// not registered.
TEST(OwnedRecovery, ASignalDuringTheRunEndsItAsAFailureWithTheSignalsStatus) {
  struct Case {
    const char* point;
    int status;
    bool undone;
  };
  for (const Case& c :
       {Case{"copy:12:INT", 130, true}, Case{"references:5:TERM", 143, true}, Case{"registration:3:INT", 130, false}}) {
    SCOPED_TRACE(c.point);
    const DuplicationInstallation installation(install::SampleManifest());
    const FileTree before = installation.Files();
    const std::size_t rows = installation.DocumentRowCount();
    test::TempDir scratch;
    const ProcessResult stopped = DuplicateWithKillPoint(installation, c.point, scratch.path());
    EXPECT_EQ(stopped.status, c.status) << stopped.err;
    EXPECT_NE(stopped.err.find("The duplication was interrupted"), std::string::npos) << stopped.err;
    EXPECT_TRUE(NoJournal(installation));
    if (c.undone) {
      EXPECT_EQ(installation.Files(), before);
      EXPECT_EQ(installation.DocumentRowCount(), rows);
    } else {
      // The part in hand at the signal was registered whole; the rest was not.
      EXPECT_EQ(installation.DocumentRowCount(), rows + 1);
      EXPECT_NE(stopped.err.find("C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000_B.SLDASM : "
                                 "The duplication was interrupted"),
                std::string::npos)
          << stopped.err;
      const ProcessResult verify = installation.Vault("verify");
      EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    }
  }
}

// A power loss at any of the run's syncs, emulated by a kill just before
// it: once recovered, the installation holds either the whole registered
// copy, as a run that was not killed leaves it, or nothing of it, and
// verifies.
TEST(OwnedRecovery, AKillAtEachSyncLeavesTheWholeCopyOrNothing) {
  std::set<std::string> whole;
  {
    const DuplicationInstallation installation(install::SampleManifest());
    const FileTree before = installation.Files();
    test::TempDir scratch;
    ASSERT_EQ(DuplicateWithKillPoint(installation, "", scratch.path()).status, 0);
    for (const std::string& key : Keys(installation.Files()))
      if (!before.contains(key)) whole.insert(key);
    ASSERT_FALSE(whole.empty());
  }
  int killedAt = 0;
  for (int n = 1; n <= 20; ++n) {
    SCOPED_TRACE("sync:" + std::to_string(n));
    const DuplicationInstallation installation(install::SampleManifest());
    const FileTree before = installation.Files();
    const std::size_t rows = installation.DocumentRowCount();
    test::TempDir scratch;
    const ProcessResult run = DuplicateWithKillPoint(installation, "sync:" + std::to_string(n), scratch.path());
    if (run.status == 0) break;  // the run has no Nth sync
    ASSERT_EQ(run.status, kKilled) << run.err;
    killedAt = n;
    const ProcessResult recovered = installation.Vault("recover");
    ASSERT_EQ(recovered.status, 0) << recovered.out << recovered.err;

    const FileTree after = installation.Files();
    std::set<std::string> added;
    for (const std::string& key : Keys(after))
      if (!before.contains(key)) added.insert(key);
    const std::size_t registered = installation.DocumentRowCount() - rows;
    if (added.empty()) {
      EXPECT_EQ(registered, 0u);
      EXPECT_EQ(after, before) << recovered.out;
    } else {
      EXPECT_EQ(added, whole) << recovered.out;
      EXPECT_EQ(registered, whole.size());
    }
    EXPECT_TRUE(NoJournal(installation));
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
  // The plan, the two phases, the copies made durable and the end at least.
  EXPECT_GE(killedAt, 5);
}

}  // namespace
}  // namespace velmora
