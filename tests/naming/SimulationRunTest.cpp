/*
 * Drives whole simulation runs through the wizard form and checks what they leave behind: message,
 * colours, progress, result lists, trees and database connections. A test builds a
 * SimulationWizard on a folder made from a JSON manifest, sets form fields or alters files, calls
 * Simulate and then reads the form, the context and the watched database. A run has finished when
 * Simulate returns, so its results can be read at once. Several tests run one wizard repeatedly,
 * because a failed run has to leave the form usable and the rows of an earlier plan must not
 * survive it.
 */
#include "naming/SimulationRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HostCommandRecorder.h"
#include "RunFailureShown.h"
#include "SimulationWizard.h"
#include "form/WizardForm.h"
#include "fs/HostTextFile.h"
#include "structure/ComponentFilter.h"

namespace velmora {
namespace {

using test::NodeLines;
using test::RowLines;
using test::SimulationWizard;
using Lines = std::vector<std::string>;

// Cyan on testcopy and grey message text go with a run that succeeded; a failed one is expected to
// show green and red in the same places.
constexpr Colour kCyan{0, 255, 255};
constexpr Colour kGrey{128, 128, 128};

// TOP holds a part with a drawing; FIVE holds four parts, the third of whose
// new names (P2_Rev1) is taken on disk.
constexpr const char* kManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1001, "id": "A", "path": "C:\\P\\A.SLDPRT"},
    {"uid": 1002, "id": "A-DRW", "path": "C:\\P\\A.SLDDRW", "views": ["C:\\P\\A.SLDPRT"]},
    {"uid": 2000, "id": "FIVE", "path": "C:\\F\\FIVE.SLDASM",
     "components": ["C:\\F\\P1.SLDPRT", "C:\\F\\P2.SLDPRT", "C:\\F\\P3.SLDPRT", "C:\\F\\P4.SLDPRT"]},
    {"uid": 2001, "id": "P1", "path": "C:\\F\\P1.SLDPRT"},
    {"uid": 2002, "id": "P2", "path": "C:\\F\\P2.SLDPRT"},
    {"uid": 2003, "id": "P3", "path": "C:\\F\\P3.SLDPRT"},
    {"uid": 2004, "id": "P4", "path": "C:\\F\\P4.SLDPRT"},
    {"uid": 2005, "id": "TAKEN", "path": "C:\\F\\P2_Rev1.SLDPRT"}
  ]
})json";

// The installation is a plain member, so each test gets one of its own and may overwrite message
// files or source documents without disturbing the other tests.
class SimulationRun : public ::testing::Test {
 protected:
  test::ManifestInstallation installation_{kManifest};
};

// The open count falls only when a connection object is destroyed, so zero here shows that the
// failing run released its connection as well as showing its message.
void ExpectFailureDisplay(SimulationWizard& w, const std::string& message) {
  test::ExpectRunFailureShown(w.ctx(), message);
  EXPECT_EQ(w.database().open, 0) << "the run's connection is closed";
}

TEST_F(SimulationRun, ASuccessfulRunShowsThePlanAndEnablesTheDuplication) {
  SimulationWizard w(installation_.folder(), "1000");
  // The recorder needs the platform of a wizard that exists already, and has to be in place before
  // the run whose commands are checked at the end.
  test::HostCommandRecorder host(w.platform());
  w.Simulate();

  const WizardForm& form = w.form();
  // TOP and A are the two components and A-DRW is the drawing. The text is compared exactly,
  // including its spelling and the blank at its end.
  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation info  :\r\n2 components and 1 drawings will be duplicated ");
  EXPECT_EQ(form.ErrorBox.ForeColour(), kGrey);
  EXPECT_TRUE(form.IsSimulationValid());
  EXPECT_EQ(form.DupAssembly.BackColour(), colours::Green);
  EXPECT_EQ(form.testcopy.BackColour(), kCyan);
  EXPECT_EQ(form.MultiPage2.Value(), 0u) << "the result lists stay in view";
  EXPECT_EQ(form.PBar.Value(), 100);
  EXPECT_EQ(form.PBarText.Caption(), "Simulation completed");
  EXPECT_EQ(w.ui().beeps, 0);
  // The opened count runs on over the wizard's whole life, so only a lower bound is checked; the
  // count of those still open has to be exact.
  EXPECT_GE(w.database().opened, 1);
  EXPECT_EQ(w.database().open, 0);

  // A row reads: new path, tag, icon, then the sub-items old ID, old directory, old file name and
  // unique ID. No suffix is set in this test, so _Rev1 is the one the form starts with.
  EXPECT_EQ(RowLines(form.ListViewSel), (Lines{"C:\\P\\TOP_Rev1.SLDASM | 1000 | AB | TOP | C:\\P\\ | TOP.SLDASM | 1000",
                                               "C:\\P\\A_Rev1.SLDPRT | 1001 | PB | A | C:\\P\\ | A.SLDPRT | 1001",
                                               "C:\\P\\A_Rev1.SLDDRW | 1002 | D | A-DRW | C:\\P\\ | A.SLDDRW | 1002"}));
  EXPECT_EQ(form.ListViewRem.RowCount(), 0u);
  EXPECT_EQ(form.ListViewCld.RowCount(), 0u);
  EXPECT_EQ(NodeLines(form.AsmTree1), (Lines{"TOP_Rev1.SLDASM (AB)", "  A_Rev1.SLDPRT (PB)"}));
  EXPECT_EQ(NodeLines(form.AsmTree), (Lines{"TOP.SLDASM ()", "  A.SLDPRT ()"})) << "the old names stay";
  // A complete copy with nothing filtered asks for no in-context children.
  EXPECT_EQ(host.CommandsStartingWith("GetInContextChildren"), Lines{});
}

