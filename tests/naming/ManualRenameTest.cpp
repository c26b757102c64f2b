#include <gtest/gtest.h>

#include "SimulationWizard.h"
#include "form/WizardForm.h"

namespace velmora {
namespace {

using test::NodeLines;
using test::SimulationWizard;
using Lines = std::vector<std::string>;

// A is used twice, directly in TOP and in SUB, and has a drawing; siblings
// come by ascending ID.
constexpr const char* kManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\M\\TOP.SLDASM", "components": ["C:\\M\\SUB.SLDASM", "C:\\M\\A.SLDPRT"]},
    {"uid": 1001, "id": "SUB", "path": "C:\\M\\SUB.SLDASM", "components": ["C:\\M\\A.SLDPRT"]},
    {"uid": 1002, "id": "A", "path": "C:\\M\\A.SLDPRT"},
    {"uid": 1003, "id": "A-DRW", "path": "C:\\M\\A.SLDDRW", "views": ["C:\\M\\A.SLDPRT"]}
  ]
})json";

TEST(ManualRename, AnEditOfANewFileNameIsFollowedIntoTheNewStructureTree) {
  test::ManifestInstallation installation(kManifest);
  SimulationWizard w(installation.folder(), "1000");
  WizardForm& form = w.form();
  w.Simulate();
  ASSERT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
  const Lines planned{"TOP_Rev1.SLDASM (AB)", "  A_Rev1.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)",
                      "    A_Rev1.SLDPRT (PB)"};
  ASSERT_EQ(NodeLines(form.AsmTree1), planned);

  struct Edit {
    const char* what;
    const char* uid;
    const char* newText;
    Lines tree;
  };
  const Edit edits[] = {
      {"a new file name: every occurrence follows",
       "1002",
       "C:\\M\\A_NEW.SLDPRT",
       {"TOP_Rev1.SLDASM (AB)", "  A_NEW.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)", "    A_NEW.SLDPRT (PB)"}},
      {"the directory only: the tree compares file names",
       "1002",
       "C:\\OTHER\\A_NEW.SLDPRT",
       {"TOP_Rev1.SLDASM (AB)", "  A_NEW.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)", "    A_NEW.SLDPRT (PB)"}},
      {"the letter case only: the tree stays",
       "1002",
       "c:\\other\\a_new.sldprt",
       {"TOP_Rev1.SLDASM (AB)", "  A_NEW.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)", "    A_NEW.SLDPRT (PB)"}},
      {"a drawing: no node carries its name with \"DB\"",
       "1003",
       "C:\\M\\A_NEW.SLDDRW",
       {"TOP_Rev1.SLDASM (AB)", "  A_NEW.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)", "    A_NEW.SLDPRT (PB)"}},
      {"the top document: the root follows",
       "1000",
       "C:\\M\\PUMP.SLDASM",
       {"PUMP.SLDASM (AB)", "  A_NEW.SLDPRT (PB)", "  SUB_Rev1.SLDASM (AB)", "    A_NEW.SLDPRT (PB)"}},
  };
  for (const Edit& edit : edits) {
    EXPECT_TRUE(w.EditRow(edit.uid, edit.newText)) << edit.what << ": the edit is never rejected";
    EXPECT_EQ(form.ListViewSel.Row(form.ListViewSel.FindByTag(edit.uid)).text, edit.newText) << edit.what;
    EXPECT_EQ(NodeLines(form.AsmTree1), edit.tree) << edit.what;
  }
  // Nothing else of the plan changes, and the simulation still holds.
  EXPECT_EQ(w.ctx().ComponentTable.NewPaths.Elements(),
            (Lines{"C:\\M\\TOP_Rev1.SLDASM", "C:\\M\\A_Rev1.SLDPRT", "C:\\M\\SUB_Rev1.SLDASM"}));
  EXPECT_TRUE(form.IsSimulationValid());

  // The next run discards every edit.
  w.Simulate();
  EXPECT_EQ(NodeLines(form.AsmTree1), planned);
  EXPECT_EQ(form.ListViewSel.Row(2).text, "C:\\M\\A_Rev1.SLDPRT");
}

}  // namespace
}  // namespace velmora
