#include <gtest/gtest.h>

#include "PostgresTestServer.h"
#include "StructureFixture.h"
#include "WalkManifest.h"
#include "form/WizardForm.h"
#include "install/InstallationPlan.h"
#include "install/InstallationRows.h"
#include "install/Manifest.h"
#include "structure/StructureReader.h"

namespace velmora {
namespace {

// The walk's statements write the unique IDs bare and group by the ID: the
// same rows on PostgreSQL give the same trees as on the embedded database.
TEST(StructureReaderPostgres, GivesTheSameTreesAsTheEmbeddedDatabase) {
  std::optional<test::PostgresLogin> server = test::PostgresTestServerOrSkip();
  if (!server) return;
  test::ScratchPostgresDatabase scratch(*server);
  sql::QtSqlDatabase database({{"VELMORA", scratch.Login().source}});
  auto postgres = database.Open("VELMORA", scratch.Login().user, scratch.Login().password);
  test::TempDir plan;
  install::WriteInstallationRows(*postgres,
                                 install::PlanInstallation(plan.path(), install::ParseManifest(test::kWalkManifest)));

  // The PDM host answers from the installation's own database, which holds
  // the same rows.
  test::StructureWizard w(test::kWalkManifest, "1000");
  ReadStructure(w.ctx(), *postgres, "1000");
  const std::vector<std::string> tree1(std::begin(test::kWalkTree1), std::end(test::kWalkTree1));
  EXPECT_EQ(test::TreeLines(w.ctx().form.AsmTree1), tree1);
  EXPECT_EQ(w.ctx().StructureUids.Items(), (std::vector<std::string>{"1000", "1005", "1002", "1007", "1008", "1001"}));
}

}  // namespace
}  // namespace velmora
