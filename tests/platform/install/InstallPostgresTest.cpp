#include <gtest/gtest.h>

#include <sstream>

#include "PostgresTestServer.h"
#include "InstallFixture.h"
#include "TempDir.h"
#include "install/InstallationPlan.h"
#include "install/InstallationRows.h"
#include "install/SampleProduct.h"
#include "install/SchemaSql.h"
#include "install/StructureTree.h"
#include "install/VerifyInstallation.h"
#include "install/IdsHeldTwice.h"

namespace velmora::install {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST(InstallPostgresTest, TheSampleRowsServeTheWizardsQueries) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  sql::QtSqlDatabase database({{"VELMORA", scratch.Login().source}});
  auto connection = database.Open("VELMORA", scratch.Login().user, scratch.Login().password);

  test::TempDir dir;
  const Manifest manifest = SampleManifest();
  const InstallationPlan plan = PlanInstallation(dir.path(), manifest);
  WriteInstallationRows(*connection, plan);

  // Every column, in order, numeric where numbers belong.
  const std::vector<Column> columns = connection->TableColumns("DOCUMENTS");
  const std::vector<SchemaColumn> expected = DocumentColumns();
  ASSERT_EQ(columns.size(), expected.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(Upper(columns[i].name), expected[i].name);
    EXPECT_EQ(columns[i].kind == ColumnKind::Numeric, expected[i].type != SqlType::Text) << expected[i].name;
  }

  // The project query exactly as the wizard writes it.
  auto projects = connection->Execute("SELECT DISTINCT ID  FROM DOCUMENTS WHERE T='0' ORDER BY ID ASC");
  std::vector<std::string> names;
  while (projects->Next()) names.push_back(projects->Value(0));
  EXPECT_EQ(names, (std::vector<std::string>{"PUMP STATION", "TEST RIG"}));

  auto found = connection->Execute("SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = ? AND FILE_DIRECTORY = ?",
                                   {std::string("SHAFT-1210.SLDPRT"), std::string("C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\")});
  ASSERT_TRUE(found->Next());
  EXPECT_EQ(found->Value(0), "1210");

  std::ostringstream tree;
  PrintStructureTree(*connection, 1200, tree);
  EXPECT_EQ(tree.str(),
            "MOTOR-1200  MOTOR-1200.SLDASM\n  SHAFT-1210  SHAFT-1210.SLDPRT\n  HOUSING-1220  HOUSING-1220.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n");
}

// Verify asks the server for one snapshot: a document removed while it reads
// is there for all of its statements.
TEST(InstallPostgresTest, VerifyReadsOneSnapshotOfTheServer) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  sql::QtSqlDatabase database({{"VELMORA", scratch.Login().source}});
  auto connection = database.Open("VELMORA", scratch.Login().user, scratch.Login().password);
  test::TempDir dir;
  WriteInstallationRows(*connection, PlanInstallation(dir.path(), ParseManifest(testing::SmallProduct())));

  // Without files every parent's file is missing; the rows are what is compared.
  const InstallationConfig config;
  const std::vector<std::string> alone = VerifyInstallation(config, *connection).problems;
  ASSERT_EQ(alone.size(), 5u);
  testing::WriteBesideReads reader(*connection, "PARENT_CHILD", [&] {
    database.Open("VELMORA", scratch.Login().user, scratch.Login().password)
        ->Execute("DELETE FROM DOCUMENTS WHERE UNIQUE_ID = 1002");
  });
  EXPECT_EQ(VerifyInstallation(config, reader).problems, alone);
  EXPECT_FALSE(connection->Execute("SELECT UNIQUE_ID FROM DOCUMENTS WHERE UNIQUE_ID = 1002")->Next());
}

// The server groups the IDs as registration's look-up compares them: "bolt"
// is not "BOLT"; a drawing and its model share an ID.
TEST(InstallPostgresTest, IdsHeldTwiceAreFoundOnTheServer) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  sql::QtSqlDatabase database({{"VELMORA", scratch.Login().source}});
  auto connection = database.Open("VELMORA", scratch.Login().user, scratch.Login().password);

  test::TempDir dir;
  const Manifest manifest = ParseManifest(R"({"projects": ["ONE", "PUMP"], "documents": [
    {"uid": 1000, "id": "PUMP", "path": "C:\\P\\PUMP.SLDASM"},
    {"uid": 1001, "id": "PUMP", "path": "C:\\P\\PUMP.SLDDRW"},
    {"uid": 1002, "id": "BOLT", "path": "C:\\P\\BOLT.SLDPRT"},
    {"uid": 1003, "id": "BOLT", "path": "C:\\Q\\BOLT.SLDPRT"},
    {"uid": 1004, "id": "bolt", "path": "C:\\Q\\bolt-2.SLDPRT"},
    {"uid": 1005, "id": "BOLT", "path": "C:\\R\\BOLT.SLDPRT"}]})");
  WriteInstallationRows(*connection, PlanInstallation(dir.path(), manifest));
  // The document table as a server without its key holds it.
  for (const char* sql : {"CREATE TABLE KEYLESS AS SELECT * FROM DOCUMENTS", "DROP TABLE DOCUMENTS",
                          "ALTER TABLE KEYLESS RENAME TO DOCUMENTS",
                          "INSERT INTO DOCUMENTS (UNIQUE_ID, ID, T, FILE_NAME, FILE_DIRECTORY) "
                          "VALUES (1002, 'NUT', 'P', 'NUT.SLDPRT', 'C:\\P\\')"})
    connection->Execute(sql);

  EXPECT_EQ(IdsHeldTwice(*connection),
            (std::vector<std::string>{
                "unique ID 1002 is held twice: C:\\P\\BOLT.SLDPRT and C:\\P\\NUT.SLDPRT",
                "ID BOLT is held 3 times among parts: unique IDs 1002 (C:\\P\\BOLT.SLDPRT), 1003 (C:\\Q\\BOLT.SLDPRT) "
                "and 1005 (C:\\R\\BOLT.SLDPRT)",
                "ID PUMP of a project is held by other rows too: unique IDs 1007 (the project PUMP), 1000 "
                "(C:\\P\\PUMP.SLDASM) and 1001 (C:\\P\\PUMP.SLDDRW)"}));
}

}  // namespace
}  // namespace velmora::install
