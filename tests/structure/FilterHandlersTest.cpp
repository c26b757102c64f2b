/*
 * Checks what typing in the filter box and clicking nodes of the component tree do to the filter
 * patterns, the selection list, the node images and the simulation state. The tests first mark the
 * simulation valid, since a handler's effect on it shows only from that state. A click may add a
 * component, take one out, be refused because of the filters, or change nothing, and only the last
 * of these keeps the simulation valid.
 */
#include "structure/FilterHandlers.h"

#include <gtest/gtest.h>

#include "StructureFixture.h"
#include "WalkManifest.h"
#include "form/WizardForm.h"
#include "structure/StructureReader.h"

namespace velmora {
namespace {

using test::StructureWizard;
using Lines = std::vector<std::string>;

constexpr const char* kFilterActive = "Filter Active: Components not duplicated";

// The state a successful simulation leaves: "Duplicate Document" enabled.
void MarkSimulationValid(WizardForm& form) { form.DupAssembly.SetEnabled(true); }

TEST(FilterEditBox, EveryChangeSetsTheLinesOfTheBoxAndInvalidatesTheSimulation) {
  StructureWizard w(test::kWalkManifest, "1000");
  WizardForm& form = w.ctx().form;
  struct Step {
    const char* text;
    Lines filter;
    bool titleShown;
  };
  // The steps run in order on one form, so each text replaces the one before it. Blanks and empty
  // lines are kept: the first text gives three lines, the second of them empty. An empty text
  // gives no lines at all and hides the title, while a lone line end gives two empty ones and
  // shows it.
  const Step steps[] = {
      {"abc\r\n\r\n ^x ", {"abc", "", " ^x "}, true},
      {"abc\r\n", {"abc", ""}, true},  // a text ending with a line end has an empty last line
      {"abc", {"abc"}, true},          // two lines cut down to the first
      {"", {}, false},
      {"\r\n", {"", ""}, true},  // empty lines only: still in force
      {"zed", {"zed"}, true},    // typed again after emptying
  };
  for (const Step& step : steps) {
    // Marked again for each step; otherwise the check below would pass on what an earlier step
    // did.
    MarkSimulationValid(form);
    form.FilterEditBox.SetText(step.text);
    EXPECT_EQ(w.ctx().Settings.filterPatterns, step.filter) << step.text;
    EXPECT_EQ(form.FilterTitle.Visible(), step.titleShown) << step.text;
    if (step.titleShown) {
      EXPECT_EQ(form.FilterTitle.Caption(), kFilterActive);
    }
    EXPECT_FALSE(form.IsSimulationValid()) << step.text;
  }
}

// The tree of the walk manifest after a simulation has marked its nodes: node
// 2 (SUB2) and node 4 (a PIN) missing, node 5 (the other PIN) and node 10 (Z)
// marked for duplication; the last run filtered SUB2 out.
class TreeClick : public ::testing::Test {
 protected:
  // Also called by the tests themselves to reset the state between cases. Reading the structure
  // again rebuilds the tree, which removes images left by the previous case.
  void SetUp() override {
    ReadStructure(w_.ctx(), *w_.run, "1000");
    TreeView& tree = form().AsmTree1;
    // The first letter is the kind, A for an assembly and P for a part; R after it stands for
    // missing and B for marked. A single letter means no mark.
    tree.SetNodeImage(2, "AR");
    tree.SetNodeImage(4, "PR");
    tree.SetNodeImage(5, "PB");
    tree.SetNodeImage(10, "PB");
    // Without clearing, a repeated call would add a second SUB2 row.
    form().ListViewRem.ClearRows();
    form().ListViewRem.AddRow(ListRow{"SUB2.SLDASM", "1005", "A", {}});
    // The empty entry and the repeated 1001 are deliberate: they show what adding and removing do
    // to such entries.
    w_.ctx().SelectionList = {"1000", "1001", "", "1001"};
    MarkSimulationValid(form());
  }

