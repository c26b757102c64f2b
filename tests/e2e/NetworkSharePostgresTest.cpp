#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "Executables.h"
#include "HostInstallation.h"
#include "LoopbackShare.h"
#include "PostgresTestServer.h"
#include "TempDir.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

namespace fsys = std::filesystem;
using nlohmann::json;
using test::DuplicationInstallation;
using test::LoopbackShare;
using test::ProcessResult;

bool HoldsKilledCopies(const test::FileTree& files) {
  for (const auto& [path, bytes] : files)
    if (path.find("_K.") != std::string::npos) return true;
  return false;
}

// Two workstations laid out as several designers work together: an
// installation folder on each one's local disk (the second a copy of the
// first's configuration), the vault on one share that each mounts, the
// database on the PostgreSQL server. Each sees the other's copies and IDs,
// each cleans up only after its own runs, and both verify.
TEST(NetworkSharePostgres, TwoWorkstationsShareTheVaultAndTheDatabase) {
  REQUIRE_SHARE(LoopbackShare::Missing());
  const std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  const test::ScratchPostgresDatabase scratch(*server);
  const DuplicationInstallation first(install::SampleManifest(), [&](const fsys::path& folder) {
    test::MoveDatabaseToPostgres(folder, scratch.Login());
  });
  const DuplicationInstallation second(install::SampleManifest(), [&](const fsys::path& folder) {
    for (const char* file : {"installation.toml", "database password"})
      fsys::copy_file(first.Folder() / file, folder / file, fsys::copy_options::overwrite_existing);
    fsys::remove(folder / "velmora.db");
  });
  const test::TempDir exported;
  for (const auto& entry : fsys::directory_iterator(first.Folder() / "vault" / "C"))
    fsys::rename(entry.path(), exported / entry.path().filename().string());
  for (const auto& entry : fsys::directory_iterator(second.Folder() / "vault" / "C")) fsys::remove_all(entry.path());
  const LoopbackShare firstMount(exported.path(), first.Folder() / "vault" / "C");
  REQUIRE_SHARE(firstMount.Unavailable());
  const LoopbackShare secondMount(exported.path(), second.Folder() / "vault" / "C");
  REQUIRE_SHARE(secondMount.Unavailable());
  const std::size_t rows = first.DocumentRowCount();

  // A run killed on the first workstation: its journal is there, so the
  // second's start leaves its copies, which the first's next start removes.
  const test::TempDir scratchFolder;
  auto environment = test::IsolatedEnvironment(scratchFolder.path());
  environment["VELMORA_TEST_KILL_AT"] = "copy:15";
  const ProcessResult killed = test::RunProcess(
      test::DupwizExecutable(),
      {"--installation", first.Folder().string(), "--select", "1000", "duplicate", "--suffix", "_K", "--register"},
      environment, scratchFolder.path());
  ASSERT_EQ(killed.status, 128 + 9) << killed.err;
  const test::FileTree beforeSecond = second.Files();
  ASSERT_TRUE(HoldsKilledCopies(beforeSecond)) << "the second mount shows the killed run's copies";

  // Every file that was there stays, the killed run's copies among them.
  const ProcessResult secondRun = second.Duplicate("1000", {"--suffix", "_B", "--register"});
  ASSERT_EQ(secondRun.status, 0) << secondRun.err;
  test::ExpectCopiesOnly(second, beforeSecond, test::ReportedCopies(json::parse(secondRun.out)));

  const ProcessResult firstRun = first.Duplicate("1000", {"--suffix", "_A", "--register"});
  ASSERT_EQ(firstRun.status, 0) << firstRun.err;
  EXPECT_EQ(json::parse(firstRun.out)["duplication"]["registered"].size(), 12u);
  const test::FileTree shared = first.Files();
  EXPECT_EQ(second.Files(), shared) << "both mounts show one vault";
  EXPECT_FALSE(HoldsKilledCopies(shared));

  EXPECT_EQ(second.DocumentRowCount(), rows + 24);
  for (const DuplicationInstallation* workstation : {&first, &second}) {
    const ProcessResult verify = workstation->Vault("verify");
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  }
}

}  // namespace
}  // namespace velmora
