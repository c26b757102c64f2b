/*
 * Drives a started wizard form as a user would, by clicks and typed text, and checks what reaches
 * the settings, which controls show, and whether a simulation marked valid still counts as valid.
 * The order matters throughout: set up the form, mark the simulation valid, then act, so that a
 * lost validity can only come from the action under test. Most option cases sit in one table run
 * by one loop, while the directory chooser, saving, button report order and exit have tests of
 * their own. The recording UI supplies the chooser's answers and collects the messages shown.
 */
#include "startup/OptionHandlers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "form/WizardForm.h"
#include "startup/ParameterFormat.h"

namespace velmora {
namespace {

using test::LocalWizard;
using test::ManifestInstallation;

// The uid matches the selection "1000" that the wizards here are started with, and "ONE" is the
// text the Register row later expects in ProjectBox. The doubled backslashes are JSON escapes, so
// the path reads C:\P\TOP.SLDASM.
constexpr const char* kManifest = R"json({
  "projects": ["ONE"],
  "documents": [{"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM"}]
})json";

constexpr const char* kChooserTitle = "Select root directory for the new assembly";

class OptionHandlersTest : public ::testing::Test {
 protected:
  // A started wizard on the default settings.
  std::unique_ptr<LocalWizard> StartWizard(GroupReportOrder order = GroupReportOrder::SelectedFirst) {
    // Kept on the heap because the constructor gives the platform a lambda that holds the wizard's
    // own address: the object must not move, so only the pointer is handed back.
    auto wizard = std::make_unique<LocalWizard>(installation_.folder(), "1000");
    // Set before Start, so that the form already reports in this order while it opens.
    wizard->ctx.form.SetGroupReportOrder(order);
    // An ASSERT needs a function that returns void, so a failed start is only recorded here and
    // the caller still gets the wizard.
    EXPECT_EQ(wizard->Start(), StartupOutcome::FormOpened);
    return wizard;
  }
  // What a successful simulation leaves: Duplicate Document enabled.
  static void MarkSimulated(WizardForm& form) { form.DupAssembly.SetEnabled(true); }

  // A new installation for each test, shared by the wizards one test starts. As a member it
  // outlives them, since they are locals of the test body.
  ManifestInstallation installation_{kManifest};
};

// A user action on the started form, what it must leave in the settings and
// the controls, and whether it sends the dialog back to simulation needed.
struct HandlerCase {
  const char* what;
  // May itself invalidate, as the NewDir click does, without affecting the expected result.
  std::function<void(WizardForm&)> before;  // runs before the simulation is marked valid
  std::function<void(WizardForm&)> act;
  std::function<void(const WizardContext&)> check;
  // Compared, negated, with IsSimulationValid. When true, the button colours are checked as well.
  bool invalidates;
};

// Fills the before step of rows that need no setup: calling an empty std::function would throw.
void Nothing(WizardForm&) {}