  WizardForm& form() { return w_.ctx().form; }
  std::string Image(std::size_t node) { return form().AsmTree1.Node(node).image; }

  StructureWizard w_{test::kWalkManifest, "1000"};
};

TEST_F(TreeClick, AddsAMissingComponentInBothCopyModes) {
  for (const CopyScope scope : {CopyScope::SelectedComponents, CopyScope::CompleteStructure}) {
    // The first pass leaves 1007 in the list and node 4 marked, so the second needs a fresh state.
    SetUp();
    w_.ctx().Settings.copyScope = scope;
    ASSERT_TRUE(form().AsmTree1.ClickNode(4));
    EXPECT_EQ(w_.ctx().SelectionList, (Lines{"1000", "1001", "", "1001", "1007"}))
        << (scope == CopyScope::SelectedComponents ? "selected" : "complete");
    EXPECT_EQ(Image(4), "PB");
    EXPECT_EQ(Image(8), "P") << "another node of the same document keeps its image";
    EXPECT_FALSE(form().IsSimulationValid());
  }
}

TEST_F(TreeClick, TakesAMarkedComponentOutWhileOnlyTheSelectionIsDuplicated) {
  w_.ctx().Settings.copyScope = CopyScope::SelectedComponents;
  ASSERT_TRUE(form().AsmTree1.ClickNode(10));
  // Both 1001 entries go, and the empty one with them. Adding, by contrast, keeps such entries and
  // appends at the end.
  EXPECT_EQ(w_.ctx().SelectionList, Lines{"1000"});
  EXPECT_EQ(Image(10), "P");
  EXPECT_FALSE(form().IsSimulationValid());
}

TEST_F(TreeClick, ChangesNothingOnOtherClicks) {
  struct Case {
    std::size_t node;
    CopyScope scope;
    const char* what;
  };
  const Case cases[] = {
      {5, CopyScope::CompleteStructure, "a marked component while the whole structure is duplicated"},
      {1, CopyScope::SelectedComponents, "the top document"},
      {7, CopyScope::SelectedComponents, "a node without a mark"},
  };
  for (const Case& c : cases) {
    SetUp();
    w_.ctx().Settings.copyScope = c.scope;
    const Lines before = test::TreeLines(form().AsmTree1);
    // The click itself still succeeds; what must stay the same is the tree, the list and the
    // simulation state.
    ASSERT_TRUE(form().AsmTree1.ClickNode(c.node));
    EXPECT_EQ(test::TreeLines(form().AsmTree1), before) << c.what;
    EXPECT_EQ(w_.ctx().SelectionList, (Lines{"1000", "1001", "", "1001"})) << c.what;
    EXPECT_TRUE(form().IsSimulationValid()) << c.what;
  }
}

TEST_F(TreeClick, RefusesAComponentTheFiltersRemove) {
  // Both pages start at 0 so that the values of 1 below prove that the refusal brought the error
  // into view.
  form().MultiPage1.SetValue(0);
  form().MultiPage2.SetValue(0);
  ASSERT_TRUE(form().AsmTree1.ClickNode(2));

  EXPECT_EQ(form().ErrorBox.Text(),
            "Duplcation error  :\r\nThe component SUB2.SLDASM\r\nwill be filtered , check the filter rules");
  EXPECT_EQ(form().ErrorBox.ForeColour(), colours::Red);
  EXPECT_EQ(w_.wizard.ui.beeps, 1);
  EXPECT_FALSE(form().IsSimulationValid());
  EXPECT_EQ(form().testcopy.BackColour(), colours::Green);
  EXPECT_EQ(form().MultiPage1.Value(), 1u);
  EXPECT_EQ(form().MultiPage2.Value(), 1u);
  EXPECT_EQ(w_.ctx().SelectionList, (Lines{"1000", "1001", "", "1001"}));
  EXPECT_EQ(Image(2), "AR");
}

}  // namespace
}  // namespace velmora
