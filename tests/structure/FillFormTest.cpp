/*
 * Checks how the form is filled when the wizard starts: which options are selected, which controls
 * are visible, what the lists offer and what happens when the database cannot be opened. A typical
 * test writes a parameter file, starts a wizard of its own on the shared installation, and
 * compares both the controls and the settings with what was loaded. The settings matter as much as
 * the controls, because changing a control can write back to them, and filling the form must not
 * alter a loaded value. Anything that influences the fill, such as the file, the report order or a
 * replaced database, has to be in place before Start.
 */
#include "structure/FillForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "form/WizardForm.h"
#include "pdm/Database.h"
#include "startup/ParameterFormat.h"
#include "structure/FieldListHandlers.h"
#include "structure/FilterText.h"

namespace velmora {
namespace {

using Items = std::vector<std::string>;
using test::LocalWizard;
using test::ManifestInstallation;

// Two project records named ALPHA (a project and a record of kind "0"), an
// added column, and a top assembly with one part.
constexpr const char* kManifest = R"json({
  "projects": ["ZED", "ALPHA"],
  "current_project": "ZED",
  "added_columns": ["ADDED_FIELD"],
  "documents": [
    {"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM", "components": ["C:\\P\\A.SLDPRT"]},
    {"uid": 1001, "id": "A-1001", "path": "C:\\P\\A.SLDPRT"},
    {"uid": 3000, "id": "ALPHA", "kind": "0"}
  ]
})json";

// Every setting away from its default, as a parameter file gives it.
const std::vector<std::string> kNonDefaultFile = {
    "FILTER=^AB",
    "FILTERMATCH=2",
    "GLOBALPREFIX=3",
    "GLOBALPREFIXTEXT=_X",
    "GLOBALREPLACETEXT=OLD",
    "GLOBALREPLACEWITHTEXT=NEW",
    "GLOBALUSEDBFILTER=1",
    "GLOBALUSEDBFILTERFIELD=MATERIAL",
    "GLOBALUSEDBFILTERFIELDVALUE=Steel",
    "GLOBALCOPYCOMPLETE=1",
    "GLOBALOPENASSEMBLY=0",
    "GLOBALFLATSTRUCTURE=1",
    "GLOBALUSELOCALCHECKEDOUT=1",
    "CREATEINNEWDIRECTORY=2",
    "STARTDIRROOT=C:\\NEW\\",
    "FIELDTOREAD=DESCRIPTION",
};

// Builds the expected settings from the same lines the wizard is given. ReadParameterLines fills
// the settings passed to it but hands the filter text back separately, so the text is split into
// patterns here. A comparison with this result shows that opening the form changed nothing; it
// does not test the parser itself.
WizardSettings SettingsOf(const std::vector<std::string>& lines) {
  WizardSettings settings;
  settings.filterPatterns = SplitFilterText(ReadParameterLines(lines, settings).filterText);
  return settings;
}

class FillFormTest : public ::testing::Test {
 protected:
  ManifestInstallation installation_{kManifest};
};

