#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "TempDir.h"
#include "files/DocumentType.h"
#include "host/LocalPlatform.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using test::DuplicationInstallation;
using test::FileTree;
using test::ProcessResult;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

constexpr int kKilled = 128 + 9;
constexpr const char* kNewDir = "C:\\VAULT\\Copies\\Pump";
constexpr const char* kTopCopy = "C:\\VAULT\\Copies\\Pump\\PUMP-1000_B.SLDASM";
constexpr const char* kBoltCopy = "C:\\VAULT\\Copies\\Pump\\BOLT-M8-1400_B.SLDPRT";

std::size_t ParentChildRowCount(const DuplicationInstallation& installation) {
  return std::stoul(installation.Rows("SELECT COUNT(*) FROM PARENT_CHILD").at(0).at(0));
}

// The sample duplicated with registration into a new directory (two levels
// made), as run 1; what was there before it and after it.
struct FinishedRun {
  DuplicationInstallation installation{install::SampleManifest()};
  FileTree before = installation.Files();
  std::size_t documentsBefore = installation.DocumentRowCount();
  std::size_t linksBefore = ParentChildRowCount(installation);
  FileTree after;
  std::size_t documentsAfter = 0;

  FinishedRun() {
    const ProcessResult run =
        installation.Duplicate("1000", {"--suffix", "_B", "--register", "--no-open", "--new-dir", kNewDir});
    EXPECT_EQ(run.status, 0) << run.err;
    after = installation.Files();
    documentsAfter = installation.DocumentRowCount();
  }

  // Everything of run 1 is as it was after the duplication.
  void ExpectUnchanged() const {
    EXPECT_EQ(installation.Files(), after);
    EXPECT_EQ(installation.DocumentRowCount(), documentsAfter);
    EXPECT_THAT(installation.Vault("runs").out, Not(HasSubstr("undone")));
  }

  // Run 1 is undone whole: the installation is as before it, and verify agrees.
  void ExpectUndone() const {
    EXPECT_EQ(installation.Files(), before);
    EXPECT_EQ(installation.DocumentRowCount(), documentsBefore);
    EXPECT_EQ(ParentChildRowCount(installation), linksBefore);
    const ProcessResult runs = installation.Vault("runs");
    EXPECT_THAT(runs.out, StartsWith("1  "));
    EXPECT_THAT(runs.out, HasSubstr("undone "));
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    EXPECT_TRUE(!fsys::exists(installation.Folder() / "journal") || fsys::is_empty(installation.Folder() / "journal"));
  }
};

TEST(UndoRun, AFinishedRunIsListedAndUndoneWhole) {
  const FinishedRun run;
  const ProcessResult runs = run.installation.Vault("runs");
  ASSERT_EQ(runs.status, 0) << runs.err;
  EXPECT_THAT(runs.out, StartsWith("1  "));
  EXPECT_THAT(runs.out, HasSubstr(std::string("  designer  C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000.SLDASM → ") +
                                  kTopCopy + "  12 copies, 12 registered\n"));
  EXPECT_GT(ParentChildRowCount(run.installation), run.linksBefore);

  const ProcessResult undo = run.installation.Vault("undo", {"1"});
  ASSERT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_THAT(undo.out, HasSubstr("run 1 undone: 12 files and 2 directories removed, 12 document rows and "));
  run.ExpectUndone();

  // A run is undone once.
  const ProcessResult again = run.installation.Vault("undo", {"1"});
  EXPECT_EQ(again.status, 1);
  EXPECT_THAT(again.out, HasSubstr("run 1 was undone already"));
  EXPECT_EQ(run.installation.Vault("undo", {"2"}).status, 2);
}

