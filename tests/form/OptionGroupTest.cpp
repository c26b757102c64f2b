/*
 * Checks that option buttons exclude each other within their group and that their changes are
 * reported correctly. Selecting a button settles the values of the whole group first and then
 * fires onChange for the buttons that changed, in the order set on the form. Most tests use the
 * groups of a complete WizardForm; the last one builds a group by hand to check what happens when
 * a member is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "form/WizardForm.h"

namespace velmora {
namespace {

// A set makes the comparison independent of the order in which the buttons joined.
std::set<std::string> MemberNames(const OptionGroup& group) {
  std::set<std::string> names;
  for (const OptionButton* button : group.Members()) names.insert(button->Name());
  return names;
}

TEST(OptionGroups, TheDialogHasFourGroupsWhoseNamesDifferOnlyInCase) {
  WizardForm form;
  std::vector<std::set<std::string>> groups;
  for (const auto& group : form.OptionGroups()) groups.push_back(MemberNames(*group));
  std::sort(groups.begin(), groups.end());
  const std::vector<std::set<std::string>> expected = {
      {"CopyComplete", "CopySelected"},
      {"OriginalDir", "NewDir"},
      {"Prefix", "Suffix", "replace"},
      {"RemoveComponents", "KeepComponents"},
  };
  // Both sides are sorted the same way, because the order of the groups on the form is not under
  // test.
  auto sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(groups, sorted);
}

// Records every change of the group's buttons with the values of all buttons
// at the moment the change fires.
struct ChangeLog {
  std::vector<std::string> entries;
  // The handlers keep a pointer to this log and their own copy of the button list. The log must
  // therefore stay where it is, and no watched button may change after it is gone.
  void Watch(std::vector<OptionButton*> buttons) {
    for (OptionButton* button : buttons) {
      button->onChange = [this, button, buttons] {
        std::string entry = button->Name() + ":";
        // One digit per button in the order given to Watch, so CopySelected:01 means the first is
        // off and the second on.
        for (const OptionButton* b : buttons) entry += b->Value() ? "1" : "0";
        entries.push_back(entry);
      };
    }
  }
};

TEST(OptionGroups, SelectingOneDeselectsTheOtherAndBothReportInEitherOrder) {
  struct Case {
    GroupReportOrder order;
    std::vector<std::string> expected;
  };
  // Values are final when the first change fires: CopyComplete 0, CopySelected 1.
  const std::vector<Case> cases = {
      {GroupReportOrder::SelectedFirst, {"CopySelected:01", "CopyComplete:01"}},
      {GroupReportOrder::DeselectedFirst, {"CopyComplete:01", "CopySelected:01"}},
  };
  for (const auto& c : cases) {
    WizardForm form;
    form.SetGroupReportOrder(c.order);
    // Selected before the log is attached, so only the switch to CopySelected is recorded.
    form.CopyComplete.SetValue(true);
    ChangeLog log;
    log.Watch({&form.CopyComplete, &form.CopySelected});
    form.CopySelected.SetValue(true);  // from code, as the start-up fill does
    EXPECT_EQ(log.entries, c.expected);
    EXPECT_FALSE(form.CopyComplete.Value());
  }
}

TEST(OptionGroups, ThreeButtonGroupReportsOnlyTheButtonsThatChanged) {
  WizardForm form;
  form.Suffix.SetValue(true);
  ChangeLog log;
  log.Watch({&form.Prefix, &form.Suffix, &form.replace});
  EXPECT_TRUE(form.replace.Click());
  // The form's default order reports the selected button first. Prefix was off and stays off, so
  // it has no entry.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"replace:001", "Suffix:001"}));
}

TEST(OptionGroups, GroupsOnDifferentPagesStaySeparateAlthoughNamedAlike) {
  // CopyComplete and RemoveComponents are both in a group named "copy".
  WizardForm form;
  form.CopyComplete.SetValue(true);
  form.RemoveComponents.SetValue(true);
  form.KeepComponents.SetValue(true);
  // Membership goes by the group object, not by its name: KeepComponents deselects
  // RemoveComponents and leaves CopyComplete on.
  EXPECT_TRUE(form.CopyComplete.Value());
  EXPECT_FALSE(form.RemoveComponents.Value());
  EXPECT_TRUE(form.KeepComponents.Value());
}

// Unlike a check box, a selected option button is not switched off by a click.
TEST(OptionGroups, ClickOnTheSelectedButtonClicksWithoutAChange) {
  WizardForm form;
  form.OriginalDir.SetValue(true);
  int changes = 0, clicks = 0;
  form.OriginalDir.onChange = [&] { ++changes; };
  form.NewDir.onChange = [&] { ++changes; };
  form.OriginalDir.onClick = [&] { ++clicks; };
  EXPECT_TRUE(form.OriginalDir.Click());
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(clicks, 1);
}

TEST(OptionGroups, DeselectingFromCodeLeavesTheOthersAlone) {
  // The start-up fill deselects NewDir before it selects OriginalDir.
  WizardForm form;
  form.NewDir.SetValue(true);
  std::vector<std::string> changes;
  form.NewDir.onChange = [&] { changes.push_back("NewDir"); };
  form.OriginalDir.onChange = [&] { changes.push_back("OriginalDir"); };
  form.NewDir.SetValue(false);
  // Deselecting chooses no substitute, so a group can have no selected button at all.
  EXPECT_FALSE(form.OriginalDir.Value());
  form.OriginalDir.SetValue(true);
  // NewDir was already off when OriginalDir was selected, so it does not report a second time.
  EXPECT_EQ(changes, (std::vector<std::string>{"NewDir", "OriginalDir"}));
}

TEST(OptionGroups, AButtonLeavesItsGroupWhenDestroyed) {
  OptionGroup group;
  OptionButton kept("kept");
  group.Join(kept);
  {
    OptionButton gone("gone");
    group.Join(gone);
    // The button is selected when it is destroyed, so the group must forget it both as a member
    // and as the current choice.
    gone.SetValue(true);
  }
  // Selecting this button would deselect the previous choice, which no longer exists.
  kept.SetValue(true);
  EXPECT_EQ(group.Members().size(), 1u);
  EXPECT_TRUE(kept.Value());
}

}  // namespace
}  // namespace velmora