TEST_F(OptionHandlersTest, EachOptionSetsItsSettingShowsItsControlsAndInvalidatesAsItMust) {
  const HandlerCase cases[] = {
      {"CopySelected selected", Nothing, [](WizardForm& f) { f.CopySelected.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.copyScope, CopyScope::SelectedComponents); }, true},
      {"CopyComplete selected again", [](WizardForm& f) { f.CopySelected.Click(); },
       [](WizardForm& f) { f.CopyComplete.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.copyScope, CopyScope::CompleteStructure); }, true},
      {"KeepComponents clicked", Nothing, [](WizardForm& f) { f.KeepComponents.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.filterMatch, FilterMatch::KeepMatching); }, true},
      {"RemoveComponents clicked while selected", Nothing, [](WizardForm& f) { f.RemoveComponents.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.filterMatch, FilterMatch::RemoveMatching); }, true},
      {"Prefix selected", Nothing, [](WizardForm& f) { f.Prefix.Click(); },
       [](const WizardContext& c) {
         EXPECT_EQ(c.Settings.namingMode, NamingMode::Prefix);
         EXPECT_FALSE(c.form.ReplaceText.Visible());
       },
       true},
      {"replace selected", Nothing, [](WizardForm& f) { f.replace.Click(); },
       [](const WizardContext& c) {
         EXPECT_EQ(c.Settings.namingMode, NamingMode::Replace);
         // These three controls go with replace mode. The Suffix row below selects replace first,
         // so that it can see them disappear.
         EXPECT_TRUE(c.form.ReplaceText.Visible());
         EXPECT_TRUE(c.form.ReplaceWithText.Visible());
         EXPECT_TRUE(c.form.WithLabel.Visible());
       },
       true},
      {"Suffix selected after replace", [](WizardForm& f) { f.replace.Click(); },
       [](WizardForm& f) { f.Suffix.Click(); },
       [](const WizardContext& c) {
         EXPECT_EQ(c.Settings.namingMode, NamingMode::Suffix);
         EXPECT_FALSE(c.form.ReplaceText.Visible());
         EXPECT_FALSE(c.form.ReplaceWithText.Visible());
         EXPECT_FALSE(c.form.WithLabel.Visible());
       },
       true},
      {"SuffixPrefix emptied", Nothing, [](WizardForm& f) { f.SuffixPrefix.SetText(""); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.affixText, ""); }, false},
      {"ReplaceText typed, then emptied", [](WizardForm& f) { f.replace.Click(); },
       [](WizardForm& f) {
         // Only the first text is kept: emptying the box leaves "OLD" in the settings, whereas an
         // emptied SuffixPrefix does store "".
         f.ReplaceText.SetText("OLD");
         f.ReplaceText.SetText("");
       },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.replaceText, "OLD"); }, false},
      {"ReplaceWithText typed, then emptied", [](WizardForm& f) { f.replace.Click(); },
       [](WizardForm& f) {
         f.ReplaceWithText.SetText("NEW");
         f.ReplaceWithText.SetText("");
       },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.replaceWithText, "NEW"); }, false},
      {"NewDir selected: OriginalDir's change invalidates", Nothing, [](WizardForm& f) { f.NewDir.Click(); },
       [](const WizardContext& c) {
         // The simulation is lost through the other button of the pair, OriginalDir, which changes
         // when NewDir is selected.
         EXPECT_EQ(c.Settings.targetDirectories, TargetDirectories::NewRoot);
         EXPECT_TRUE(c.form.NewDirectory.Visible());
         EXPECT_TRUE(c.form.SetDir.Visible());
         EXPECT_TRUE(c.form.Flat_Structure.Visible());
       },
       true},
      {"OriginalDir selected after NewDir", [](WizardForm& f) { f.NewDir.Click(); },
       [](WizardForm& f) { f.OriginalDir.Click(); },
       [](const WizardContext& c) {
         EXPECT_EQ(c.Settings.targetDirectories, TargetDirectories::Original);
         EXPECT_FALSE(c.form.NewDirectory.Visible());
         EXPECT_FALSE(c.form.SetDir.Visible());
         EXPECT_FALSE(c.form.Flat_Structure.Visible());
       },
       true},
      {"NewDirectory typed without a closing backslash", [](WizardForm& f) { f.NewDir.Click(); },
       [](WizardForm& f) { f.NewDirectory.SetText("C:\\NEW"); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.newRootDirectory, "C:\\NEW\\"); }, true},
      {"NewDirectory typed with its backslash", [](WizardForm& f) { f.NewDir.Click(); },
       [](WizardForm& f) { f.NewDirectory.SetText("C:\\NEW\\"); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.newRootDirectory, "C:\\NEW\\"); }, true},
      {"NewDirectory emptied",
       [](WizardForm& f) {
         // Filled first, so that a leftover root would show. "C:\NEW" is stored as "C:\NEW\", but
         // the emptied box must give "" and not a lone backslash.
         f.NewDir.Click();
         f.NewDirectory.SetText("C:\\NEW");
       },
       [](WizardForm& f) { f.NewDirectory.SetText(""); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.newRootDirectory, ""); }, true},
      {"Flat_Structure ticked", [](WizardForm& f) { f.NewDir.Click(); },
       [](WizardForm& f) { f.Flat_Structure.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.keepDirectoryLevels, true); }, false},
      {"OpenAsm cleared", Nothing, [](WizardForm& f) { f.OpenAsm.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.openAfterDuplication, false); }, false},
      {"UseCheckedOut ticked", Nothing, [](WizardForm& f) { f.UseCheckedOut.Click(); },
       [](const WizardContext& c) { EXPECT_EQ(c.Settings.useLocalCheckedOut, true); }, true},
      {"Register ticked", Nothing, [](WizardForm& f) { f.Register.Click(); },
       [](const WizardContext& c) {
         EXPECT_TRUE(c.form.ProjectBox.Enabled());
         EXPECT_TRUE(c.form.SelProject.Visible());
       },
       false},
      {"Register cleared again", [](WizardForm& f) { f.Register.Click(); }, [](WizardForm& f) { f.Register.Click(); },
       [](const WizardContext& c) {
         EXPECT_FALSE(c.form.ProjectBox.Enabled());
         EXPECT_FALSE(c.form.SelProject.Visible());
         // Clearing Register disables the box but does not empty it: the project stays in its
         // text.
         EXPECT_EQ(c.form.ProjectBox.Text(), "ONE");
       },
       false},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh wizard for each row keeps settings and visible controls of one row out of the next.
    const auto wizard = StartWizard();
    WizardForm& form = wizard->ctx.form;
    c.before(form);
    MarkSimulated(form);
    c.act(form);
    c.check(wizard->ctx);
    EXPECT_EQ(form.IsSimulationValid(), !c.invalidates);
    if (c.invalidates) {
      // Colours are checked only after an invalidation, so the other rows say nothing about them.
      EXPECT_EQ(form.DupAssembly.BackColour(), colours::Red);
      EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
    }
  }
}