TEST_F(FillFormTest, ShowsEverySettingAndKeepsItsLoadedValueInBothGroupOrders) {
  // The two orders are tried because the fill changes option groups, and the settings must come
  // out the same whichever button of a group reports first. The order is set before Start so that
  // the fill already runs under it.
  for (const GroupReportOrder order : {GroupReportOrder::SelectedFirst, GroupReportOrder::DeselectedFirst}) {
    SCOPED_TRACE(order == GroupReportOrder::SelectedFirst ? "selected first" : "deselected first");
    LocalWizard wizard(installation_.folder(), "1000");
    wizard.WriteParameterFile(kNonDefaultFile);
    wizard.ctx.form.SetGroupReportOrder(order);
    ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
    const WizardForm& form = wizard.ctx.form;

    EXPECT_EQ(wizard.ctx.Settings, SettingsOf(kNonDefaultFile));
    // The numbers in the file choose an option, they are not on/off flags: GLOBALCOPYCOMPLETE=1
    // selects CopySelected and leaves CopyComplete off. In the same way GLOBALPREFIX=3 selects
    // replace and CREATEINNEWDIRECTORY=2 selects NewDir.
    EXPECT_TRUE(form.CopySelected.Value());
    EXPECT_FALSE(form.CopyComplete.Value());
    EXPECT_FALSE(form.OpenAsm.Value());
    EXPECT_TRUE(form.NewDir.Value());
    EXPECT_EQ(form.NewDirectory.Text(), "C:\\NEW\\");
    EXPECT_TRUE(form.Flat_Structure.Value());
    EXPECT_TRUE(form.UseCheckedOut.Visible());
    EXPECT_TRUE(form.UseCheckedOut.Value());
    EXPECT_TRUE(form.replace.Value());
    EXPECT_EQ(form.ReplaceText.Text(), "OLD");
    EXPECT_EQ(form.ReplaceWithText.Text(), "NEW");
    EXPECT_TRUE(form.WithLabel.Visible());
    EXPECT_TRUE(form.KeepComponents.Value());
    EXPECT_FALSE(form.RemoveComponents.Value());
    // The suffix or prefix text is shown even though replace is the selected mode.
    EXPECT_EQ(form.SuffixPrefix.Text(), "_X");
    EXPECT_TRUE(form.DBFilterCkeckBox.Value());
    EXPECT_TRUE(form.DBFilterList.Visible());
    EXPECT_EQ(form.DBFilterField.Text(), "MATERIAL");
    EXPECT_EQ(form.DBFilterFieldValue.Text(), "Steel");
    EXPECT_EQ(form.FieldsToRead.Items(), Items{"DESCRIPTION"});
    EXPECT_TRUE(wizard.ui.messages.empty()) << wizard.ui.messages.front();
  }
}

TEST_F(FillFormTest, DefaultsOpenOnTheFirstPagesInTheSimulationNeededState) {
  LocalWizard wizard(installation_.folder(), "1000");
  // Pages moved and a valid simulation, as a fill must not leave them.
  wizard.ctx.form.MultiPage1.SetValue(3);
  wizard.ctx.form.MultiPage2.SetValue(1);
  wizard.ctx.form.DupAssembly.SetEnabled(true);
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  const WizardForm& form = wizard.ctx.form;

  // No parameter file was written, so the settings must equal a default-constructed object even
  // after the fill has set all these controls.
  EXPECT_EQ(wizard.ctx.Settings, WizardSettings{});
  EXPECT_TRUE(form.CopyComplete.Value());
  EXPECT_TRUE(form.OpenAsm.Value());
  EXPECT_TRUE(form.OriginalDir.Value());
  EXPECT_TRUE(form.Suffix.Value());
  EXPECT_TRUE(form.RemoveComponents.Value());
  EXPECT_FALSE(form.DBFilterCkeckBox.Value());
  // Pointers to the common base let controls of different types share one loop, and the name in
  // the message tells which one failed.
  for (const Control* hidden :
       std::vector<const Control*>{&form.DBFilterList, &form.DBFilterField, &form.DBFilterFieldValue, &form.ReplaceText,
                                   &form.ReplaceWithText, &form.WithLabel, &form.SelProject}) {
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();
  }
  EXPECT_FALSE(form.ProjectBox.Enabled());

  EXPECT_EQ(form.MultiPage1.Value(), 0u);
  EXPECT_EQ(form.MultiPage2.Value(), 0u);
  EXPECT_EQ(form.ListViewSel.Columns(), (Items{"NEW FILE_NAME", "ID", "FILE_DIRECTORY", "FILE_NAME", "DOCUMENT_UID"}));
  EXPECT_EQ(form.ListViewRem.Columns(), (Items{"ID", "FILE_DIRECTORY", "FILE_NAME"}));
  EXPECT_EQ(form.ListViewCld.Columns(), (Items{"ID", "FILE_DIRECTORY", "FILE_NAME"}));
  for (const std::string& imageList : {form.ListViewSel.ImageListName(), form.ListViewRem.ImageListName(),
                                       form.ListViewCld.ImageListName(), form.AsmTree1.ImageListName()}) {
    EXPECT_EQ(imageList, "ImageList");
  }
  // AsmTree is the one tree without an image list; its nodes carry no images, unlike those of
  // AsmTree1.
  EXPECT_EQ(form.AsmTree.ImageListName(), "");

  EXPECT_FALSE(form.IsSimulationValid());
  // The colours belong to the simulation-needed state: red on the disabled duplicate button, green
  // on the button for the next step.
  EXPECT_EQ(form.DupAssembly.BackColour(), colours::Red);
  EXPECT_EQ(form.testcopy.BackColour(), colours::Green);
}