// S is used by TOP and by A, one level deeper, and has a drawing; Q, which
// only S uses, is filtered out.
TEST(SimulationRunReuse, AReusedSubAssemblyIsPlannedOnceAndRenamedUnderEveryParent) {
  // S has two parents and P hangs below both A and S, so the tree has nine nodes while the plan
  // has only five rows. TOP names S before A here, yet A is expected first in the trees and the
  // list.
  const test::ManifestInstallation installation(R"json({"documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\R\\TOP.SLDASM", "components": ["C:\\R\\S.SLDASM", "C:\\R\\A.SLDASM"]},
    {"uid": 1001, "id": "A", "path": "C:\\R\\A.SLDASM", "components": ["C:\\R\\S.SLDASM", "C:\\R\\P.SLDPRT"]},
    {"uid": 1002, "id": "S", "path": "C:\\R\\S.SLDASM", "components": ["C:\\R\\Q.SLDPRT", "C:\\R\\P.SLDPRT"]},
    {"uid": 1003, "id": "P", "path": "C:\\R\\P.SLDPRT"},
    {"uid": 1004, "id": "Q", "path": "C:\\R\\Q.SLDPRT"},
    {"uid": 1005, "id": "S-DRW", "path": "C:\\R\\S.SLDDRW", "views": ["C:\\R\\S.SLDASM"]}]})json");
  SimulationWizard w(installation.folder(), "1000");
  // The pattern is anchored at both ends, so it takes out the document whose ID is exactly Q.
  w.form().FilterEditBox.SetText("^Q$");
  w.Simulate();

  const WizardForm& form = w.form();
  ASSERT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
  EXPECT_EQ(RowLines(form.ListViewSel), (Lines{"C:\\R\\TOP_Rev1.SLDASM | 1000 | AB | TOP | C:\\R\\ | TOP.SLDASM | 1000",
                                               "C:\\R\\A_Rev1.SLDASM | 1001 | AB | A | C:\\R\\ | A.SLDASM | 1001",
                                               "C:\\R\\P_Rev1.SLDPRT | 1003 | PB | P | C:\\R\\ | P.SLDPRT | 1003",
                                               "C:\\R\\S_Rev1.SLDASM | 1002 | AB | S | C:\\R\\ | S.SLDASM | 1002",
                                               "C:\\R\\S_Rev1.SLDDRW | 1005 | D | S-DRW | C:\\R\\ | S.SLDDRW | 1005"}));
  // A filtered document gets no new path, so its row starts with the old ID and its icon is P
  // where a copied part has PB.
  EXPECT_EQ(RowLines(form.ListViewRem), Lines{"Q | 1004 | P | C:\\R\\ | Q.SLDPRT"});
  // Q stays in the tree of new names under both places of S, with its old file name, because the
  // copied S still refers to it.
  EXPECT_EQ(NodeLines(form.AsmTree1), (Lines{"TOP_Rev1.SLDASM (AB)", "  A_Rev1.SLDASM (AB)", "    P_Rev1.SLDPRT (PB)",
                                             "    S_Rev1.SLDASM (AB)", "      P_Rev1.SLDPRT (PB)", "      Q.SLDPRT (P)",
                                             "  S_Rev1.SLDASM (AB)", "    P_Rev1.SLDPRT (PB)", "    Q.SLDPRT (P)"}));
  EXPECT_EQ(NodeLines(form.AsmTree),
            (Lines{"TOP.SLDASM ()", "  A.SLDASM ()", "    P.SLDPRT ()", "    S.SLDASM ()", "      P.SLDPRT ()",
                   "      Q.SLDPRT ()", "  S.SLDASM ()", "    P.SLDPRT ()", "    Q.SLDPRT ()"}));
  // Nodes count from 1, and a parent of 0 marks the top. The same index has to mean the same place
  // in both trees; only the tag of the top differs, being empty in AsmTree and 1000 in AsmTree1.
  for (std::size_t i = 1; i <= form.AsmTree1.NodeCount(); ++i) {
    EXPECT_EQ(form.AsmTree1.Node(i).parent, form.AsmTree.Node(i).parent) << i;
    EXPECT_EQ(form.AsmTree1.Node(i).tag, form.AsmTree.Node(i).tag.empty() ? "1000" : form.AsmTree.Node(i).tag) << i;
  }
}

