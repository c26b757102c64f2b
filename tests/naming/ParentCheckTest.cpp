/*
 * Simulates runs on a small assembly structure and checks the rule that a component can be copied
 * only if the assemblies holding it are copied too. A test opens the wizard on a list of unique
 * IDs, sets the form's options, calls Simulate and then reads the outcome from the form or from
 * the context's RunMessage. A missing parent makes the simulation invalid and is named in the
 * message; selecting it and simulating again on the same wizard clears the error.
 */
#include <gtest/gtest.h>

#include "SimulationWizard.h"
#include "form/WizardForm.h"

namespace velmora {
namespace {

using test::NodeLines;
using test::RowLines;
using test::SimulationWizard;
using Lines = std::vector<std::string>;

// TOP holds SUB and SUB2; B sits in SUB only, X in both; B has a drawing.
constexpr const char* kManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\S\\TOP.SLDASM", "components": ["C:\\S\\SUB.SLDASM", "C:\\S\\SUB2.SLDASM"]},
    {"uid": 1001, "id": "SUB", "path": "C:\\S\\SUB.SLDASM", "components": ["C:\\S\\B.SLDPRT", "C:\\S\\X.SLDPRT"]},
    {"uid": 1002, "id": "SUB2", "path": "C:\\S\\SUB2.SLDASM", "components": ["C:\\S\\X.SLDPRT"]},
    {"uid": 1003, "id": "B", "path": "C:\\S\\B.SLDPRT"},
    {"uid": 1004, "id": "X", "path": "C:\\S\\X.SLDPRT"},
    {"uid": 1005, "id": "B-DRW", "path": "C:\\S\\B.SLDDRW", "views": ["C:\\S\\B.SLDPRT"]}
  ]
})json";

// The installation is a member, so each test gets its own, and it outlives the wizards, which are
// locals of the test bodies.
class ParentCheck : public ::testing::Test {
 protected:
  test::ManifestInstallation installation_{kManifest};
};

TEST_F(ParentCheck, ASelectedPartWhoseAssemblyIsNotSelectedNamesTheAssembly) {
  // Selects TOP and B. SUB, the one assembly that holds B, is left out.
  SimulationWizard w(installation_.folder(), "1000,1003");
  WizardForm& form = w.form();
  form.CopySelected.Click();
  w.Simulate();

  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation error  :\r\nSUB.SLDASM\r\n must be added to the selection");
  EXPECT_FALSE(form.IsSimulationValid());
  EXPECT_EQ(form.PBarText.Caption(), "Changing file references ..... ");
  // The component rows stay; the drawing rows are never added.
  EXPECT_EQ(RowLines(form.ListViewSel), (Lines{"C:\\S\\TOP_Rev1.SLDASM | 1000 | AB | TOP | C:\\S\\ | TOP.SLDASM | 1000",
                                               "C:\\S\\B_Rev1.SLDPRT | 1003 | PB | B | C:\\S\\ | B.SLDPRT | 1003"}));
  // Only the root shows its new name; the missing parent is marked "R".
  EXPECT_EQ(NodeLines(form.AsmTree1), (Lines{"TOP_Rev1.SLDASM (AB)", "  SUB.SLDASM (AR)", "    B.SLDPRT (PB)",
                                             "    X.SLDPRT (P)", "  SUB2.SLDASM (A)", "    X.SLDPRT (P)"}));
  // Nodes count from 1, so node 2 is SUB.SLDASM, the second line of the tree above.
  EXPECT_TRUE(form.AsmTree1.Node(2).expanded);

  // A click on the marked parent adds it to the selection; then the plan holds.
  ASSERT_TRUE(form.AsmTree1.ClickNode(2));
  // Now TOP, SUB and B are selected, which makes three components, and B brings its drawing. X
  // stays unselected without an error: a copied assembly needs its parents in the selection, not
  // its children.
  w.Simulate();
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation info  :\r\n3 components and 1 drawings will be duplicated ");
  EXPECT_EQ(NodeLines(form.AsmTree1), (Lines{"TOP_Rev1.SLDASM (AB)", "  SUB_Rev1.SLDASM (AB)", "    B_Rev1.SLDPRT (PB)",
                                             "    X.SLDPRT (P)", "  SUB2.SLDASM (A)", "    X.SLDPRT (P)"}));
}

TEST_F(ParentCheck, NamesEveryMissingParentOnceForEachParentRowOfTheComponent) {
  struct Case {
    const char* what;
    const char* selection;
    bool selectedOnly;
    const char* pattern;
    const char* message;  // "" for a run that succeeds
  };
  // X has two parent rows, one under SUB and one under SUB2, and the missing parents are listed
  // again for each row. With neither selected that is 2 x 2 = 4 lines; with just SUB2 filtered
  // out, X is still kept and SUB2 is named 2 x 1 = 2 times.
  const Case cases[] = {
      {"a part in two assemblies, neither selected", "1000,1004", true, "",
       "SUB.SLDASM\r\nSUB2.SLDASM\r\nSUB.SLDASM\r\nSUB2.SLDASM\r\n must be added to the selection"},
      {"the complete structure, nothing filtered", "1000", false, "", ""},
      {"the complete structure, an assembly filtered", "1000", false, "^SUB2$",
       "SUB2.SLDASM\r\nSUB2.SLDASM\r\n must be added to the selection"},
  };
  for (const Case& c : cases) {
    SimulationWizard w(installation_.folder(), c.selection);
    WizardForm& form = w.form();
    // Without this click the run takes the complete structure below the top document.
    if (c.selectedOnly) form.CopySelected.Click();
    form.FilterEditBox.SetText(c.pattern);
    w.Simulate();
    // RunMessage holds the bare text; the heading that ErrorBox shows above it is not part of it.
    EXPECT_EQ(w.ctx().RunMessage, c.message) << c.what;
    EXPECT_EQ(form.IsSimulationValid(), std::string(c.message).empty()) << c.what;
  }
}

}  // namespace
}  // namespace velmora
