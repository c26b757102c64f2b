/*
 * Runs RunStartup on a local installation and checks its outcome, the context it fills, the form
 * and the messages shown. The selection given to LocalWizard is a comma-separated list of unique
 * IDs whose first piece decides whether the wizard opens. On success the settings are loaded and
 * the form is filled and shown; a refusal or an unreachable CAD application ends with one message
 * and no form. RecordingUi keeps the messages in order, so tests can check that nothing else was
 * shown.
 */
#include "startup/Startup.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "WizardFixture.h"
#include "form/WizardForm.h"
#include "startup/ParameterFile.h"

namespace velmora {
namespace {

using test::LocalWizard;

// Compared character by character, so the missing blank after the comma is part of the text.
constexpr const char* kRefusal = "Please select an assembly,part or drawing";

// A top assembly with one part, and a project record.
constexpr const char* kManifest = R"json({
  "users": ["designer"],
  "projects": ["ONE"],
  "documents": [
    {"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1001, "id": "A-1001", "path": "C:\\P\\A.SLDPRT"},
    {"uid": 3000, "id": "PROJECT X", "kind": "0"}
  ]
})json";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { test::InstallManifest(installation_, kManifest); }

  test::TempDir dir_;
  const std::filesystem::path installation_ = dir_ / "installation";
};

TEST_F(StartupTest, OpensOnTheFirstOfTwoSelectedDocuments) {
  LocalWizard wizard(installation_, "1000,1001");
  ASSERT_EQ(RunStartup(wizard.ctx), StartupOutcome::FormOpened);

  const WizardContext& ctx = wizard.ctx;
  // The whole selection is kept, but only its first entry becomes the top document.
  EXPECT_EQ(ctx.SelectionList, (std::vector<std::string>{"1000", "1001"}));
  EXPECT_EQ(ctx.TopDocumentUid, "1000");
  EXPECT_EQ(ctx.UserName, "designer");
  EXPECT_EQ(ctx.UsersDirectory, wizard.platform.Config().usersDirectory);
  EXPECT_EQ(ctx.physicalNames.fieldId, "ID");
  EXPECT_EQ(ctx.form.AssemblyName.Caption(), "TOP-1000");
  EXPECT_TRUE(ctx.form.IsShown());
  // A form that has just opened holds no simulation result yet.
  EXPECT_FALSE(ctx.form.IsSimulationValid());
  EXPECT_EQ(ctx.Settings, WizardSettings{});  // no parameter file yet
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(wizard.ui.messages.empty()) << wizard.ui.messages.front();
  // The channel is back to reporting failures once the selection is read.
  EXPECT_TRUE(ctx.channel.ShowCommandErrors());
}

TEST_F(StartupTest, EmptyPiecesOfTheSelectionAreKept) {
  LocalWizard wizard(installation_, "1001,,1000,");
  ASSERT_EQ(RunStartup(wizard.ctx), StartupOutcome::FormOpened);
  // The blank piece between the commas and the one after the last comma stay as entries, so
  // positions match the selection as it was sent.
  EXPECT_EQ(wizard.ctx.SelectionList, (std::vector<std::string>{"1001", "", "1000", ""}));
  EXPECT_EQ(wizard.ctx.form.AssemblyName.Caption(), "A-1001");
}

TEST_F(StartupTest, RefusesWithoutADocumentAndShowsOnlyTheRefusal) {
  struct Case {
    const char* selection;
    const char* why;
  };
  // In the second case an assembly follows the project record: the first entry alone decides, and
  // the start does not search for a usable one.
  const Case cases[] = {
      {"3000", "a project record"},
      {"3000,1000", "a project record first"},
      {"", "GetSelection fails: nothing is selected"},
  };
  for (const Case& c : cases) {
    LocalWizard wizard(installation_, c.selection);
    EXPECT_EQ(RunStartup(wizard.ctx), StartupOutcome::Refused) << c.why;
    // Comparing the whole list shows that the failed GetSelection of the last case adds no error
    // message of its own.
    EXPECT_EQ(wizard.ui.messages, std::vector<std::string>{kRefusal}) << c.why;
    EXPECT_FALSE(wizard.ctx.form.IsShown()) << c.why;
  }
}

TEST_F(StartupTest, LoadsTheParameterFileBeforeTheFormIsFilled) {
  // Needs to be written before RunStartup, which reads the file. GLOBALPREFIX=2.9 is read as 2,
  // the prefix mode.
  std::ofstream(installation_ / "users" / "designer" / "AsmWizard.par", std::ios::binary)
      << "FILTER=^AB\r\nFILTER=x=1\r\nGLOBALPREFIX=2.9\r\nFIELDTOREAD=DESCRIPTION\r\n";
  LocalWizard wizard(installation_, "1000");
  ASSERT_EQ(RunStartup(wizard.ctx), StartupOutcome::FormOpened);

  const WizardContext& ctx = wizard.ctx;
  EXPECT_EQ(ParameterFilePath(ctx), "U:\\designer\\AsmWizard.par");
  EXPECT_EQ(ctx.Settings.namingMode, NamingMode::Prefix);
  EXPECT_EQ(ctx.Settings.filterPatterns, (std::vector<std::string>{"^AB", "x=1", ""}));
  // The controls show the loaded values, so filling the form before loading would leave the box
  // and the list with the defaults.
  EXPECT_EQ(ctx.form.FilterEditBox.Text(), "^AB\r\nx=1\r\n");
  EXPECT_EQ(ctx.Settings.fieldsToRead, std::vector<std::string>{"DESCRIPTION"});
  EXPECT_EQ(ctx.form.FieldsToRead.Items(), std::vector<std::string>{"DESCRIPTION"});
}

TEST_F(StartupTest, MissingMainMessageFileIsShownAndTheFormStillOpens) {
  // SetUp has already installed the file, and the wizard has not been built yet, so the start
  // finds it missing.
  std::filesystem::remove(installation_ / "velmora.msg");
  LocalWizard wizard(installation_, "1000");
  ASSERT_EQ(RunStartup(wizard.ctx), StartupOutcome::FormOpened);
  ASSERT_FALSE(wizard.ui.messages.empty());
  EXPECT_EQ(wizard.ui.messages.front(), "Could not open the localization file");
  EXPECT_TRUE(wizard.ctx.form.IsShown());
  // Without names the kind and the ID cannot be fetched: the channel says so.
  EXPECT_EQ(wizard.ctx.form.AssemblyName.Caption(), "");
  // The failed fetch is reported after the missing file, and the start goes on with an empty
  // caption. The blank at the end belongs to the message.
  EXPECT_EQ(wizard.ui.messages.back(), "Error in command: FetchByUid 1000 ");
}

TEST_F(StartupTest, UnreachableCadApplicationEndsTheStartWithAMessage) {
  LocalWizard wizard(installation_, "1000");
  // Stopped after the wizard is built but before the start, so RunStartup itself meets the failure
  // and has to turn it into an outcome.
  wizard.platform.Cad().Stop();
  EXPECT_EQ(RunStartup(wizard.ctx), StartupOutcome::CadUnreachable);
  ASSERT_EQ(wizard.ui.messages.size(), 1u);
  EXPECT_EQ(wizard.ui.messages.front(), "The wizard cannot start: The CAD application is not running");
  EXPECT_FALSE(wizard.ctx.form.IsShown());
}

}  // namespace
}  // namespace velmora
