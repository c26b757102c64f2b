/*
 * Writes the sample product's rows to a scratch PostgreSQL database and reads them back in three
 * ways: the column list, direct queries and a printed structure tree. One connection serves all
 * the steps, and the rows have to be written before the checks that read them. Without a server
 * the test ends early.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "PostgresTestServer.h"
#include "TempDir.h"
#include "install/InstallationPlan.h"
#include "install/InstallationRows.h"
#include "install/SampleProduct.h"
#include "install/SchemaSql.h"
#include "install/StructureTree.h"

namespace velmora::install {
namespace {

// PostgreSQL folds unquoted names to lower case, so column names are raised before they are
// compared. The cast to unsigned char is needed because toupper is undefined for negative char
// values.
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
    // Both sides are booleans: a column must be numeric exactly when its expected type is not
    // Text, so a number held as text fails just as the reverse does.
    EXPECT_EQ(columns[i].kind == ColumnKind::Numeric, expected[i].type != SqlType::Text) << expected[i].name;
  }

  // The project query exactly as the wizard writes it.
  auto projects = connection->Execute("SELECT DISTINCT ID  FROM DOCUMENTS WHERE T='0' ORDER BY ID ASC");
  std::vector<std::string> names;
  while (projects->Next()) names.push_back(projects->Value(0));
  EXPECT_EQ(names, (std::vector<std::string>{"PUMP STATION", "TEST RIG"}));

  auto found = connection->Execute(
      "SELECT UNIQUE_ID FROM DOCUMENTS WHERE FILE_NAME = ? AND FILE_DIRECTORY = ?",
      {std::string("SHAFT-1210.SLDPRT"), std::string("C:\\VAULT\\SHARED\\Pump Station\\Motor Unit\\")});
  ASSERT_TRUE(found->Next());
  EXPECT_EQ(found->Value(0), "1210");

  std::ostringstream tree;
  PrintStructureTree(*connection, 1200, tree);
  EXPECT_EQ(tree.str(),
            "MOTOR-1200  MOTOR-1200.SLDASM\n  SHAFT-1210  SHAFT-1210.SLDPRT\n  HOUSING-1220  HOUSING-1220.SLDPRT\n"
            "  BOLT-M8-1400  BOLT-M8-1400.SLDPRT\n");
}

}  // namespace
}  // namespace velmora::install
