#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DuplicationInstallation.h"
#include "HostInstallation.h"
#include "PostgresTestServer.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using nlohmann::json;

// The sample duplicated and registered with its database on PostgreSQL:
// the copy run's database check, the host's registration and the lookup of
// the new rows run on the server's own SQL.
TEST(DupwizDuplicatePostgres, DuplicatesAndRegistersTheSample) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  test::DuplicationInstallation installation(install::SampleManifest(), [&](const std::filesystem::path& folder) {
    test::MoveDatabaseToPostgres(folder, scratch.Login());
  });
  const std::size_t rows = installation.DocumentRowCount();

  const test::ProcessResult run =
      installation.Duplicate("1000", {"--suffix", "_B", "--register", "--carry", "MATERIAL"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json duplication = json::parse(run.out)["duplication"];
  EXPECT_EQ(duplication["registered"].size(), 12u);
  EXPECT_EQ(installation.DocumentRowCount(), rows + 12);
  EXPECT_EQ(duplication["top_document"]["id"], "PUMP-1000_B");
  const auto top =
      installation.Rows("SELECT FILE_NAME, PROJECT FROM DOCUMENTS WHERE UNIQUE_ID = ?",
                        {std::int64_t{std::stoll(duplication["top_document"]["unique_id"].get<std::string>())}});
  EXPECT_EQ(top, (std::vector<std::vector<std::string>>{{"PUMP-1000_B.SLDASM", "PUMP STATION"}}));
  // A NULL of the source is NULL in its copy: the drawings have neither a
  // configuration nor a material.
  EXPECT_EQ(installation.Rows("SELECT COUNT(*) FROM DOCUMENTS WHERE FILE_NAME LIKE '%_B.SLDDRW' "
                              "AND CONFIGURATION IS NULL AND MATERIAL IS NULL"),
            (std::vector<std::vector<std::string>>{{"3"}}));

  const test::ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

}  // namespace
}  // namespace velmora