// Selecting one button also deselects its partner, and either may report first. The setting must
// follow the selected button, so a deselection reported last must not overwrite it.
TEST_F(OptionHandlersTest, CopyModeEndsAsTheSelectedButtonInEitherReportOrder) {
  for (const GroupReportOrder order : {GroupReportOrder::SelectedFirst, GroupReportOrder::DeselectedFirst}) {
    SCOPED_TRACE(order == GroupReportOrder::SelectedFirst ? "selected first" : "deselected first");
    const auto wizard = StartWizard(order);
    WizardForm& form = wizard->ctx.form;
    // The second round starts from a CopyComplete that was clicked rather than from the state the
    // form opened in.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(form.CopySelected.Click());
      EXPECT_EQ(wizard->ctx.Settings.copyScope, CopyScope::SelectedComponents);
      ASSERT_TRUE(form.CopyComplete.Click());
      EXPECT_EQ(wizard->ctx.Settings.copyScope, CopyScope::CompleteStructure);
    }
  }
}

TEST_F(OptionHandlersTest, SetDirectoryTakesTheChosenDirectoryWithABackslashAppended) {
  struct Case {
    const char* chosen;
    const char* root;
  };
  // A drive root comes back with its backslash and gets a second one.
  for (const Case& c : {Case{"C:\\NEW", "C:\\NEW\\"}, Case{"C:\\", "C:\\\\"}}) {
    SCOPED_TRACE(c.chosen);
    const auto wizard = StartWizard();
    WizardForm& form = wizard->ctx.form;
    // Clicked before the simulation is marked valid, because this click invalidates too and would
    // hide whether SetDir does.
    form.NewDir.Click();
    MarkSimulated(form);
    wizard->ui.chooserAnswers = {c.chosen};
    ASSERT_TRUE(form.SetDir.Click());

    // Must hold before the first call is indexed below.
    ASSERT_EQ(wizard->ui.chooserCalls.size(), 1u);
    EXPECT_EQ(wizard->ui.chooserCalls[0].start, "c:\\");
    EXPECT_EQ(wizard->ui.chooserCalls[0].title, kChooserTitle);
    EXPECT_EQ(wizard->ctx.Settings.newRootDirectory, c.root);
    // The box shows the same text as the setting. Putting it there adds no further backslash, just
    // as typing "C:\NEW\" adds none.
    EXPECT_EQ(form.NewDirectory.Text(), c.root);
    EXPECT_EQ(wizard->ctx.Settings.targetDirectories, TargetDirectories::NewRoot);
    EXPECT_FALSE(form.IsSimulationValid());
  }
}