TEST_F(SimulationRun, TableNamesWithTheirSchemaFromTheMessageFilesAreUsed) {
  // The first definition of a key wins: these two lines name the tables.
  const std::filesystem::path mainFile = installation_.folder() / "velmora.msg";
  // The old text has to be read before the stream below opens the file, because opening it for
  // writing empties it.
  const std::string text = fs::ReadHostFile(mainFile);
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the wizard starts and reads it.
  std::ofstream(mainFile, std::ios::binary)
      << "NAME_DOCUMENT_TABLE\t\"main.DOCUMENTS\"\r\nNAME_PARENT_CHILD_TABLE\t\"main.PARENT_CHILD\"\r\n"
      << text;

  SimulationWizard w(installation_.folder(), "1000");
  // This is asserted first because the run below would give the same message with the unqualified
  // names, and so would prove nothing about the qualified ones.
  ASSERT_EQ(w.ctx().physicalNames.documentTable, "main.DOCUMENTS");
  EXPECT_TRUE(w.ui().messages.empty()) << w.ui().messages.front();
  EXPECT_FALSE(w.form().DBFieldList.Items().empty()) << "the columns of the qualified table are offered";
  w.Simulate();
  EXPECT_EQ(w.form().ErrorBox.Text(), "Duplcation info  :\r\n2 components and 1 drawings will be duplicated ");
}

TEST_F(SimulationRun, AFailureAtTheThirdOfFiveComponentsKeepsTheProgressOfTheSecond) {
  SimulationWizard w(installation_.folder(), "2000");
  WizardForm& form = w.form();
  // A first run that succeeds fills the lists ...
  form.SuffixPrefix.SetText("_New");
  // Five rows must be present after this run; otherwise the empty list after the second run would
  // not show that anything was cleared.
  w.Simulate();
  ASSERT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
  ASSERT_EQ(form.ListViewSel.RowCount(), 5u);

  // ... the next one stops at P2, whose new name is taken, and empties them.
  form.SuffixPrefix.SetText("_Rev1");
  w.Simulate();
  // FIVE and P1 are named before P2 fails, which is why NewPaths ends with two entries and the bar
  // stays where the second component left it.
  ExpectFailureDisplay(w, "C:\\F\\P2_Rev1.SLDPRT already exists ");
  // The count covers both runs, so the successful one made no sound.
  EXPECT_EQ(w.ui().beeps, 1);
  EXPECT_EQ(form.ListViewSel.RowCount(), 0u);
  EXPECT_EQ(form.ListViewRem.RowCount(), 0u);
  EXPECT_EQ(form.PBar.Value(), 20);
  EXPECT_EQ(form.PBarText.Caption(), "Copying Assembly files ..... ");
  EXPECT_EQ(w.ctx().ComponentTable.NewPaths.size(), 2u) << "the components before the failing one";
}

// A new ID that a document of the database carries fails the run, though
// no file has the copy's name; the IDs compare as the database compares
// them (exactly, here), whether they are looked up one by one or at once.
TEST(SimulationRunIds, ANewIdTakenInTheDatabaseFailsTheRunInItsOwnCaseOnly) {
  test::ManifestInstallation installation(R"json({
    "documents": [
      {"uid": 2000, "id": "FIVE", "path": "C:\\F\\FIVE.SLDASM",
       "components": ["C:\\F\\P1.SLDPRT", "C:\\F\\Gr\u00f6\u00dfe 5 \u20ac.SLDPRT", "C:\\F\\P3.SLDPRT"]},
      {"uid": 2001, "id": "P1", "path": "C:\\F\\P1.SLDPRT"},
      {"uid": 2002, "id": "Gr\u00f6\u00dfe 5 \u20ac", "path": "C:\\F\\Gr\u00f6\u00dfe 5 \u20ac.SLDPRT"},
      {"uid": 2003, "id": "P3", "path": "C:\\F\\P3.SLDPRT"},
      {"uid": 2004, "id": "Gr\u00f6\u00dfe 5 \u20ac_NEW", "path": "C:\\OTHER\\ELSEWHERE.SLDPRT"}
    ]
  })json");
  SimulationWizard w(installation.folder(), "2000");
  WizardForm& form = w.form();
  form.SuffixPrefix.SetText("_NEW");
  w.Simulate();
  ExpectFailureDisplay(w, "The ID  Gr\u00f6\u00dfe 5 \u20ac_NEW  already exists in the database ");
  // Only the case of the suffix changes, and an ID ending in _new is not the one ending in _NEW,
  // so the plan goes through.
  form.SuffixPrefix.SetText("_new");
  w.Simulate();
  EXPECT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
}