TEST_F(FillFormTest, ReplacementTextsAreShownOnlyInReplaceMode) {
  struct Case {
    int mode;
    // A pointer to member names the button expected for the mode, so that it can be applied to the
    // form of the fresh wizard made in each pass.
    const OptionButton WizardForm::*selected;
  };
  for (const Case& c : {Case{1, &WizardForm::Suffix}, Case{2, &WizardForm::Prefix}, Case{3, &WizardForm::replace}}) {
    SCOPED_TRACE(c.mode);
    LocalWizard wizard(installation_.folder(), "1000");
    const std::vector<std::string> file = {"GLOBALPREFIX=" + std::to_string(c.mode), "GLOBALREPLACETEXT=OLD",
                                           "GLOBALREPLACEWITHTEXT=NEW"};
    wizard.WriteParameterFile(file);
    ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
    const WizardForm& form = wizard.ctx.form;

    // The parentheses are needed because a member call binds more tightly than the
    // pointer-to-member operator.
    EXPECT_TRUE((form.*c.selected).Value());
    // Each button counts as 0 or 1, so a sum of 1 proves that the other two are off. For mode 2
    // this is 0 + 1 + 0.
    const int selectedCount = form.Suffix.Value() + form.Prefix.Value() + form.replace.Value();
    EXPECT_EQ(selectedCount, 1);
    const bool shown = c.mode == 3;
    EXPECT_EQ(form.ReplaceText.Text(), shown ? "OLD" : "");
    EXPECT_EQ(form.ReplaceWithText.Text(), shown ? "NEW" : "");
    EXPECT_EQ(form.ReplaceText.Visible(), shown);
    // In modes 1 and 2 the boxes are empty, yet OLD and NEW must remain in the settings. Writing
    // the empty boxes back would lose the loaded texts.
    EXPECT_EQ(wizard.ctx.Settings, SettingsOf(file));
  }
}

TEST_F(FillFormTest, NewDirectoryControlsAreShownOnlyForANewDirectory) {
  for (const int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    LocalWizard wizard(installation_.folder(), "1000");
    const std::vector<std::string> file = {"CREATEINNEWDIRECTORY=" + std::to_string(mode), "STARTDIRROOT=C:\\NEW\\"};
    wizard.WriteParameterFile(file);
    ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
    const WizardForm& form = wizard.ctx.form;

    const bool newDirectory = mode == 2;
    EXPECT_EQ(form.NewDir.Value(), newDirectory);
    EXPECT_EQ(form.OriginalDir.Value(), !newDirectory);
    EXPECT_EQ(form.NewDirectory.Visible(), newDirectory);
    EXPECT_EQ(form.SetDir.Visible(), newDirectory);
    EXPECT_EQ(form.Flat_Structure.Visible(), newDirectory);
    // With mode 1 the box stays empty although the file gives a root; the comparison below shows
    // that the root is still held in the settings.
    EXPECT_EQ(form.NewDirectory.Text(), newDirectory ? "C:\\NEW\\" : "");
    EXPECT_EQ(wizard.ctx.Settings, SettingsOf(file));
  }
}

