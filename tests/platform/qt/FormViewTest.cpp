// The view of a bare form: model changes reach the widgets, and the user's
// actions in the widgets reach the model as its own calls would.
#include <stdexcept>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "qt/FormView.h"
#include "qt/Icons.h"

namespace velmora {
namespace {

// Holds a form and the view built on it. The form is declared first, so it is constructed before
// the view and destroyed after it, and the view never outlives the model it refers to.
class FormViewTest : public ::testing::Test {
 protected:
  // The form is shown before the view is built, and the wait lets the window system map the
  // window. Tests that check visibility or click at positions need a window that is really on
  // screen.
  void SetUp() override {
    form_.Show();
    view_ = std::make_unique<qt::FormView>(form_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  }
  // Looks a widget up by its control's name and type. The check is an EXPECT because ASSERT macros
  // work only in functions that return void; the name in the message tells which lookup failed.
  template <typename W>
  W* Widget(const char* name) {
    W* widget = view_->WidgetAs<W>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // QIcon has no comparison of its own, so both icons are drawn at the same size and compared
  // pixel by pixel.
  static bool SameImage(const QIcon& a, const QIcon& b) {
    return a.pixmap(21, 19).toImage() == b.pixmap(21, 19).toImage();
  }

  WizardForm form_;
  std::unique_ptr<qt::FormView> view_;
};

TEST_F(FormViewTest, FollowsTheCommonPropertiesOfAControl) {
  // The changes are made after the view exists and checked without running the event loop, so the
  // view has to follow each of them at once.
  form_.PBarText.SetCaption("Copying 3 of 7");
  form_.FilterTitle.SetVisible(true);
  form_.SaveParameters.SetEnabled(false);
  form_.SaveParameters.SetToolTip("a tip");
  form_.testcopy.SetPlace({516, 300, 78, 18});
  form_.ChildLabel.SetForeColour({1, 2, 3});
  form_.AssemblyName.SetFont({"Arial", 12, true});
  // Too wide for its place in 12 points: the substitute is made smaller.
  form_.ChildLabel.SetFont({"Arial", 12, true});

  EXPECT_EQ(Widget<QLabel>("PBarText")->text(), "Copying 3 of 7");
  EXPECT_TRUE(Widget<QLabel>("FilterTitle")->isVisible());
  EXPECT_FALSE(Widget<QPushButton>("SaveParameters")->isEnabled());
  EXPECT_EQ(Widget<QPushButton>("SaveParameters")->toolTip(), "a tip");
  // The model's places are in points and the widgets' in pixels, at 4/3 pixels to the point: 516,
  // 300, 78 and 18 become 688, 400, 104 and 24.
  EXPECT_EQ(Widget<QPushButton>("testcopy")->geometry(), QRect(688, 400, 104, 24));
  EXPECT_EQ(Widget<QLabel>("ChildLabel")->palette().color(QPalette::WindowText), QColor(1, 2, 3));
  EXPECT_TRUE(Widget<QLabel>("AssemblyName")->font().bold());
  // The same factor applies to fonts: 12 points are 16 pixels. This label has room enough and
  // keeps the full size.
  EXPECT_EQ(Widget<QLabel>("AssemblyName")->font().pixelSize(), 16);
  const QLabel* child = Widget<QLabel>("ChildLabel");
  // The font that is too wide shrinks below 16 pixels, but not below 12, and stays bold. The exact
  // size is left open because it depends on the substitute font's widths.
  EXPECT_LT(child->font().pixelSize(), 16);
  EXPECT_GE(child->font().pixelSize(), 12);
  EXPECT_TRUE(child->font().bold());

  form_.SetProgress(40, "half");
  EXPECT_EQ(Widget<QProgressBar>("PBar")->value(), 40);
  EXPECT_EQ(Widget<QProgressBar>("PBar")->maximum(), 100);
}

TEST_F(FormViewTest, ShowsListRowsWithTheirSubItemsAndIcons) {
  ListView& list = form_.ListViewRem;
  list.AddColumn("ID");
  list.AddColumn("FILE_NAME");
  list.SetImageListName("ImageList");
  list.AddRow({"PUMP-1000", "1000", "AB", {"PUMP.SLDASM"}});
  list.AddRow({"SHAFT-1001", "1001", "G", {}});
  // Model rows count from 1 and widget items from 0, so row 2 is item 1 below. The row was added
  // without sub-items, so setting one must also work where none was before. The text goes beyond
  // Latin-1 to catch a wrong conversion from UTF-8.
  list.SetSubItem(2, 1, "220 \u03a9 Resistor \u8ef8\u53d7.SLDPRT");

  auto* widget = Widget<QTreeWidget>("ListViewRem");
  ASSERT_EQ(widget->topLevelItemCount(), 2);
  EXPECT_EQ(widget->headerItem()->text(0), "ID");
  EXPECT_EQ(widget->headerItem()->text(1), "FILE_NAME");
  EXPECT_EQ(widget->topLevelItem(0)->text(1), "PUMP.SLDASM");
  EXPECT_EQ(widget->topLevelItem(1)->text(1), QString::fromUtf16(u"220 \u03a9 Resistor \u8ef8\u53d7.SLDPRT"));
  const qt::IconSet* icons = view_->IconsOf("ImageList");
  ASSERT_NE(icons, nullptr);
  EXPECT_TRUE(SameImage(widget->topLevelItem(0)->icon(0), icons->ForKey("AB")));
  // "G" has no image of its own: the plain document stands in.
  EXPECT_TRUE(SameImage(widget->topLevelItem(1)->icon(0), QIcon(qt::DrawPlainDocument(form_.ImageList.MaskColour()))));

  list.ClearRows();
  EXPECT_EQ(widget->topLevelItemCount(), 0);
}

// The columns are fitted with each distinct cell measured once: the widths
// are those that measuring every cell gives.
TEST_F(FormViewTest, AListsColumnsAreAsWideAsMeasuringEveryCellMakesThem) {
  ListView& list = form_.ListViewSel;
  for (const char* column : {"NEW FILE_NAME", "ID", "FILE_DIRECTORY", "FILE_NAME", "DOCUMENT_UID"})
    list.AddColumn(column);
  list.SetImageListName("ImageList");
  const std::vector<std::string> directories = {"C:\\Vault\\Pumps\\", "C:\\Vault\\Gr\u00f6\u00dfe 5 \u20ac\\",
                                                "C:\\Vault\\\u8ef8\u53d7 \u03a9\\"};
  const std::vector<std::string> names = {"Teil, A", "Gr\u00f6\u00dfe \u20ac \u03a9",
                                          "220 \u03a9 Resistor \u8ef8\u53d7", "PUMP  HOUSING ",
                                          "\u00c9tag\u00e8re \u00e9 \u00e0"};
  // Five names and three directories repeat over 300 rows, so many cells hold equal text and the
  // measuring of distinct cells is really put to use.
  for (std::size_t k = 0; k < 300; ++k) {
    // The long ending makes some names the widest. At k = 1 it stands in a row without an icon,
    // and at k = 21 the same text returns with one (21 % 5 = 1, 21 % 7 = 0, 21 % 3 = 0), so a
    // width remembered by text alone could be wrong.
    const std::string name = names[k % names.size()] + (k % 7 == 0 || k == 1 ? " long long long" : "");
    // Rows with and without an icon, the widest name among both.
    const char* icon = k == 1 ? "" : (k % 3 == 0 ? "AB" : "PR");
    list.AddRow({name + "_B.SLDPRT",
                 std::to_string(1000 + k),
                 icon,
                 {std::to_string(k), directories[k % directories.size()], name + ".SLDPRT", std::to_string(1000 + k)}});
  }
  // The columns are fitted from the event loop once the changes are over, so the widths are not
  // final before this call.
  QCoreApplication::processEvents();

  auto* widget = Widget<QTreeWidget>("ListViewSel");
  std::vector<int> fitted;
  // The last column is left out because a tree's header stretches it to the remaining space by
  // default, whatever its cells hold. Five columns therefore give four widths.
  for (int c = 0; c + 1 < widget->columnCount(); ++c) fitted.push_back(widget->columnWidth(c));
  // A plain delegate replaces the view's own for the second measurement, so the two sets of widths
  // are reached in different ways.
  QStyledItemDelegate everyCell;
  QAbstractItemDelegate* own = widget->itemDelegate();
  widget->setItemDelegate(&everyCell);
  std::vector<int> measured;
  for (int c = 0; c + 1 < widget->columnCount(); ++c) {
    widget->resizeColumnToContents(c);
    measured.push_back(widget->columnWidth(c));
  }
  // The view does not own its delegate, and the plain one is a local that dies before the widget,
  // so the original is put back before the test ends.
  widget->setItemDelegate(own);
  EXPECT_EQ(fitted, measured);
  // Two empty lists would be equal too; this makes sure that widths were compared at all.
  EXPECT_EQ(fitted.size(), 4u);
}

TEST_F(FormViewTest, ALabelEditGoesThroughTheAfterEditEventWhichMayCancelOrChangeIt) {
  ListView& list = form_.ListViewSel;
  list.AddColumn("NEW FILE_NAME");
  list.AddRow({"A_B.SLDPRT", "1", "", {}});
  list.AddRow({"C_B.SLDPRT", "2", "", {}});
  std::vector<std::string> seen;
  // The handler sees the old text still in the model, and can change the new text or cancel the
  // edit. For an empty text it does both, which shows that the cancellation wins: the appended .X
  // must not reach the row.
  list.onAfterLabelEdit = [&](std::size_t row, std::string& newText, bool& cancel) {
    seen.push_back(list.Row(row).text + " -> " + newText);
    if (newText.empty()) cancel = true;
    newText += ".X";
  };

  auto* widget = Widget<QTreeWidget>("ListViewSel");
  const auto edit = [&](int row, const QString& text) {
    QTreeWidgetItem* item = widget->topLevelItem(row);
    widget->setCurrentItem(item);
    widget->editItem(item, 0);
    // This finds any line editor inside the list, so the editor of an earlier edit has to be gone
    // by now. The deletion at the end of this helper sees to that.
    auto* editor = widget->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the old text in it, which has to be erased first; for the empty edit,
    // erasing is the whole change.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    editor->insert(text);  // as typed: the test's key clicks know ASCII keys only
    // Enter commits the edit from the event loop, and the editor goes then.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Processing events alone does not carry out deferred deletions here, so they are sent
    // explicitly and the old editor is destroyed before the next edit looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // Every character the user types reaches the model as UTF-8, and back.
  edit(0, QString::fromUtf16(u"Gr\u00f6\u00dfe \u20ac \u03a9 \u8ef8"));
  edit(1, "");
  EXPECT_EQ(seen, (std::vector<std::string>{"A_B.SLDPRT -> Gr\u00f6\u00dfe \u20ac \u03a9 \u8ef8", "C_B.SLDPRT -> "}));
  // What the handler appended is part of the stored text, and the widget shows the same text, not
  // the one that was typed.
  EXPECT_EQ(list.Row(1).text, "Gr\u00f6\u00dfe \u20ac \u03a9 \u8ef8.X");
  EXPECT_EQ(widget->topLevelItem(0)->text(0), QString::fromUtf16(u"Gr\u00f6\u00dfe \u20ac \u03a9 \u8ef8.X"));
  EXPECT_EQ(list.Row(2).text, "C_B.SLDPRT");
  EXPECT_EQ(widget->topLevelItem(1)->text(0), "C_B.SLDPRT");
}

TEST_F(FormViewTest, ATreeShowsItsNodesAndAClickSelectsThenFiresTheEvent) {
  TreeView& tree = form_.AsmTree1;
  tree.SetImageListName("ImageList");
  // Parent 0 puts the node at the top level. The returned index is what later calls use to name
  // the node, here as the parent of the other two.
  const std::size_t top = tree.AddNode(0, "PUMP.SLDASM", "1000", "A");
  tree.AddNode(top, "SHAFT.SLDPRT", "1001", "PR");
  const std::size_t drawing = tree.AddNode(top, "PUMP.SLDDRW", "1002", "DR");
  tree.SetExpanded(top, true);
  std::vector<std::size_t> clicked;
  // Records the selection as the handler finds it. An event fired before the selection moved would
  // record the wrong node.
  tree.onClick = [&] { clicked.push_back(tree.SelectedIndex()); };

  auto* widget = Widget<QTreeWidget>("AsmTree1");
  ASSERT_EQ(widget->topLevelItemCount(), 1);
  QTreeWidgetItem* root = widget->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(root->child(1)->text(0), "PUMP.SLDDRW");
  const qt::IconSet* icons = view_->IconsOf("ImageList");
  EXPECT_TRUE(SameImage(root->icon(0), icons->ForKey("A")));
  EXPECT_TRUE(SameImage(root->child(0)->icon(0), icons->ForKey("PR")));

  QCoreApplication::processEvents();  // the column is fitted to the nodes once the changes are over
  // Item rectangles are in the viewport's coordinates, so the click goes to the viewport. The top
  // node must be expanded by then, or its child would have no place to click.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(root->child(1)).center());
  EXPECT_EQ(tree.SelectedIndex(), drawing);
  // A single entry shows that one click fires the event once, although it also changes the
  // selection.
  EXPECT_EQ(clicked, std::vector<std::size_t>{drawing});

  tree.SetNodeText(drawing, "PUMP_B.SLDDRW");
  EXPECT_EQ(root->child(1)->text(0), "PUMP_B.SLDDRW");
  tree.SetNodeImage(drawing, "PR");
  EXPECT_TRUE(SameImage(root->child(1)->icon(0), icons->ForKey("PR")));
  tree.SelectNode(top);
  EXPECT_EQ(widget->currentItem(), root);
  tree.Clear();
  EXPECT_EQ(widget->topLevelItemCount(), 0);
}

TEST_F(FormViewTest, AListBoxDoubleClickSelectsTheEntryThenFiresTheEvent) {
  // The mouse is aimed at the list by position, so the page is chosen before the clicks are made.
  form_.MultiPage1.SetValue(3);
  ListBox& fields = form_.DBFieldList;
  for (const char* field : {"DESCRIPTION", "MATERIAL", "COST"}) fields.AddItem(field);
  std::vector<std::string> doubleClicked;
  fields.onDblClick = [&] { doubleClicked.push_back(fields.SelectedEntry()); };

  auto* widget = Widget<QListWidget>("DBFieldList");
  ASSERT_EQ(widget->count(), 3);
  const QPoint at = widget->visualItemRect(widget->item(1)).center();
  // A user's double click starts with an ordinary click, so one is sent first. The event must
  // still be recorded only once, by the double click.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(doubleClicked, std::vector<std::string>{"MATERIAL"});
  EXPECT_EQ(fields.ListIndex(), 1);

  // Entry 1 is selected when entry 0 is removed. The selection stays with MATERIAL, whose index
  // becomes 0.
  fields.RemoveItem(0);
  EXPECT_EQ(widget->count(), 2);
  EXPECT_EQ(widget->currentRow(), 0);
}

TEST_F(FormViewTest, TheComboBoxTakesTypedTextAndChosenEntries) {
  ComboBox& projects = form_.ProjectBox;
  projects.AddItem("PUMP STATION");
  projects.AddItem("TEST RIG \u2013 220 \u03a9 \u8ef8\u53d7");
  projects.SetEnabled(true);
  int changes = 0;
  projects.onChange = [&] { ++changes; };

  auto* widget = Widget<QComboBox>("ProjectBox");
  ASSERT_EQ(widget->count(), 2);
  widget->lineEdit()->clear();
  QTest::keyClicks(widget->lineEdit(), "NEW ONE");
  EXPECT_EQ(projects.Text(), "NEW ONE");
  // Raises the combo box's signal directly, which stands in for opening the list and picking an
  // entry.
  widget->activated(1);  // the user picks the second entry from the list
  EXPECT_EQ(projects.Text(), "TEST RIG \u2013 220 \u03a9 \u8ef8\u53d7");
  // Only that changes were reported is checked, not how many, since typing alters the text key by
  // key.
  EXPECT_GT(changes, 0);
  projects.SetText("PUMP STATION");
  EXPECT_EQ(widget->currentText(), "PUMP STATION");
}

TEST_F(FormViewTest, PagesFollowTheModelAndTheUsersTabChoice) {
  auto* pages = Widget<QTabWidget>("MultiPage2");
  form_.MultiPage2.SetValue(1);
  EXPECT_EQ(pages->currentIndex(), 1);
  // The first assertion covers the way from model to widget, and this click the way back; both
  // count pages from 0.
  QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(0).center());
  EXPECT_EQ(form_.MultiPage2.Value(), 0u);
}

TEST_F(FormViewTest, AFailingHandlerIsShownAndTheWindowGoesOn) {
  form_.SaveParameters.onClick = [] { throw std::runtime_error("C:\\USERS\\AsmWizard.par cannot be written"); };
  QString shown;
  // The message box is modal and keeps the click below from returning until it is closed. The
  // timer is therefore set beforehand: it fires in the box's own event loop, reads the text and
  // accepts the box. Without it the test would hang.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
      shown = message->text();
      message->accept();
    }
  });
  QTest::mouseClick(Widget<QPushButton>("SaveParameters"), Qt::LeftButton);
  // The text stays empty if no message box was active when the timer fired, so this also checks
  // that the box appeared.
  EXPECT_EQ(shown, "C:\\USERS\\AsmWizard.par cannot be written");
  EXPECT_TRUE(view_->isVisible());
}

}  // namespace
}  // namespace velmora