// A source that is there but is no document fails the plan, naming the file,
// whether it is the top document, a component or a drawing, and whatever
// broke it; the same run plans again once the file is whole.
TEST_F(SimulationRun, ADamagedSourceFileFailsTheRunNamingIt) {
  SimulationWizard w(installation_.folder(), "1000");
  // Lambdas without captures convert to plain function pointers. Each takes its bytes by value, so
  // every damage starts from the whole file and none builds on the one before.
  const auto damages = std::vector<std::pair<const char*, std::string (*)(std::string)>>{
      {"garbage", [](std::string) { return std::string("garbage"); }},
      {"bad signature", [](std::string bytes) { return bytes.replace(0, 1, "X"); }},
      {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() - 3); }},
      {"bad checksum",
       [](std::string bytes) {
         // Flipping one bit of the last byte leaves the length and the signature as they were, so
         // neither of those can give the damage away.
         bytes.back() ^= 0x20;
         return bytes;
       }},
  };
  for (const char* path : {"C:\\P\\TOP.SLDASM", "C:\\P\\A.SLDPRT", "C:\\P\\A.SLDDRW"}) {
    const std::filesystem::path host = *w.platform().Drives().ToHost(path);
    const std::string whole = fs::ReadHostFile(host);
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(path) + ": " + what);
      std::ofstream(host, std::ios::binary | std::ios::trunc) << damage(whole);
      w.Simulate();
      ExpectFailureDisplay(w, "The file :  " + std::string(path) + "  is not a document of the CAD application ");
    }
    // The file is made whole before the next path is tried; otherwise a later run could stop at
    // this one and name the wrong document.
    std::ofstream(host, std::ios::binary | std::ios::trunc) << whole;
  }
  w.Simulate();
  EXPECT_TRUE(w.form().IsSimulationValid()) << w.form().ErrorBox.Text();
}

TEST_F(SimulationRun, EmptyReplacementTextsStopBeforeAnythingIsRead) {
  SimulationWizard w(installation_.folder(), "1000");
  WizardForm& form = w.form();
  form.replace.Click();
  // The count is taken after the wizard has started, so that only connections opened by Simulate
  // would change it.
  const int opened = w.database().opened;
  w.Simulate();

  EXPECT_EQ(form.ErrorBox.Text(), "Duplcation error  :\r\nPlease set the replacement string values");
  EXPECT_EQ(form.ErrorBox.ForeColour(), colours::Red);
  EXPECT_FALSE(form.IsSimulationValid());
  EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
  EXPECT_EQ(form.MultiPage1.Value(), 2u) << "the name options, where the texts are entered";
  EXPECT_EQ(form.MultiPage2.Value(), 1u);
  EXPECT_EQ(w.database().opened, opened) << "no connection is opened";
  EXPECT_EQ(form.AsmTree.NodeCount(), 0u) << "the structure is not read";
}

TEST_F(SimulationRun, NothingLeftToCopyWhenTheTopIsOutOfTheSelectionAndTheRestFiltered) {
  // Two separate steps empty the plan: 1000 is taken out of the selection, and the filter then
  // removes 1001, the only document left.
  SimulationWizard w(installation_.folder(), "1000,1001");
  WizardForm& form = w.form();
  form.CopySelected.Click();
  RemoveFromSelection(w.ctx(), "1000");
  form.FilterEditBox.SetText("^A$");
  w.Simulate();

  ExpectFailureDisplay(w, "No documents copied because filtered or empty selection");
  EXPECT_EQ(form.PBar.Value(), 0);
  EXPECT_EQ(form.PBarText.Caption(), "Simulation terminated");
  // The top is missing here because it left through the selection and not through the filter.
  EXPECT_EQ(w.ctx().ComponentTable.FilteredUids.Elements(), Lines{"1001"});
  EXPECT_EQ(form.ListViewRem.RowCount(), 0u) << "the lists are filled only after the naming";
}

}  // namespace
}  // namespace velmora