TEST_F(FillFormTest, ValuesOutsideTheOptionsAndARootWithoutBackslashAreKeptAndSavedAsLoaded) {
  // The first file holds numbers that match no option, such as 3 where the directory modes are 1
  // and 2. The second uses the valid mode 2, in which the root is also shown in its box, so that a
  // root without a trailing backslash is tried on that path too.
  const std::vector<std::vector<std::string>> files = {
      {"CREATEINNEWDIRECTORY=3", "STARTDIRROOT=C:\\NEW", "GLOBALCOPYCOMPLETE=3", "GLOBALPREFIX=4", "FILTERMATCH=3",
       "GLOBALOPENASSEMBLY=2", "GLOBALUSEDBFILTER=2", "GLOBALUSELOCALCHECKEDOUT=2"},
      {"CREATEINNEWDIRECTORY=2", "STARTDIRROOT=C:\\NEW", "GLOBALFLATSTRUCTURE=2"},
  };
  for (const std::vector<std::string>& file : files) {
    SCOPED_TRACE(file.front());
    LocalWizard wizard(installation_.folder(), "1000");
    wizard.WriteParameterFile(file);
    ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
    EXPECT_EQ(wizard.ctx.Settings, SettingsOf(file));

    ASSERT_TRUE(wizard.ctx.form.SaveParameters.Click());
    const std::vector<std::string> saved = wizard.platform.Files().ReadTextLines(wizard.ParameterFile());
    for (const std::string& line : file) {
      // Whole lines are looked up, so GLOBALPREFIX=4 has to come back with its 4 and C:\NEW
      // without an added backslash. The order of the saved lines is left free.
      EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << line;
    }
  }
}

TEST(FillFormLocalCheckOut, WithoutLocalCheckOutModeTheControlsHideAndTheSettingStays) {
  // This test does not use the fixture because the option that turns local check-out off has to be
  // in the manifest of its installation.
  ManifestInstallation installation(R"json({
    "options": {"OK_LOCAL_CHECKOUT_MODE": "0"},
    "documents": [{"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM"}]
  })json");
  LocalWizard wizard(installation.folder(), "1000");
  wizard.WriteParameterFile({"GLOBALUSELOCALCHECKEDOUT=1"});
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);

  EXPECT_FALSE(wizard.ctx.form.Original.Visible());
  EXPECT_FALSE(wizard.ctx.form.UseCheckedOut.Visible());
  // The hidden box is off while the setting stays on, so the state of the box must not be taken
  // for the setting here.
  EXPECT_FALSE(wizard.ctx.form.UseCheckedOut.Value());
  EXPECT_EQ(wizard.ctx.Settings.useLocalCheckedOut, true);
}

