/*
 * Drives the wizard's field lists with double clicks and its database filter controls with clicks
 * and typed text, then compares what the form shows with the settings behind it. A test first
 * calls Start, which writes any parameter lines, opens the form and puts it in the state of a
 * valid simulation. Three of the four tests also check that this state survives, so a change to
 * these controls must not ask for a new simulation.
 */
#include "structure/FieldListHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "form/WizardForm.h"

namespace velmora {
namespace {

using Items = std::vector<std::string>;
using test::LocalWizard;
using test::ManifestInstallation;

constexpr const char* kManifest = R"json({
  "documents": [{"uid": 1000, "id": "TOP-1000", "path": "C:\\P\\TOP.SLDASM"}]
})json";

// An item that is not in the list gives the list's size, one past the last index.
std::size_t IndexOf(const ListBox& list, const std::string& item) {
  const auto& items = list.Items();
  return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

class FieldListHandlersTest : public ::testing::Test {
 protected:
  // Starts the wizard and makes the last simulation valid, with one planned row.
  void Start(const std::vector<std::string>& parameterLines = {}) {
    // The lines must be on disk before the wizard starts, because starting is what loads them.
    if (!parameterLines.empty()) wizard_.WriteParameterFile(parameterLines);
    ASSERT_EQ(wizard_.Start(), StartupOutcome::FormOpened);
    form().ListViewSel.AddRow({"NEW.SLDASM", "1000", "AB", {"TOP-1000"}});
    // This has to follow the start: opening the form puts it back in the simulation-needed state.
    form().DupAssembly.SetEnabled(true);
  }
  WizardForm& form() { return wizard_.ctx.form; }
  WizardSettings& settings() { return wizard_.ctx.Settings; }
  void DblClickField(const std::string& field) {
    ASSERT_TRUE(form().DBFieldList.DblClickItem(IndexOf(form().DBFieldList, field))) << field;
  }

  ManifestInstallation installation_{kManifest};
  // Declared after installation_ because its constructor takes that object's folder; members are
  // built in declaration order and destroyed in reverse.
  LocalWizard wizard_{installation_.folder(), "1000"};
};

TEST_F(FieldListHandlersTest, ADoubleClickedFieldIsListedOnceAndKeptInOrder) {
  Start();
  DblClickField("MATERIAL");
  DblClickField("MATERIAL");
  DblClickField("DESCRIPTION");

  EXPECT_EQ(form().FieldsToRead.Items(), (Items{"MATERIAL", "DESCRIPTION"}));
  EXPECT_EQ(settings().fieldsToRead, (Items{"MATERIAL", "DESCRIPTION"}));
  EXPECT_TRUE(form().IsSimulationValid());
}

TEST_F(FieldListHandlersTest, FieldsFromTheParameterFileAreNotAddedTwice) {
  Start({"FIELDTOREAD=NOTES"});
  DblClickField("NOTES");
  EXPECT_EQ(form().FieldsToRead.Items(), Items{"NOTES"});
  EXPECT_TRUE(IsFieldToRead(wizard_.ctx, "NOTES"));
  // Field names are compared with case, so "notes" is a different field from "NOTES".
  EXPECT_FALSE(IsFieldToRead(wizard_.ctx, "notes"));
}

TEST_F(FieldListHandlersTest, RemovingTheLastFieldSavesNoFieldLine) {
  Start({"FIELDTOREAD=NOTES", "FIELDTOREAD=COST"});
  // Index 1 is COST. Removing it first leaves NOTES at index 0 for the second double click.
  ASSERT_TRUE(form().FieldsToRead.DblClickItem(1));
  EXPECT_EQ(settings().fieldsToRead, Items{"NOTES"});
  ASSERT_TRUE(form().FieldsToRead.DblClickItem(0));
  EXPECT_TRUE(form().FieldsToRead.Items().empty());
  EXPECT_TRUE(settings().fieldsToRead.empty());
  EXPECT_FALSE(IsFieldToRead(wizard_.ctx, "NOTES"));
  EXPECT_TRUE(form().IsSimulationValid());

  ASSERT_TRUE(form().SaveParameters.Click());
  ASSERT_TRUE(wizard_.ui.messages.empty()) << wizard_.ui.messages.front();
  const auto lines = wizard_.platform.Files().ReadTextLines(wizard_.ParameterFile());
  ASSERT_FALSE(lines.empty());
  // Searching backwards from position 0 can match only at the start of the line, so a result of 0
  // means the line begins with the key. The check above keeps this loop from passing on an empty
  // file.
  for (const std::string& line : lines) EXPECT_NE(line.rfind("FIELDTOREAD=", 0), 0u) << line;
}

TEST_F(FieldListHandlersTest, DatabaseFilterControlsSetTheFilterWithoutTouchingTheLastSimulation) {
  Start();
  ASSERT_TRUE(form().DBFilterCkeckBox.Click());
  EXPECT_EQ(settings().useDatabaseFilter, true);
  EXPECT_TRUE(form().DBFilterList.Visible());
  EXPECT_TRUE(form().DBFilterField.Visible());
  EXPECT_TRUE(form().DBFilterFieldValue.Visible());

  ASSERT_TRUE(form().DBFilterList.DblClickItem(IndexOf(form().DBFilterList, "MATERIAL")));
  EXPECT_EQ(form().DBFilterField.Text(), "MATERIAL");
  EXPECT_EQ(settings().databaseFilterField, "MATERIAL");
  // Typing a field name reaches the setting just as picking one from the list does.
  form().DBFilterField.SetText("COST");
  EXPECT_EQ(settings().databaseFilterField, "COST");
  form().DBFilterFieldValue.SetText("Steel");
  EXPECT_EQ(settings().databaseFilterValue, "Steel");

  ASSERT_TRUE(form().DBFilterCkeckBox.Click());
  EXPECT_EQ(settings().useDatabaseFilter, false);
  EXPECT_FALSE(form().DBFilterList.Visible());
  EXPECT_FALSE(form().DBFilterField.Visible());
  EXPECT_FALSE(form().DBFilterFieldValue.Visible());
  // The field and value stay for the next time the filter is switched on.
  EXPECT_EQ(settings().databaseFilterValue, "Steel");

  EXPECT_TRUE(form().IsSimulationValid());
  EXPECT_EQ(form().ListViewSel.RowCount(), 1u);
}

}  // namespace
}  // namespace velmora
