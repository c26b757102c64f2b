/*
 * Checks how the command-line program fails on a damaged installation. Each case has the vault
 * executable create a fresh sample installation, damages one thing in it through a callback, and
 * then runs several commands against the same folder, comparing status, standard output and the
 * last message on standard error. Because the commands share that folder, a run that repaired or
 * changed the damage would alter what the next one reports.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Executables.h"
#include "FileOverride.h"
#include "RunProcess.h"
#include "TempDir.h"

namespace velmora {
namespace {

using test::ProcessResult;

// An installation whose database or temporary folder cannot be used is an
// installation error for every command: whatever the start showed on the
// way, the reason is the last message on standard error, nothing is printed as a
// result, and the status is 2.
class InstallationErrors : public ::testing::Test {
 protected:
  // A failed init is recorded with EXPECT, since ASSERT cannot be used in a function that returns
  // a value; damage therefore runs even then.
  std::filesystem::path Installation(const std::function<void(const std::filesystem::path&)>& damage) {
    std::filesystem::path folder = dir_ / "installation";
    // One test calls this several times for the same path, so the previous damaged folder has to
    // go first.
    std::filesystem::remove_all(folder);
    const ProcessResult init = test::RunProcess(test::VaultExecutable(), {"init", folder.string(), "--sample"},
                                                test::IsolatedEnvironment(home_.path()), home_.path());
    EXPECT_EQ(init.status, 0) << init.err;
    damage(folder);
    return folder;
  }
  ProcessResult Dupwiz(const std::filesystem::path& installation, const std::vector<std::string>& command) {
    std::vector<std::string> args{"--installation", installation.string(), "--select", "1000"};
    args.insert(args.end(), command.begin(), command.end());
    return test::RunProcess(test::DupwizExecutable(), args, test::IsolatedEnvironment(home_.path()), home_.path());
  }

  // The reason is matched as a prefix of the last message: a trailing newline in it also pins the
  // end of that line, and an empty reason accepts any message.
  void ExpectInstallationError(const std::filesystem::path& installation, const std::string& reason) {
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"state"}, {"state", "--json"}, {"simulate"}, {"duplicate", "--suffix", "_B"}}) {
      SCOPED_TRACE(command.front());
      const ProcessResult run = Dupwiz(installation, command);
      EXPECT_EQ(run.status, 2) << run.err;
      EXPECT_EQ(run.out, "");
      // The added newline lets a message at the very start of the output match too; at + 1 then
      // skips it.
      const std::string err = "\n" + run.err;
      const std::size_t at = err.rfind("\ndupwiz: ");
      ASSERT_NE(at, std::string::npos) << run.err;
      EXPECT_EQ(err.substr(at + 1).rfind("dupwiz: " + reason, 0), 0u) << run.err;
    }
  }

  test::TempDir home_;
  test::TempDir dir_;
};

TEST_F(InstallationErrors, AMissingCorruptOrEmptyDatabase) {
  {
    SCOPED_TRACE("missing");
    const auto folder = Installation([](const std::filesystem::path& f) { std::filesystem::remove(f / "velmora.db"); });
    ExpectInstallationError(folder, "Cannot open data source 'VELMORA': the SQLite database file " +
                                        (folder / "velmora.db").string() + " does not exist\n");
  }
  {
    SCOPED_TRACE("not a database");
    const auto folder = Installation([](const std::filesystem::path& f) {
      std::ofstream(f / "velmora.db", std::ios::trunc) << std::string(4096, 'x');
    });
    ExpectInstallationError(folder,
                            "file is not a database Unable to fetch row (SQL statement on data source "
                            "'VELMORA': PRAGMA schema_version)\n");
  }
  {
    // SQLite accepts a zero-length file as a database without tables, so the failure comes only
    // when the document table is looked for.
    SCOPED_TRACE("an empty database");
    const auto folder =
        Installation([](const std::filesystem::path& f) { std::ofstream(f / "velmora.db", std::ios::trunc); });
    ExpectInstallationError(folder, "The database of data source 'VELMORA' has no document table DOCUMENTS\n");
  }
}

TEST_F(InstallationErrors, ATemporaryFolderThatTakesNoFile) {
  // As root every folder is writable: the programs run without that privilege.
  if (::geteuid() == 0 && !test::WithoutFileOverrideForChildren())
    GTEST_SKIP() << "root cannot give up its file-permission override here";
  const auto folder = Installation([](const std::filesystem::path& f) {
    std::filesystem::permissions(f / "tmp", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  });
  ExpectInstallationError(folder, "");
  // The helper keeps its output to itself, so one more run is needed to check that the folder is
  // named.
  const ProcessResult run = Dupwiz(folder, {"state"});
  EXPECT_NE(run.err.find((folder / "tmp").string()), std::string::npos) << run.err;
  // Without write permission an ordinary user could not delete entries inside this folder during
  // cleanup.
  std::filesystem::permissions(folder / "tmp", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace velmora
