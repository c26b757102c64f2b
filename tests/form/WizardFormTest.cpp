/*
 * Checks how WizardForm behaves as a whole rather than how it is laid out. The tests change
 * controls directly or call the form's own methods, then read the outcome back from the controls,
 * from the form's state queries or from registered callbacks. They cover the simulation state and
 * its invalidation, the progress bar, change notices, the pulses between BeginRun and EndRun,
 * showing and closing, and the independence of several forms. Each test builds its own form, so
 * none depends on another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/WizardForm.h"

namespace velmora {
namespace {

TEST(WizardForm, OpensNeedingASimulationAndInvalidationReturnsToThatState) {
  WizardForm form;
  EXPECT_EQ(form.State(), FormState::SimulationNeeded);
  EXPECT_EQ(WizardForm::Title, "Duplication Wizard");

  // What a successful simulation run leaves behind.
  form.DupAssembly.SetEnabled(true);
  form.DupAssembly.SetBackColour(colours::Green);
  form.testcopy.SetBackColour({0, 255, 255});
  // The three control settings above are enough to make the simulation count as valid; no separate
  // call announces it.
  EXPECT_TRUE(form.IsSimulationValid());

  // Round 0 starts from the valid state and round 1 from the one already invalidated; both must
  // end the same.
  for (int round = 0; round < 2; ++round) {  // from either state
    form.InvalidateSimulation();
    EXPECT_FALSE(form.IsSimulationValid());
    EXPECT_FALSE(form.DupAssembly.Enabled());
    EXPECT_EQ(form.DupAssembly.BackColour(), (Colour{255, 0, 0}));
    EXPECT_EQ(form.testcopy.BackColour(), (Colour{0, 255, 0}));
  }
  int clicks = 0;
  form.DupAssembly.onClick = [&] { ++clicks; };
  // Clicking a disabled button returns false and does not run its handler.
  EXPECT_FALSE(form.DupAssembly.Click());
  EXPECT_EQ(clicks, 0);
}

TEST(WizardForm, ProgressAdvancesOnlyBelowTheMaximum) {
  WizardForm form;
  form.SetProgress(0, "Copying Assembly files ..... ");
  EXPECT_EQ(form.PBar.Value(), 0);
  EXPECT_EQ(form.PBarText.Caption(), "Copying Assembly files ..... ");

  struct Step {
    int advance;
    int shown;
  };
  // Steps to 100 and 150 leave the bar at 99, while the step to 20 moves it back. AdvanceProgress
  // therefore guards only the upper end, and the full bar is left to SetProgress.
  for (const Step& step : std::vector<Step>{{33, 33}, {66, 66}, {99, 99}, {100, 99}, {150, 99}, {20, 20}}) {
    form.AdvanceProgress(step.advance);
    EXPECT_EQ(form.PBar.Value(), step.shown) << "advance to " << step.advance;
  }
  EXPECT_EQ(form.PBarText.Caption(), "Copying Assembly files ..... ");
  form.SetProgress(100, "Simulation completed");
  EXPECT_EQ(form.PBar.Value(), 100);
  EXPECT_EQ(form.PBarText.Caption(), "Simulation completed");
}

TEST(WizardForm, ObserversHearEveryControlAndTheFormItself) {
  WizardForm form;
  std::vector<std::string> heard;
  const int id = form.AddObserver([&](const ControlChange& change) {
    // A change without a control concerns the form itself and is recorded as "form".
    heard.push_back(change.control ? change.control->Name() : std::string("form"));
  });
  form.Show();
  form.InvalidateSimulation();  // DupAssembly's colour and testcopy's
  form.ListViewSel.AddRow(ListRow{"C:\\NEW\\a.SLDPRT", "1", "PB", {}});
  form.KeepComponents.SetValue(true);
  // The change to Suffix after this must stay out of the expected list, which also fixes the order
  // of the notices and their number, one per entry.
  form.RemoveObserver(id);
  form.Suffix.SetValue(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"form", "DupAssembly", "testcopy", "ListViewSel", "KeepComponents"}));
}

// What a window needs to stay live during a run: a turn after each change
// and at each document's progress, where the bar may keep its value, and
// word of the run's start and end; no turn outside a run.
TEST(WizardForm, ARunPulsesAfterItsChangesAndAtEachDocumentsProgress) {
  WizardForm form;
  int pulses = 0;
  form.SetRunPulse([&] { ++pulses; });
  // Whether the form pulsed since the last look.
  int seen = 0;
  // Tells whether the count has grown and remembers it, so the checks do not depend on how many
  // pulses one change causes. Calls that ignore the result discard the pulses of BeginRun and
  // EndRun, which would otherwise satisfy the next check.
  const auto pulsed = [&] {
    const bool more = pulses > seen;
    seen = pulses;
    return more;
  };
  std::vector<Aspect> formChanges;
  form.AddObserver([&](const ControlChange& change) {
    if (change.control == nullptr) formChanges.push_back(change.aspect);
  });
  // Neither a text change nor progress may pulse before BeginRun.
  form.ErrorBox.SetText("before");
  form.AdvanceProgress(5);
  EXPECT_FALSE(pulsed());

  form.DupAssembly.SetEnabled(true);
  form.BeginRun(RunKind::Simulation);
  pulsed();
  EXPECT_FALSE(form.CancelRun.Visible()) << "a simulation cannot be stopped";
  EXPECT_FALSE(form.testcopy.Enabled());
  form.ListViewSel.AddRow(ListRow{"C:\\A_B.SLDASM", "1000", "AB", {}});
  EXPECT_TRUE(pulsed());
  form.AdvanceProgress(1, 3);
  EXPECT_TRUE(pulsed());
  // The second identical call leaves the bar's value unchanged, so this pulse has to come from the
  // progress call itself.
  form.AdvanceProgress(1, 3);
  EXPECT_TRUE(pulsed()) << "the bar keeps its value, the run still pulses";
  form.EndRun();
  pulsed();
  EXPECT_TRUE(form.DupAssembly.Enabled());
  form.AdvanceProgress(50);
  EXPECT_FALSE(pulsed());

  // Without an argument the run is one that can be stopped, so CancelRun shows, unlike in the
  // simulation above.
  form.BeginRun();
  EXPECT_TRUE(form.CancelRun.Visible());
  EXPECT_TRUE(form.CancelRun.Enabled());
  form.EndRun();
  EXPECT_FALSE(form.CancelRun.Visible());
  // Exactly one start and one end per run may arrive without a control; the progress and list
  // changes in between must not appear here.
  EXPECT_EQ(formChanges, (std::vector<Aspect>{Aspect::RunBegun, Aspect::RunEnded, Aspect::RunBegun, Aspect::RunEnded}));
}

TEST(WizardForm, ShowAndClose) {
  WizardForm form;
  EXPECT_FALSE(form.IsShown());
  form.Show();
  EXPECT_TRUE(form.IsShown());
  form.Close();
  EXPECT_FALSE(form.IsShown());
  EXPECT_TRUE(form.IsClosed());
  form.Show();  // a closed dialog stays closed
  EXPECT_FALSE(form.IsShown());
}

TEST(WizardForm, SeveralFormsAreIndependent) {
  WizardForm first;
  WizardForm second;
  first.CopyComplete.SetValue(true);
  second.CopySelected.SetValue(true);
  // The forms choose different options of the same pair. Neither choice may show up in the other
  // form.
  EXPECT_TRUE(first.CopyComplete.Value());
  EXPECT_FALSE(first.CopySelected.Value());
  EXPECT_FALSE(second.CopyComplete.Value());
}

}  // namespace
}  // namespace velmora
