/*
 * Runs undo end to end on an installation whose database has been moved to a PostgreSQL server.
 * Two registered duplications are made, the second from a copy made by the first, and are then
 * undone. The file tree and row count taken before them are what the undone installation is
 * measured against.
 */
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DuplicationInstallation.h"
#include "HostInstallation.h"
#include "PostgresTestServer.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

using ::testing::HasSubstr;

// The undo's checks and deletions on the server's own SQL: a run used by a
// later one is refused until that one is undone, then both go.
TEST(UndoRunPostgres, ALaterRunThatUsesACopyIsUndoneFirst) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  // A skip raised in a helper ends only that helper, so the test has to return by itself.
  if (!server) return;
  // Declared before the installation, so it is destroyed after it and the database outlasts its
  // user.
  test::ScratchPostgresDatabase scratch(*server);
  test::DuplicationInstallation installation(install::SampleManifest(), [&](const std::filesystem::path& folder) {
    test::MoveDatabaseToPostgres(folder, scratch.Login());
  });
  const test::FileTree before = installation.Files();
  const std::size_t rows = installation.DocumentRowCount();

  ASSERT_EQ(installation.Duplicate("1000", {"--suffix", "_B", "--register", "--no-open"}).status, 0);
  const std::string top =
      installation.Rows("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = 'PUMP-1000_B.SLDASM'").at(0).at(0);
  ASSERT_EQ(installation.Duplicate(top, {"--suffix", "_C", "--register", "--no-open", "--remove-like", "BOLT*"}).status,
            0);

  const test::ProcessResult refused = installation.Vault("undo", {"1"});
  EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
  EXPECT_THAT(refused.out, HasSubstr("BOLT-M8-1400_B.SLDPRT: the document "));
  // The first run registered 12 documents. The second left out the bolt and registered 11, so its
  // copies still use the first run's bolt. The refused undo removed none of these rows.
  EXPECT_EQ(installation.DocumentRowCount(), rows + 12 + 11);

  // Newest first: with run 2 gone, nothing outside run 1 refers to its bolt.
  for (const char* run : {"2", "1"}) {
    const test::ProcessResult undo = installation.Vault("undo", {run});
    EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  }
  EXPECT_EQ(installation.Files(), before);
  EXPECT_EQ(installation.DocumentRowCount(), rows);
  const test::ProcessResult verify = installation.Vault("verify");
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
}

}  // namespace
}  // namespace velmora
