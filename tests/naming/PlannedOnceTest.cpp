/*
 * Simulates whole runs in which a document is reached more than once and checks that it is
 * planned, listed and counted a single time. The repeats come from a drawing that shows two copied
 * documents, from tree clicks on two nodes of one assembly, from a selection that names an ID
 * twice, and from an in-context reference to a component already kept. The selection list may hold
 * duplicates; they are dropped when Simulate fills KeptUids, which keeps the order of first
 * appearance.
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

// MM: a drawing GH shows the top assembly and its part B.
// TOP: ZSUB is used directly and inside MID, so the tree shows it twice.
// IC: HUB references ARM (a component of IC) and PIN (outside the structure)
// in context.
constexpr char kManifest[] = R"json({
  "documents": [
    {"uid": 1000, "id": "MM", "path": "C:\\M\\MM.SLDASM", "components": ["C:\\M\\B.SLDPRT", "C:\\M\\C.SLDPRT"]},
    {"uid": 1001, "id": "B", "path": "C:\\M\\B.SLDPRT"},
    {"uid": 1002, "id": "C", "path": "C:\\M\\C.SLDPRT"},
    {"uid": 1003, "id": "GH", "path": "C:\\M\\GH.SLDDRW", "views": ["C:\\M\\MM.SLDASM", "C:\\M\\B.SLDPRT"]},
    {"uid": 2000, "id": "TOP", "path": "C:\\T\\TOP.SLDASM", "components": ["C:\\T\\ZSUB.SLDASM", "C:\\T\\MID.SLDASM"]},
    {"uid": 2001, "id": "ZSUB", "path": "C:\\T\\ZSUB.SLDASM", "components": ["C:\\T\\P.SLDPRT"]},
    {"uid": 2002, "id": "MID", "path": "C:\\T\\MID.SLDASM", "components": ["C:\\T\\ZSUB.SLDASM", "C:\\T\\Q.SLDPRT"]},
    {"uid": 2003, "id": "P", "path": "C:\\T\\P.SLDPRT"},
    {"uid": 2004, "id": "Q", "path": "C:\\T\\Q.SLDPRT"},
    {"uid": 3000, "id": "IC", "path": "C:\\I\\IC.SLDASM", "components": ["C:\\I\\HUB.SLDPRT", "C:\\I\\ARM.SLDPRT"]},
    {"uid": 3001, "id": "HUB", "path": "C:\\I\\HUB.SLDPRT", "in_context": ["C:\\I\\ARM.SLDPRT", "C:\\I\\PIN.SLDPRT"]},
    {"uid": 3002, "id": "ARM", "path": "C:\\I\\ARM.SLDPRT"},
    {"uid": 3003, "id": "PIN", "path": "C:\\I\\PIN.SLDPRT"}
  ]
})json";

// The tests share one manifest with three separate structures, and the unique ID at the head of a
// selection (1000, 2000 or 3000) picks the structure.
class PlannedOnce : public test::SharedInstallationTest<kManifest> {};

TEST_F(PlannedOnce, ADrawingOfTwoDuplicatedDocumentsIsListedAndCountedOnce) {
  SimulationWizard w(Installation(), "1000");
  w.Simulate();
  const WizardForm& form = w.form();
  // GH shows both MM and B, and both are copied. Counted once for each document it shows, it would
  // make two drawings and a second row at the end of the list.
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation info  :\r\n3 components and 1 drawings will be duplicated ");
  EXPECT_EQ(RowLines(form.ListViewSel), (Lines{"C:\\M\\MM_Rev1.SLDASM | 1000 | AB | MM | C:\\M\\ | MM.SLDASM | 1000",
                                               "C:\\M\\B_Rev1.SLDPRT | 1001 | PB | B | C:\\M\\ | B.SLDPRT | 1001",
                                               "C:\\M\\C_Rev1.SLDPRT | 1002 | PB | C | C:\\M\\ | C.SLDPRT | 1002",
                                               "C:\\M\\GH_Rev1.SLDDRW | 1003 | D | GH | C:\\M\\ | GH.SLDDRW | 1003"}));
}

TEST_F(PlannedOnce, AComponentClickedInTwiceIsPlannedOnce) {
  SimulationWizard w(Installation(), "2000,2002,2003");
  WizardForm& form = w.form();
  form.CopySelected.Click();
  w.Simulate();
  // P is selected, ZSUB is not: both of ZSUB's nodes are marked.
  ASSERT_EQ(form.ErrorBox.Text(),
            "Duplcation error  :\r\nZSUB.SLDASM\r\nZSUB.SLDASM\r\n must be added to the selection");
  int clicks = 0;
  for (std::size_t i = 1; i <= form.AsmTree1.NodeCount(); ++i) {
    // Picks the nodes marked as missing parents. That two clicks are counted also shows that
    // clicking the first ZSUB node does not take the mark off the second.
    if (form.AsmTree1.Node(i).image != "AR") continue;
    ASSERT_TRUE(form.AsmTree1.ClickNode(i));
    ++clicks;
  }
  ASSERT_EQ(clicks, 2);
  // Both clicks append 2001, so the list now names ZSUB twice. Removing the repeat is left to the
  // next simulation.
  EXPECT_EQ(w.ctx().SelectionList, (Lines{"2000", "2002", "2003", "2001", "2001"})) << "the clicks append";

  w.Simulate();
  // The four are TOP, MID, P and ZSUB. Q was never selected, and being a part inside a copied
  // assembly does not bring it in.
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation info  :\r\n4 components and 0 drawings will be duplicated ");
  EXPECT_EQ(w.ctx().ComponentTable.KeptUids.Elements(), (Lines{"2000", "2002", "2003", "2001"}));
  EXPECT_EQ(form.ListViewSel.RowCount(), 4u);
}

TEST_F(PlannedOnce, RepeatedAndBlankPaddedUniqueIdsOfTheSelectionAreEachTakenOnce) {
  // The last three entries repeat 2001, 2004 and 2003, two of them spelled differently: " 2004 "
  // with blanks and "+2003" with a sign. They count as the same documents, so five IDs remain out
  // of eight entries.
  SimulationWizard w(Installation(), "2000,2002,2001,2004,2003,2001, 2004 ,+2003");
  w.form().CopySelected.Click();
  w.Simulate();
  EXPECT_TRUE(w.form().IsSimulationValid()) << w.form().ErrorBox.Text();
  EXPECT_EQ(w.ctx().ComponentTable.KeptUids.Elements(), (Lines{"2000", "2002", "2001", "2004", "2003"}));
  // A dropped repeat is not a filtered component and must not turn up among those.
  EXPECT_TRUE(w.ctx().ComponentTable.FilteredUids.empty());

  // A blank-padded unique ID is the document itself, also to the filters.
  SimulationWizard padded(Installation(), "1000, 1002");
  padded.form().CopySelected.Click();
  // The pattern is matched against the document's ID, which is C for 1002. If the blank in " 1002"
  // kept the document from being found, the filter would have nothing to match and the entry would
  // slip through.
  padded.form().FilterEditBox.SetText("^C$");
  padded.Simulate();
  EXPECT_EQ(padded.ctx().ComponentTable.KeptUids.Elements(), Lines{"1000"});
  EXPECT_EQ(padded.ctx().ComponentTable.FilteredUids.Elements(), Lines{"1002"});
  EXPECT_EQ(RowLines(padded.form().ListViewRem), Lines{"C | 1002 | P | C:\\M\\ | C.SLDPRT"});
}

TEST_F(PlannedOnce, OnlyTheInContextChildNotYetKeptIsAddedAndListed) {
  SimulationWizard w(Installation(), "3000,3001,3002");
  WizardForm& form = w.form();
  form.CopySelected.Click();
  w.Simulate();
  ASSERT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
  const ComponentTable& table = w.ctx().ComponentTable;
  // InContextUids records both references of HUB, whereas KeptUids gains only PIN, because ARM was
  // selected and is there already. The list of added children shows PIN alone for the same reason.
  EXPECT_EQ(table.InContextUids.Elements(), (Lines{"3002", "3003"}));
  EXPECT_EQ(table.KeptUids.Elements(), (Lines{"3000", "3001", "3002", "3003"}));
  EXPECT_EQ(RowLines(form.ListViewCld), Lines{"PIN | 3003 | P | C:\\I\\ | PIN.SLDPRT"});
  // PIN lies outside the structure of IC, yet once added it is planned like the other components
  // and gets a new path, in the last row.
  EXPECT_EQ(RowLines(form.ListViewSel).back(),
            "C:\\I\\PIN_Rev1.SLDPRT | 3003 | PB | PIN | C:\\I\\ | PIN.SLDPRT | 3003");
}

}  // namespace
}  // namespace velmora
