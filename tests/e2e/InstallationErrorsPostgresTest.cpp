#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "DuplicationInstallation.h"
#include "HostInstallation.h"
#include "PostgresTestServer.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

// A password the server refuses is an installation error for every command:
// status 2, nothing printed as a result, the server's reason last on standard
// error, and the password itself nowhere.
TEST(InstallationErrorsPostgres, AWrongPassword) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  const std::string wrong = "not-the-password-4711";
  test::DuplicationInstallation installation(install::SampleManifest(), [&](const std::filesystem::path& folder) {
    test::MoveDatabaseToPostgres(folder, scratch.Login());
    std::ofstream(folder / "database password", std::ios::trunc) << wrong << "\n";
  });
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"--select", "1000", "state"}, {"--select", "1000", "simulate"}}) {
    const test::ProcessResult run = installation.Run(command);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.out, "");
    const std::size_t last = ("\n" + run.err).rfind("\ndupwiz: ");
    ASSERT_NE(last, std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(last).rfind("dupwiz: Cannot connect to data source 'VELMORA'", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find(wrong), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace velmora
