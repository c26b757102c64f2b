/*
 * Pins down when form controls fire their events, in what order, and what they refuse. A test
 * hooks counters or lists into a control's handler slots, then acts on it either as code would,
 * through the setters, or as a user would, through the click and choose calls. Setters fire a
 * change only when the value differs, and user actions report by their result whether they were
 * taken.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "form/CheckBox.h"
#include "form/ComboBox.h"
#include "form/CommandButton.h"
#include "form/ListBox.h"
#include "form/PageControl.h"
#include "form/ProgressBar.h"
#include "form/TextBox.h"

namespace velmora {
namespace {

// A value setter of one control kind, applied twice: the first call changes
// the value, the second sets the same value again.
struct ValueCase {
  std::string kind;
  // Not owned; the control has to outlive the case, as must whatever the setter captures.
  Control* control;
  std::function<void()> set;
};

TEST(ControlEvents, SettingAValueFiresChangeOnceAndTheSameValueFiresNothing) {
  CheckBox check("c");
  TextBox text("t");
  ComboBox combo("cb");
  ListBox list("l");
  list.AddItem("a");
  list.AddItem("b");
  PageControl pages("p");
  pages.AddPage("one", "One");
  pages.AddPage("two", "Two");
  ProgressBar bar("b");
  const std::vector<ValueCase> cases = {
      {"check box", &check, [&] { check.SetValue(true); }}, {"text box", &text, [&] { text.SetText("C:\\NEW"); }},
      {"combo box", &combo, [&] { combo.SetText("P1"); }},  {"list box", &list, [&] { list.SetListIndex(1); }},
      {"page control", &pages, [&] { pages.SetValue(1); }}, {"progress bar", &bar, [&] { bar.SetValue(33); }},
  };
  for (const auto& c : cases) {
    int changes = 0;
    // Attached only now, so events from filling the lists and pages are not counted. It refers to
    // this round's counter, and the control is not set again after the round.
    c.control->onChange = [&] { ++changes; };
    c.set();
    EXPECT_EQ(changes, 1) << c.kind;
    c.set();
    EXPECT_EQ(changes, 1) << c.kind << ": the same value again";
  }
}

// A new text is compared with the current one, not with earlier ones, so returning to "OLD" is a
// change again.
TEST(ControlEvents, ClearingAnEmptiedTextFiresAgain) {
  TextBox box("ReplaceText");
  std::vector<std::string> seen;
  box.onChange = [&] { seen.push_back(box.Text()); };
  box.SetText("OLD");
  box.SetText("");
  box.SetText("OLD");
  EXPECT_EQ(seen, (std::vector<std::string>{"OLD", "", "OLD"}));
}

// The value has already been toggled when the change handler reads it, and the click handler
// follows the change.
TEST(ControlEvents, CheckBoxClickTogglesThenClicks) {
  CheckBox box("Register");
  std::vector<std::string> events;
  box.onChange = [&] { events.push_back(box.Value() ? "change on" : "change off"); };
  box.onClick = [&] { events.push_back("click"); };
  EXPECT_TRUE(box.Click());
  EXPECT_TRUE(box.Click());
  EXPECT_EQ(events, (std::vector<std::string>{"change on", "click", "change off", "click"}));
}

// Being hidden or being disabled is enough by itself: the click returns false, leaves the value
// alone and calls no handler.
TEST(ControlEvents, HiddenOrDisabledControlsTakeNoUserAction) {
  CommandButton button("SetDir");
  CheckBox box("Flat_Structure");
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  box.onClick = [&] { ++clicks; };
  button.SetVisible(false);
  box.SetEnabled(false);
  EXPECT_FALSE(button.Click());
  EXPECT_FALSE(box.Click());
  EXPECT_FALSE(box.Value());
  EXPECT_EQ(clicks, 0);
  // Code still sets values of a disabled control, and its change fires.
  int changes = 0;
  box.onChange = [&] { ++changes; };
  box.SetValue(true);
  EXPECT_EQ(changes, 1);
}

TEST(ControlEvents, ObserverSeesTheNewValueBeforeTheHandlerRuns) {
  TextBox box("NewDirectory");
  std::vector<std::string> order;
  box.SetObserver([&](const ControlChange& change) {
    // The cast relies on this observer being set on a text box alone.
    if (change.aspect == Aspect::Text)
      order.push_back("observer " + static_cast<const TextBox*>(change.control)->Text());
  });
  box.onChange = [&] { order.push_back("handler"); };
  box.SetText("C:\\NEW");
  EXPECT_EQ(order, (std::vector<std::string>{"observer C:\\NEW", "handler"}));
}

// The replacement takes effect from the next click; the click in progress does not call it.
TEST(ControlEvents, AHandlerMayReplaceItsOwnSlot) {
  CommandButton button("testcopy");
  int first = 0, second = 0;
  button.onClick = [&] {
    ++first;
    button.onClick = [&] { ++second; };
  };
  button.Click();
  button.Click();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(ControlEvents, ListBoxSelectionFollowsItsEntry) {
  ListBox list("FieldsToRead");
  for (const char* item : {"DESCRIPTION", "MATERIAL", "NOTES"}) list.AddItem(item);
  int changes = 0;
  list.onChange = [&] { ++changes; };
  int dblClicks = 0;
  list.onDblClick = [&] { ++dblClicks; };

  // A double click on an entry also selects it.
  EXPECT_TRUE(list.DblClickItem(2));
  EXPECT_EQ(list.SelectedEntry(), "NOTES");
  EXPECT_EQ(dblClicks, 1);
  // Entries after the removed one move up, so the index drops from 2 to 1 while the selected text
  // stays.
  list.RemoveItem(0);  // an entry before the selection
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(list.SelectedEntry(), "NOTES");
  list.RemoveItem(1);  // the selected entry itself
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.SelectedEntry(), "");
  // The index went to 2, then 1, then -1: each move counts as a change, even the one that kept the
  // same entry selected.
  EXPECT_EQ(changes, 3);
  // A user action on a missing entry returns false, while the same mistake from code throws. One
  // entry is left by now, so index 1 is already out of range.
  EXPECT_FALSE(list.DblClickItem(5));
  EXPECT_THROW(list.RemoveItem(5), std::out_of_range);
  EXPECT_THROW(list.SetListIndex(1), std::out_of_range);
}

TEST(ControlEvents, ComboBoxChoosingAnEntrySetsItsText) {
  ComboBox box("ProjectBox");
  box.AddItem("ALPHA");
  box.AddItem("BETA");
  std::vector<std::string> seen;
  box.onChange = [&] { seen.push_back(box.Text()); };
  EXPECT_TRUE(box.ChooseItem(1));
  EXPECT_EQ(box.ListIndex(), 1);
  box.SetText("GAMMA");  // typed, not an entry
  // A text that matches no entry drops the selection but is kept as the box's text.
  EXPECT_EQ(box.ListIndex(), -1);
  EXPECT_EQ(seen, (std::vector<std::string>{"BETA", "GAMMA"}));
}

TEST(ControlEvents, ProgressOutsideTheRangeIsRefusedWithTheBarsName) {
  ProgressBar bar("PBar");
  bar.SetValue(100);
  try {
    bar.SetValue(101);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("PBar"), std::string::npos) << e.what();
  }
  EXPECT_THROW(bar.SetValue(-1), std::out_of_range);
  // A refused value leaves the last accepted one in place; 100 itself is still within the range.
  EXPECT_EQ(bar.Value(), 100);
}

}  // namespace
}  // namespace velmora