TEST_F(FillFormTest, ProjectsAreListedOnceInAscendingOrderWithTheCurrentOneShown) {
  LocalWizard wizard(installation_.folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  // ZED, ALPHA and the second ALPHA record become two entries, sorted by name.
  EXPECT_EQ(wizard.ctx.form.ProjectBox.Items(), (Items{"ALPHA", "ZED"}));
  EXPECT_EQ(wizard.ctx.form.ProjectBox.Text(), "ZED");
}

TEST_F(FillFormTest, FieldListsOfferTheDescriptiveAndAddedColumnsInCatalogueOrder) {
  LocalWizard wizard(installation_.folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  // The order is that of the table's columns, not alphabetical, with the added column last. Both
  // lists must offer the same names.
  const Items offered = {"DESCRIPTION", "MATERIAL", "CATEGORY", "SUPPLIER_ID", "CLIENT_ID",
                         "COST",        "MAKE_BUY", "NOTES",    "PROJECT",     "ADDED_FIELD"};
  EXPECT_EQ(wizard.ctx.form.DBFieldList.Items(), offered);
  EXPECT_EQ(wizard.ctx.form.DBFilterList.Items(), offered);
}

TEST_F(FillFormTest, AColumnDifferingFromASystemColumnOnlyInCaseIsOffered) {
  {
    // This wizard is never started and serves only to reach the installation's database. The block
    // ends its life before the second wizard opens the same folder, where the renamed column is
    // then found.
    LocalWizard setup(installation_.folder(), "");
    OpenConnection(setup.platform.SqlDatabase(), setup.platform.Connection())
        ->Execute("ALTER TABLE DOCUMENTS RENAME COLUMN STATE TO State");
  }
  LocalWizard wizard(installation_.folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  const Items& offered = wizard.ctx.form.DBFieldList.Items();
  ASSERT_GE(offered.size(), 3u);
  // The renamed column keeps its place in the table, which puts it third, ahead of CATEGORY. Under
  // its old name it is left out of the list.
  EXPECT_EQ((Items{offered[0], offered[1], offered[2]}), (Items{"DESCRIPTION", "MATERIAL", "State"}));
}

TEST_F(FillFormTest, SelectableFieldsLeaveOutTheSystemColumnsComparedWithCase) {
  LocalWizard wizard(installation_.folder(), "1000");
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);
  const PhysicalNames& names = wizard.ctx.physicalNames;
  for (const char* system : {"UNIQUE_ID",        "FROZEN_BY",       "FROZEN_DATE", "CHECK_OUT_DATE",
                             "CHECK_OUT_BY",     "ACTIVE_REVISION", "REVISION",    "STATE",
                             "NUMBER_OF_SHEETS", "SHEET_FORMAT",    "SCALE",       "WEIGHT",
                             "VOLUME",           "SURFACE",         "LENGTH",      "LAST_MODIFIED_DATE",
                             "LAST_MODIFIED_BY", "CREATION_DATE",   "CREATED_BY",  "FILE_DIRECTORY",
                             "FILE_NAME",        "CONFIGURATION",   "T",           "ID",
                             "UPDATE_STAMP"}) {
    EXPECT_FALSE(IsSelectableField(names, system)) << system;
  }
  // The comparison is exact: "Id" and "t" differ from system columns in case, and "ID " differs by
  // its trailing blank, so they count as selectable. An empty name matches no system column
  // either.
  for (const char* offered : {"DESCRIPTION", "NOTES", "PROJECT", "update_stamp", "Id", "t", "", "ID "}) {
    EXPECT_TRUE(IsSelectableField(names, offered)) << offered;
  }
}

// A client whose every open fails, as with a database that is down.
class UnreachableDatabase : public Database {
 public:
  // The source is put into the message so that the test can see which one was asked for.
  std::unique_ptr<DatabaseConnection> Open(const std::string& source, const std::string&, const std::string&) override {
    throw DatabaseError("cannot open the data source " + source + ": the server does not answer");
  }
};

TEST_F(FillFormTest, ADatabaseFailureIsShownAndTheFormStillOpens) {
  // The factory ignores the database it is offered and puts the failing one in its place before
  // the wizard starts.
  LocalWizard wizard(installation_.folder(), "1000",
                     {.database = [](Database&) { return std::make_unique<UnreachableDatabase>(); }});
  wizard.WriteParameterFile({"GLOBALPREFIX=2", "GLOBALPREFIXTEXT=P_"});
  ASSERT_EQ(wizard.Start(), StartupOutcome::FormOpened);

  const std::string why = "cannot open the data source VELMORA: the server does not answer";
  // One message is expected for each of the two steps that read the database, projects before
  // fields, so a failure in the first must not stop the second.
  EXPECT_EQ(wizard.ui.messages, (Items{"The projects could not be read from the database: " + why,
                                       "The database fields could not be read from the database: " + why}));
  const WizardForm& form = wizard.ctx.form;
  EXPECT_TRUE(form.IsShown());
  EXPECT_TRUE(form.ProjectBox.Items().empty());
  // The current project is still shown although the list is empty, so it does not depend on the
  // project query.
  EXPECT_EQ(form.ProjectBox.Text(), "ZED");
  EXPECT_TRUE(form.DBFieldList.Items().empty());
  // The steps after the failures ran.
  EXPECT_TRUE(form.Prefix.Value());
  EXPECT_EQ(form.SuffixPrefix.Text(), "P_");
  EXPECT_FALSE(form.IsSimulationValid());
}

}  // namespace
}  // namespace velmora
