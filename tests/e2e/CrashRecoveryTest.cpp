#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "TempDir.h"
#include "files/FileServices.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using test::DuplicationInstallation;
using test::FileTree;
using test::ProcessResult;

constexpr int kKilled = 128 + 9;
constexpr const char* kHub = "C:\\VAULT\\SHARED\\Pump Station\\Impeller\\HUB-1120_B.SLDPRT";
constexpr const char* kShaft = "C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\SHAFT-1210_B.SLDPRT";

struct KillPoint {
  const char* phase;
  int count;
};

// Spread over the whole run: the plan and the copies, the reference change,
// and the registration (its first save to its last).
const KillPoint kKillPoints[] = {
    {"copy", 1},          {"copy", 5},          {"copy", 15},         {"copy", 30},         {"copy", 50},
    {"copy", 70},         {"copy", 90},         {"references", 1},    {"references", 10},   {"references", 20},
    {"references", 30},   {"references", 40},   {"references", 50},   {"registration", 1},  {"registration", 5},
    {"registration", 15}, {"registration", 25}, {"registration", 35}, {"registration", 45}, {"registration", 55},
};

// dupwiz duplicates the sample with registration, killed at the point.
ProcessResult DuplicateKilledAt(const DuplicationInstallation& installation, const KillPoint& point,
                                const std::filesystem::path& scratch) {
  auto environment = test::IsolatedEnvironment(scratch);
  environment["VELMORA_TEST_KILL_AT"] = std::string(point.phase) + ":" + std::to_string(point.count);
  return test::RunProcess(test::DupwizExecutable(),
                          {"--installation", installation.Folder().string(), "--select", "1000", "duplicate",
                           "--suffix", "_B", "--register", "--no-open"},
                          environment, scratch);
}

// The copies registered in the database, by their Windows paths.
std::set<std::string> RegisteredCopies(const DuplicationInstallation& installation) {
  std::set<std::string> copies;
  for (const auto& row :
       installation.Rows("SELECT FILE_DIRECTORY, FILE_NAME FROM DOCUMENTS WHERE FILE_NAME LIKE ? ESCAPE '\\'",
                         {std::string("%\\_B.%")}))
    copies.insert(row.at(0) + row.at(1));
  return copies;
}

std::set<std::string> Keys(const FileTree& tree) {
  std::set<std::string> keys;
  for (const auto& [key, bytes] : tree) keys.insert(key);
  return keys;
}

// A run killed before its plan was written made no journal folder.
bool NoJournal(const DuplicationInstallation& installation) {
  const std::filesystem::path folder = installation.Folder() / "journal";
  return !std::filesystem::exists(folder) || std::filesystem::is_empty(folder);
}

// A duplication killed at any point leaves, once recovered (by the recover
// command or by the next start of the wizard), the sources as they were and
// the copies of the documents that were registered whole, nothing else: no
// other copy, no directory, no temporary sibling, no journal; the
// installation verifies.
TEST(CrashRecovery, KilledDuplicationLeavesSourcesAndRegisteredCopies) {
  int recoveredAtStart = 0;
  for (const KillPoint& point : kKillPoints) {
    SCOPED_TRACE(std::string(point.phase) + ":" + std::to_string(point.count));
    const DuplicationInstallation installation(install::SampleManifest());
    const FileTree before = installation.Files();
    test::TempDir scratch;

    const ProcessResult killed = DuplicateKilledAt(installation, point, scratch.path());
    ASSERT_EQ(killed.status, kKilled) << "the run was not killed there:\n" << killed.err;

    // Half the points are recovered by the tool, half by the wizard's start.
    const bool atStart = (&point - kKillPoints) % 2 == 1;
    const ProcessResult recovered =
        atStart ? installation.Run({"--select", "1000", "state"}) : installation.Vault("recover");
    ASSERT_EQ(recovered.status, 0) << recovered.out << recovered.err;
    recoveredAtStart += atStart ? 1 : 0;

    const std::set<std::string> registered = RegisteredCopies(installation);
    if (std::string(point.phase) != "registration") {
      EXPECT_TRUE(registered.empty());
    }
    // An in-context reference of the registered hub names the shaft's copy,
    // which is registered after it: that copy stays with it.
    std::set<std::string> expected = Keys(before);
    for (const std::string& copy : registered) expected.insert(installation.Relative(copy));
    if (registered.count(kHub)) expected.insert(installation.Relative(kShaft));

    const FileTree after = installation.Files();
    EXPECT_EQ(Keys(after), expected);
    for (const auto& [key, bytes] : before) {
      const auto now = after.find(key);
      EXPECT_TRUE(now != after.end() && now->second == bytes) << key << " changed";
    }
    EXPECT_TRUE(NoJournal(installation));
    const ProcessResult verify = installation.Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    if (!registered.empty()) {
      EXPECT_NE((atStart ? recovered.err : recovered.out).find("while it registered its copies"), std::string::npos);
    }
  }
  EXPECT_EQ(recoveredAtStart, 10);
}

// The recovery says when there is nothing to do, removes a dead run's copies
// once, and leaves the run of a live session alone.
TEST(CrashRecovery, RecoverOnlyDeadRunsOnce) {
  const DuplicationInstallation installation(install::SampleManifest());
  const ProcessResult clean = installation.Vault("recover");
  EXPECT_EQ(clean.status, 0);
  EXPECT_NE(clean.out.find("no interrupted duplication in"), std::string::npos) << clean.out;

  const FileTree before = installation.Files();
  test::TempDir scratch;
  ASSERT_EQ(DuplicateKilledAt(installation, {"references", 1}, scratch.path()).status, kKilled);
  const ProcessResult first = installation.Vault("recover");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out.rfind("A duplication was interrupted; what it had made is removed: ", 0), 0u) << first.out;
  EXPECT_NE(first.out.find(" removed.\nremoved C:\\VAULT\\"), std::string::npos) << first.out;
  EXPECT_EQ(installation.Files(), before);
  const ProcessResult second = installation.Vault("recover");
  EXPECT_NE(second.out.find("no interrupted duplication in"), std::string::npos) << second.out;

  // A live session's run, with a copy it made, is not taken for a dead one.
  host::LocalPlatform live(installation.Folder(), "", [](const std::string&) {});
  const std::string copy = "C:\\VAULT\\SHARED\\Pump Station\\BASE-1300_L.SLDPRT";
  live.Journal().Begin({{copy, "C:\\VAULT\\SHARED\\Pump Station\\BASE-1300.SLDPRT"}});
  live.Files().CopyNewFile("C:\\VAULT\\SHARED\\Pump Station\\BASE-1300.SLDPRT", copy, {});
  live.Journal().Mark(JournalStep::Copied, copy);
  const ProcessResult alive = installation.Vault("recover");
  EXPECT_NE(alive.out.find("no interrupted duplication in"), std::string::npos) << alive.out;
  EXPECT_TRUE(std::filesystem::exists(installation.Host(copy)));
  live.Journal().End();
  EXPECT_TRUE(NoJournal(installation));
}

}  // namespace
}  // namespace velmora
