/*
 * Exercises ListView's lookups and label editing through its public calls. A fixture with four
 * rows pins down which row a search by tag or by sub-item gives, first on the untouched list and
 * then after edits and a clear. A seeded random run compares the same lookups with a plain walk
 * over the rows, and the last tests drive EditLabel with a handler that accepts, cancels or must
 * not run. Row and sub-item numbers count from 1, so a lookup result of 0 means that no row
 * matches.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "form/ListView.h"

namespace velmora {
namespace {

// The unique ID goes into the row twice, as the tag and as the fourth sub-item, so uid is copied
// while the strings used once are moved.
ListRow Component(std::string newPath, std::string uid, std::string id, std::string dir, std::string file) {
  return ListRow{std::move(newPath), uid, "PB", {std::move(id), std::move(dir), std::move(file), uid}};
}

// Rows 2 and 3 share tag and file name and differ only in their directory, which makes them the
// duplicate case. Row 4 spells "Nut.SLDPRT" with a capital for the letter-case checks.
class ListViewFind : public ::testing::Test {
 protected:
  ListViewFind() : list("ListViewSel") {
    list.AddRow(Component("C:\\NEW\\top_B.SLDASM", "1000", "TOP", "C:\\V\\", "top.SLDASM"));
    list.AddRow(Component("C:\\NEW\\bolt_B.SLDPRT", "1001", "BOLT", "C:\\V\\", "bolt.SLDPRT"));
    list.AddRow(Component("C:\\NEW\\bolt_B.SLDPRT", "1001", "BOLT", "C:\\V\\old\\", "bolt.SLDPRT"));
    list.AddRow(Component("C:\\NEW\\nut_B.SLDPRT", "1002", "NUT", "C:\\V\\", "Nut.SLDPRT"));
  }
  ListView list;
};

TEST_F(ListViewFind, FindsTheFirstRowInListOrderByWholeText) {
  struct Case {
    std::string text;
    std::size_t byTag;
    std::size_t bySubItem;
  };
  const std::vector<Case> cases = {
      {"1000", 1, 1},         // SubItems(4) holds the unique ID too
      {"1001", 2, 2},         // two rows: the first wins
      {"100", 0, 0},          // a part of a tag is no match
      {"bolt.SLDPRT", 0, 2},  // any sub-item
      {"C:\\V\\old\\", 0, 3},
      {"nut.SLDPRT", 0, 0},             // letter case counts unless told otherwise
      {"C:\\NEW\\top_B.SLDASM", 0, 0},  // the row's text is not a sub-item
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.FindByTag(c.text), c.byTag) << c.text;
    EXPECT_EQ(list.FindBySubItem(c.text), c.bySubItem) << c.text;
  }
  EXPECT_EQ(list.FindBySubItem("nut.sldprt", LetterCase::Ignore), 4u);
}

TEST_F(ListViewFind, EditsMoveTheRowsInTheIndex) {
  // Row 2 gives up "1001", so the search has to move on to row 3, which still carries it.
  list.SetRowTag(2, "2000");
  EXPECT_EQ(list.FindByTag("1001"), 3u);
  EXPECT_EQ(list.FindByTag("2000"), 2u);
  list.SetRowTag(4, "1000");  // a later row with the tag of row 1
  // For a moment rows 1 and 4 share "1000". Once row 1 drops it, the lookup must give 4, not a
  // stale 1 and not 0.
  list.SetRowTag(1, "999");
  EXPECT_EQ(list.FindByTag("1000"), 4u);

  list.SetSubItem(2, 3, "screw.SLDPRT");
  EXPECT_EQ(list.FindBySubItem("bolt.SLDPRT"), 3u);
  EXPECT_EQ(list.FindBySubItem("screw.SLDPRT"), 2u);
  // The row has four sub-items, so writing the sixth also brings a fifth into being, which reads
  // as empty.
  list.SetSubItem(1, 6, "extra");  // beyond the last sub-item
  EXPECT_EQ(list.SubItem(1, 5), "");
  EXPECT_EQ(list.FindBySubItem("extra"), 1u);

  // Clearing must empty both lookups and restart the numbering: the next row added is row 1 again.
  list.ClearRows();
  EXPECT_EQ(list.FindByTag("1000"), 0u);
  EXPECT_EQ(list.FindBySubItem("extra"), 0u);
  EXPECT_EQ(list.AddRow(Component("x", "1000", "", "", "")), 1u);
  EXPECT_EQ(list.FindByTag("1000"), 1u);
}

// The index must answer exactly as a walk over the rows would, whatever the
// sequence of additions and edits.
TEST(ListViewIndex, AgreesWithAWalkOverTheRowsAfterRandomEdits) {
  ListView list("ListViewSel");
  std::mt19937 random(7);
  // Gives 0 to n - 1. n must be at least 1, because n - 1 would wrap around for 0.
  auto number = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  // Only twenty different texts exist, so duplicates, and searches that hit, are frequent.
  auto text = [&] { return std::to_string(number(20)); };
  for (int step = 0; step < 3000; ++step) {
    const std::size_t action = number(10);
    // An empty list gets a row first, which keeps number() from being called with a row count of 0
    // below.
    if (list.RowCount() == 0 || action < 3) {
      list.AddRow(ListRow{"t", text(), "", {text(), text()}});
    } else if (action < 6) {
      list.SetRowTag(number(list.RowCount()) + 1, text());
    } else if (action < 9) {
      // Rows start with two sub-items, so a draw of 3 also tests edits that lengthen a row.
      list.SetSubItem(number(list.RowCount()) + 1, number(3) + 1, text());
    } else if (list.RowCount() > 100) {
      list.ClearRows();
    }
    const std::string key = text();
    std::size_t tagRow = 0, subItemRow = 0;
    // Walking from the last row to the first lets the lowest matching row overwrite the others,
    // which is the row the lookups must give.
    for (std::size_t k = list.RowCount(); k >= 1; --k) {
      const auto& row = list.Row(k);
      if (row.tag == key) tagRow = k;
      for (const auto& subItem : row.subItems) {
        if (subItem == key) subItemRow = k;
      }
    }
    ASSERT_EQ(list.FindByTag(key), tagRow) << "step " << step;
    ASSERT_EQ(list.FindBySubItem(key), subItemRow) << "step " << step;
    // The letter-case index is looked at less often, so that it is also
    // made after edits.
    if (step % 5 == 4) {
      // The texts are all digits, so ignoring letter case must not change the answer.
      ASSERT_EQ(list.FindBySubItem(key, LetterCase::Ignore), subItemRow) << "step " << step;
    }
  }
}

TEST(ListViewLabelEdit, TheHandlerSeesTheOldTextAndMayCancel) {
  ListView list("ListViewSel");
  list.SetLabelEdit(true);
  list.AddRow(ListRow{"C:\\NEW\\a_B.SLDPRT", "1", "PB", {}});
  std::string textDuringEdit;
  bool cancelNext = true;
  list.onAfterLabelEdit = [&](std::size_t row, std::string& newText, bool& cancel) {
    textDuringEdit = list.Row(row).text;
    EXPECT_EQ(newText, "C:\\NEW\\b.SLDPRT");
    cancel = cancelNext;
  };
  // A cancelled edit returns false and leaves the row's text alone; the handler ran while the old
  // text was still in place.
  EXPECT_FALSE(list.EditLabel(1, "C:\\NEW\\b.SLDPRT"));
  EXPECT_EQ(textDuringEdit, "C:\\NEW\\a_B.SLDPRT");
  EXPECT_EQ(list.Row(1).text, "C:\\NEW\\a_B.SLDPRT");

  cancelNext = false;
  EXPECT_TRUE(list.EditLabel(1, "C:\\NEW\\b.SLDPRT"));
  EXPECT_EQ(list.Row(1).text, "C:\\NEW\\b.SLDPRT");
  EXPECT_FALSE(list.EditLabel(2, "no row"));
}

// Label editing was not switched on here, so EditLabel must refuse before it reaches the handler.
TEST(ListViewLabelEdit, AListWithoutLabelEditRefusesTheEdit) {
  ListView list("ListViewRem");
  list.AddRow(ListRow{"BOLT", "1", "P", {}});
  bool called = false;
  list.onAfterLabelEdit = [&](std::size_t, std::string&, bool&) { called = true; };
  EXPECT_FALSE(list.EditLabel(1, "SCREW"));
  EXPECT_FALSE(called);
  EXPECT_EQ(list.Row(1).text, "BOLT");
}

}  // namespace
}  // namespace velmora
