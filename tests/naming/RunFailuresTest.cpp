#include <functional>

#include <gtest/gtest.h>

#include "SimulationWizard.h"
#include "form/WizardForm.h"

namespace velmora {
namespace {

using test::SimulationWizard;

// One top document for each way a run can fail part-way: a circular
// structure, two parts of one name planned into one flat directory, an
// in-context reference to a file without a row, and a plain assembly for a
// database that fails during the run.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "CYC", "path": "C:\\C\\CYC.SLDASM", "components": ["C:\\C\\INNER.SLDASM"]},
    {"uid": 1001, "id": "INNER", "path": "C:\\C\\INNER.SLDASM"},
    {"uid": 2000, "id": "FLAT", "path": "C:\\R\\FLAT.SLDASM",
     "components": ["C:\\R\\D1\\W.SLDPRT", "C:\\R\\D2\\W.SLDPRT"]},
    {"uid": 2001, "id": "W-1", "path": "C:\\R\\D1\\W.SLDPRT"},
    {"uid": 2002, "id": "W-2", "path": "C:\\R\\D2\\W.SLDPRT"},
    {"uid": 3000, "id": "IC", "path": "C:\\I\\IC.SLDASM", "components": ["C:\\I\\HUB.SLDPRT"]},
    {"uid": 3001, "id": "HUB", "path": "C:\\I\\HUB.SLDPRT", "in_context": ["C:\\I\\Loose Parts\\GHOST.SLDPRT"]},
    {"uid": 3002, "id": "GHOST", "path": "C:\\I\\Loose Parts\\GHOST.SLDPRT", "row": false},
    {"uid": 4000, "id": "PLAIN", "path": "C:\\D\\PLAIN.SLDASM", "components": ["C:\\D\\Q.SLDPRT"]},
    {"uid": 4001, "id": "Q", "path": "C:\\D\\Q.SLDPRT"},
    {"uid": 4002, "id": "Q-DRW", "path": "C:\\D\\Q.SLDDRW", "views": ["C:\\D\\Q.SLDPRT"]}
  ],
  "links": [{"parent": 1001, "child": 1000}]
})json";

struct Case {
  const char* what;
  const char* selection;
  std::function<void(SimulationWizard&)> prepare;
  const char* message;
  std::function<void(SimulationWizard&)> repair;  // after which the next run succeeds
};

class RunFailures : public test::SharedInstallationTest<kManifest, ::testing::TestWithParam<Case>> {};

TEST_P(RunFailures, BecomeTheRunsMessageAndTheFormStaysUsable) {
  const Case& c = GetParam();
  SimulationWizard w(Installation(), c.selection);
  WizardForm& form = w.form();
  c.prepare(w);
  w.Simulate();

  EXPECT_EQ(w.ctx().RunMessage, c.message);
  EXPECT_EQ(form.ErrorBox.Text(), std::string("Duplcation error  :\r\n") + c.message);
  EXPECT_EQ(form.ErrorBox.ForeColour(), colours::Red);
  EXPECT_FALSE(form.IsSimulationValid());
  EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
  EXPECT_EQ(form.MultiPage2.Value(), 1u);
  EXPECT_EQ(w.ui().beeps, 1);
  EXPECT_EQ(form.ListViewSel.RowCount(), 0u);
  EXPECT_EQ(w.database().open, 0) << "the run's connection is closed";

  if (!c.repair) return;
  c.repair(w);
  w.Simulate();
  EXPECT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
}

void Nothing(SimulationWizard&) {}

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

INSTANTIATE_TEST_SUITE_P(
    SimulationRun, RunFailures,
    ::testing::Values(
        Case{"cycle", "1000", Nothing,
             "The assembly structure is circular: CYC.SLDASM (1000) contains INNER.SLDASM (1001) contains "
             "CYC.SLDASM (1000). The structure cannot be duplicated until the circular reference is removed.",
             nullptr},
        Case{"repeated_new_path", "2000",
             [](SimulationWizard& w) {
               w.form().NewDir.Click();
               w.form().NewDirectory.SetText("C:\\NEW");
             },
             "The new path  C:\\NEW\\W_Rev1.SLDPRT  is planned for two documents (unique IDs 2001 and 2002) ",
             // Below the new root with the original sub-directories the two
             // part ways, but their copies would still carry one ID; with one
             // of them left out the plan holds.
             [](SimulationWizard& w) {
               w.form().Flat_Structure.Click();
               w.Simulate();
               EXPECT_EQ(w.ctx().RunMessage,
                         "The ID  W_Rev1  is planned for two documents: C:\\NEW\\R\\D1\\W_Rev1.SLDPRT (unique ID "
                         "2001) and C:\\NEW\\R\\D2\\W_Rev1.SLDPRT (unique ID 2002) ");
               w.form().FilterEditBox.SetText("^W-2$");
             }},
        Case{"unregistered_in_context_child", "3000,3001", [](SimulationWizard& w) { w.form().CopySelected.Click(); },
             "The file :  C:\\I\\Loose Parts\\GHOST.SLDPRT  is referenced in context but is not registered in the "
             "database ",
             nullptr},
        Case{"database_error", "4000", [](SimulationWizard& w) { w.database().failOn = "INNER JOIN"; },
             // The parents of a component (its drawings) are asked for in the middle of the naming.
             "The connection to the database was lost", [](SimulationWizard& w) { w.database().failOn.clear(); }},
        Case{"database_error_reading_the_structure", "4000",
             [](SimulationWizard& w) {
               // The rows of an earlier plan do not outlive a run that fails.
               w.Simulate();
               ASSERT_EQ(w.form().ListViewSel.RowCount(), 3u);
               w.ui().beeps = 0;
               w.database().failOn = "AS QTY";
             },
             "The connection to the database was lost", [](SimulationWizard& w) { w.database().failOn.clear(); }}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace velmora