// Each refusal names the copy and its reason, exits 1 and changes nothing;
// once what was in the way is gone, the undo goes through.
TEST(UndoRun, RefusesWhileACopyIsChangedUsedFromOutsideOrOpen) {
  {
    SCOPED_TRACE("changed");
    const FinishedRun run;
    const fsys::path bolt = run.installation.Host(kBoltCopy);
    const fsys::file_time_type written = fsys::last_write_time(bolt);
    fsys::last_write_time(bolt, written + std::chrono::seconds(5));
    const ProcessResult undo = run.installation.Vault("undo", {"1"});
    EXPECT_EQ(undo.status, 1) << undo.out << undo.err;
    EXPECT_EQ(undo.out, std::string(kBoltCopy) + ": it was changed since the run (its size or modification time)\n");
    EXPECT_THAT(undo.err, HasSubstr("nothing was changed"));
    run.ExpectUnchanged();
  }
  {
    SCOPED_TRACE("used by another run");
    const FinishedRun run;
    // A second run duplicates the copy but keeps its bolt: its copies use run 1's.
    const std::string topUid =
        run.installation.Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = 'PUMP-1000_B.SLDASM'").at(0).at(0);
    const ProcessResult second =
        run.installation.Duplicate(topUid, {"--suffix", "_C", "--register", "--no-open", "--remove-like", "BOLT*"});
    ASSERT_EQ(second.status, 0) << second.err;
    const FileTree withSecond = run.installation.Files();
    const ProcessResult undo = run.installation.Vault("undo", {"1"});
    EXPECT_EQ(undo.status, 1) << undo.out << undo.err;
    EXPECT_THAT(undo.out, StartsWith(std::string(kBoltCopy) + ": the document C:\\VAULT\\Copies\\Pump\\"));
    EXPECT_THAT(undo.out, HasSubstr("_B_C.SLDASM (unique ID "));
    EXPECT_THAT(undo.out, HasSubstr("which is not of the run, references it (a parent-child row)\n"));
    EXPECT_EQ(run.installation.Files(), withSecond);
    // Run 2 undone first, run 1 goes too.
    ASSERT_EQ(run.installation.Vault("undo", {"2"}).status, 0);
    const ProcessResult first = run.installation.Vault("undo", {"1"});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    run.ExpectUndone();
  }
  {
    SCOPED_TRACE("open");
    const FinishedRun run;
    auto environment = test::IsolatedEnvironment(run.installation.Folder());
    // The session below puts its folder where this process's environment says.
    for (const char* variable : {"XDG_RUNTIME_DIR", "VELMORA_RUNTIME_DIR"})
      if (const char* value = std::getenv(variable)) environment[variable] = value;
    const auto undo = [&] {
      return test::RunProcess(test::VaultExecutable(), {"undo", run.installation.Folder().string(), "1"}, environment,
                              run.installation.Folder());
    };
    {
      host::LocalPlatform session(run.installation.Folder(), "", [](const std::string&) {});
      ASSERT_TRUE(session.Cad().OpenDoc(kTopCopy, CadDocumentType::Assembly));
      const ProcessResult refused = undo();
      EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
      EXPECT_THAT(refused.out,
                  StartsWith(std::string(kTopCopy) + ": it is open in the CAD application of the session "));
      run.ExpectUnchanged();
    }
    // The session that had it open is gone.
    const ProcessResult done = undo();
    EXPECT_EQ(done.status, 0) << done.out << done.err;
    run.ExpectUndone();
  }
}

// An undo killed anywhere leaves, once recover has run, either the whole run
// or nothing of it.
TEST(UndoRun, AKilledUndoIsCompletedOrForgottenByRecover) {
  // Before the first deletion, in the middle of them, before and after the
  // commit, while the files go, after the record is marked undone; before
  // the journal is synced, and before its commit is.
  const std::vector<std::pair<std::string, bool>> points{{"undo:1", false}, {"undo:7", false}, {"undo:13", false},
                                                         {"undo:14", true}, {"undo:22", true}, {"undo:39", true},
                                                         {"sync:1", false}, {"sync:2", true}};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& [point, undone] = points[i];
    SCOPED_TRACE(point);
    const FinishedRun run;
    test::TempDir scratch;
    auto environment = test::IsolatedEnvironment(scratch.path());
    environment["VELMORA_TEST_KILL_AT"] = point;
    const ProcessResult killed = test::RunProcess(
        test::VaultExecutable(), {"undo", run.installation.Folder().string(), "1"}, environment, scratch.path());
    ASSERT_EQ(killed.status, kKilled) << killed.out << killed.err;

    // Half the points are recovered by the tool, half by the wizard's start.
    const ProcessResult recovered =
        i % 2 == 0 ? run.installation.Vault("recover") : run.installation.Run({"--select", "1000", "state"});
    EXPECT_EQ(recovered.status, 0) << recovered.out << recovered.err;
    EXPECT_THAT(recovered.out + recovered.err, HasSubstr("The undo of run 1 was interrupted"));
    if (undone) {
      run.ExpectUndone();
    } else {
      run.ExpectUnchanged();
      const ProcessResult verify = run.installation.Vault("verify");
      EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
      // The run can still be undone.
      EXPECT_EQ(run.installation.Vault("undo", {"1"}).status, 0);
      run.ExpectUndone();
    }
  }
}

}  // namespace
}  // namespace velmora