TEST_F(OptionHandlersTest, CancellingTheChooserSendsTheCopiesBackWhileTheControlsKeepTheirLook) {
  const auto wizard = StartWizard();
  WizardForm& form = wizard->ctx.form;
  form.NewDir.Click();
  // One answer for each click on SetDir: the first chooses a directory, the empty one stands for
  // cancelling.
  wizard->ui.chooserAnswers = {"C:\\NEW", ""};
  ASSERT_TRUE(form.SetDir.Click());
  // Marked between the two clicks, since choosing a directory invalidates and only the cancelling
  // is under test.
  MarkSimulated(form);
  ASSERT_TRUE(form.SetDir.Click());

  EXPECT_EQ(wizard->ctx.Settings.newRootDirectory, "");
  // From here settings and controls differ: the settings say original directories and no root,
  // while NewDir stays selected and the box keeps "C:\NEW\". Code that needs the target has to
  // read the settings, not the buttons.
  EXPECT_EQ(wizard->ctx.Settings.targetDirectories, TargetDirectories::Original);
  EXPECT_TRUE(form.NewDir.Value());
  EXPECT_FALSE(form.OriginalDir.Value());
  EXPECT_TRUE(form.NewDirectory.Visible());
  EXPECT_EQ(form.NewDirectory.Text(), "C:\\NEW\\");
  EXPECT_TRUE(form.IsSimulationValid());
}

TEST_F(OptionHandlersTest, SaveParametersWritesTheSettingsInMemory) {
  const auto wizard = StartWizard();
  WizardForm& form = wizard->ctx.form;
  form.Prefix.Click();
  form.SuffixPrefix.SetText("P_");
  ASSERT_TRUE(form.SaveParameters.Click());

  // The streamed front() is evaluated only when the check fails, and then there is a message to
  // show.
  EXPECT_TRUE(wizard->ui.messages.empty()) << wizard->ui.messages.front();
  WizardSettings saved;
  // Reads the stored file back into settings of its own, so that the comparison covers the writing
  // and the reading together.
  ReadParameterLines(wizard->platform.Files().ReadTextLines(wizard->ParameterFile()), saved);
  EXPECT_EQ(saved, wizard->ctx.Settings);
  // Equality alone would also hold if neither action had reached the settings, so the two changed
  // values are checked by themselves.
  EXPECT_EQ(saved.namingMode, NamingMode::Prefix);
  EXPECT_EQ(saved.affixText, "P_");
}

TEST(OptionHandlersSave, AFailedSaveIsShownAndTheDialogStaysUsable) {
  // No folder for the user: the parameters cannot be saved.
  ManifestInstallation installation(R"json({
    "users": [],
    "documents": [{"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM"}]
  })json");
  LocalWizard wizard(installation.folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  WizardForm& form = wizard.ctx.form;
  form.SuffixPrefix.SetText("_B");
  ASSERT_TRUE(form.SaveParameters.Click());

  ASSERT_EQ(wizard.ui.messages.size(), 1u);
  // The folder name follows usersDirectory directly, so that path has to end in its own separator.
  EXPECT_EQ(wizard.ui.messages[0], "The parameters were not saved: the user folder " +
                                       wizard.platform.Config().usersDirectory + "designer does not exist");
  EXPECT_TRUE(form.IsShown());
  // The failed save leaves the typed value in memory, and the Prefix click below shows that the
  // handlers still run.
  EXPECT_EQ(wizard.ctx.Settings.affixText, "_B");
  EXPECT_TRUE(form.Prefix.Click());
  EXPECT_EQ(wizard.ctx.Settings.namingMode, NamingMode::Prefix);
}

TEST_F(OptionHandlersTest, ExitReleasesTheCadApplicationAndClosesTheDialog) {
  const auto wizard = StartWizard();
  // Without an application held at this point, the null check after the exit would prove nothing.
  ASSERT_NE(wizard->ctx.CadApplication, nullptr);
  ASSERT_TRUE(wizard->ctx.form.ExitForm.Click());
  EXPECT_EQ(wizard->ctx.CadApplication, nullptr);
  EXPECT_TRUE(wizard->ctx.form.IsClosed());
  EXPECT_FALSE(wizard->ctx.form.IsShown());
}

}  // namespace
}  // namespace velmora
