// The window on the sample installation, as `dupwiz gui --select 1000` opens it.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "QtWizard.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

// The sample installation is created once and shared by the tests of this suite, while the wizard
// and its window are new for each test. What a test changes in the form or the settings is
// therefore gone in the next, but what it writes into the installation's folder stays until the
// suite ends.
class SampleWindow : public test::QtWindowTest {
 protected:
  static void SetUpTestSuite() {
    // Sample() goes through this pointer, so it may be called only between here and
    // TearDownTestSuite, which deletes the folder's owner again.
    scratch_ = new test::TempDir();
    install::CreateInstallation(Sample(), install::SampleManifest());
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::filesystem::path Sample() { return *scratch_ / "sample installation"; }

  // A fatal failure while the window opens keeps the test's body from running, so the bodies can
  // use View() and Ctx() without checking them.
  void SetUp() override { OpenWindow(Sample()); }

  // Brings a page of MultiPage1 to the front as the user does, by its tab.
  void ShowPage(int index) {
    // The click lands on the tab bar, not on the tab widget, because tabRect gives its rectangle
    // in the bar's own coordinates.
    QTabBar* tabs = Widget<QTabWidget>("MultiPage1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
  }
  // Clicks an option button or check box on its indicator: the widget is
  // wider than its text, and its centre may be no part of the button.
  void ClickIndicator(const char* name) {
    auto* button = Widget<QAbstractButton>(name);
    // A fatal check leaves this helper but not the test that called it, which goes on with its
    // next line. The same holds for TypeInto and DoubleClickEntry.
    ASSERT_TRUE(button->isVisible()) << name;
    // Six pixels from the left edge and at half height, which is where the indicator is drawn.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
  }
  void TypeInto(const char* name, const QString& text) {
    auto* edit = Widget<QLineEdit>(name);
    ASSERT_TRUE(edit->isVisible()) << name;
    edit->setFocus();
    // With the old text selected the first key replaces it, so the field ends up holding exactly
    // the given text. The keys go in one at a time, and handlers of a text change run for each of
    // them.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void DoubleClickEntry(const char* list, const QString& entry) {
    auto* widget = Widget<QListWidget>(list);
    const QList<QListWidgetItem*> found = widget->findItems(entry, Qt::MatchExactly);
    // Exactly one match is required: with none there is nothing to click, and with two the entry
    // meant would be unclear.
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    // visualItemRect answers in the coordinates of the viewport, the inner widget that receives
    // the mouse events of an item view, so the clicks below go there and not to the list itself.
    const QPoint at = widget->visualItemRect(found.front()).center();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
  }
  // Reads the entries from the widget rather than from the form, in the order shown, so that a
  // test can compare what the user sees with what the settings hold.
  QStringList Entries(const char* list) {
    QStringList entries;
    auto* widget = Widget<QListWidget>(list);
    for (int i = 0; i < widget->count(); ++i) entries << widget->item(i)->text();
    return entries;
  }

  static test::TempDir* scratch_;
};

test::TempDir* SampleWindow::scratch_ = nullptr;

// The expected size follows from a point being 1/72 inch: 604.5 * 96 / 72 = 806 and 450.75 * 96 /
// 72 = 601 pixels.
TEST_F(SampleWindow, ShowsTheDialogWithItsTitleSizeAndPages) {
  EXPECT_EQ(View().windowTitle(), "Duplication Wizard");
  // 604.5 by 450.75 points at 96 dpi.
  EXPECT_EQ(View().size(), QSize(806, 601));

  const auto tabTexts = [](QTabWidget* pages) {
    QStringList texts;
    for (int i = 0; i < pages->count(); ++i) texts << pages->tabText(i);
    return texts;
  };
  auto* multiPage1 = Widget<QTabWidget>("MultiPage1");
  // The spaces around one of the captions belong to the text and are compared with it.
  EXPECT_EQ(tabTexts(multiPage1), QStringList({"Options", "Filter", " Name Options  ", "DB Options", "Location"}));
  EXPECT_EQ(multiPage1->currentIndex(), 0);
  EXPECT_EQ(tabTexts(Widget<QTabWidget>("MultiPage2")), QStringList({"Components", "Reports"}));

  // Controls on a page are children of that page; the others of the dialog.
  EXPECT_EQ(Widget<QWidget>("FilterEditBox")->parentWidget(), multiPage1->widget(1));
  EXPECT_EQ(Widget<QWidget>("ListViewSel")->parentWidget(), Widget<QTabWidget>("MultiPage2")->widget(0));
  EXPECT_EQ(Widget<QWidget>("testcopy")->parentWidget(), &View());
  EXPECT_EQ(Widget<QWidget>("testcopy")->geometry(), QRect(688, 464, 104, 24));

  // Every control but the image list has its widget, named like it.
  for (Control* control : Ctx().form.Controls()) {
    QWidget* widget = View().WidgetOf(control->Name());
    // The image list is the one kind without a widget. It has to be left here, as the checks below
    // would use a null pointer.
    if (control->Kind() == ControlKind::ImageList) {
      EXPECT_EQ(widget, nullptr);
      continue;
    }
    ASSERT_NE(widget, nullptr) << control->Name();
    EXPECT_EQ(widget->objectName().toStdString(), control->Name());
    // isHidden tells whether the widget itself was hidden, whereas isVisible is also false for a
    // control on a page that is not in front. Only the first can be compared with the control's
    // own Visible().
    EXPECT_EQ(widget->isHidden(), !control->Visible()) << control->Name();
    EXPECT_EQ(widget->isEnabled(), control->Enabled()) << control->Name();
  }
  EXPECT_TRUE(Widget<QWidget>("AsmTree")->isHidden());
}

TEST_F(SampleWindow, NothingOnAPageIsCutOff) {
  for (const char* pageControl : {"MultiPage1", "MultiPage2"}) {
    auto* pages = Widget<QTabWidget>(pageControl);
    for (Control* control : Ctx().form.Controls()) {
      // Takes the controls of the page control at hand; those that lie directly on the dialog have
      // no page and are passed over.
      if (!control->Page() || control->Page()->control != pageControl) continue;
      const QWidget* page = pages->widget(static_cast<int>(control->Page()->index));
      // A widget's geometry is relative to its parent, here the page, so it can be compared with
      // the page's rect(), which starts at 0, 0.
      const QRect place = View().WidgetOf(control->Name())->geometry();
      EXPECT_TRUE(page->rect().contains(place)) << control->Name() << " at " << place.top() << ".." << place.bottom()
                                                << " on a page " << page->height() << " high";
      // Being inside the page is not enough, since a control squeezed flat would pass that check
      // as well.
      EXPECT_GE(place.height(), 14) << control->Name();
    }
  }
}

TEST_F(SampleWindow, ShowsTheTextsAndToolTipsOfTheLayout) {
  struct Text {
    const char* control;
    QString text;
  };
  // These texts are written out here and not read from the form, so a change of the layout's
  // captions has to be made in this table too.
  const Text captions[] = {
      {"AssemblyName", "PUMP-1000"},
      {"NewStructureLabel", "New document structure"},
      {"ChildLabel", "Components added due to in context relations"},
      {"CopyLabel", "Copy"},
      {"SelProject", "Select Project"},
      {"WithLabel", "with"},
  };
  for (const Text& caption : captions) EXPECT_EQ(Widget<QLabel>(caption.control)->text(), caption.text);
  const Text buttons[] = {
      {"testcopy", "Simulate Duplication"},
      {"DupAssembly", "Duplicate Document"},
      {"SaveParameters", "Save Parameters"},
      {"ExitForm", "Exit"},
      {"CopyComplete", "Complete Document"},
      {"Register", "Register in Velmora"},
      {"replace", "Replace"},
      {"SetDir", "Set Directory"},
      {"Flat_Structure", "Create original directory structure"},
  };
  for (const Text& button : buttons) EXPECT_EQ(Widget<QAbstractButton>(button.control)->text(), button.text);
  const Text toolTips[] = {
      {"DBFilterList", "Double click  to set filter field "},
      {"DBFieldList", "Double click  to add the field to the list"},
      {"FieldsToRead", "Double click  to remove the field from the list"},
      {"FilterEditBox", "Expressions like \"^AB\" all ID's that start with \"AB\""},
  };
  for (const Text& tip : toolTips) EXPECT_EQ(Widget<QWidget>(tip.control)->toolTip(), tip.text);

  EXPECT_EQ(Widget<QLineEdit>("SuffixPrefix")->text(), "_Rev1");
  auto* projects = Widget<QComboBox>("ProjectBox");
  EXPECT_TRUE(projects->isEditable());
  // The project box stays disabled until Register is ticked, which the test of the clicks goes
  // through.
  EXPECT_FALSE(projects->isEnabled());
  EXPECT_EQ(projects->currentText(), QString::fromStdString(Ctx().form.ProjectBox.Text()));
  EXPECT_EQ(projects->count(), static_cast<int>(Ctx().form.ProjectBox.Items().size()));
  ASSERT_NE(projects->completer(), nullptr);
  // Inline completion puts the rest of a match into the edit field itself instead of opening a
  // list below it.
  EXPECT_EQ(projects->completer()->completionMode(), QCompleter::InlineCompletion);

  QStringList headers;
  QTreeWidgetItem* header = Widget<QTreeWidget>("ListViewSel")->headerItem();
  for (int c = 0; c < header->columnCount(); ++c) headers << header->text(c);
  QStringList columns;
  for (const std::string& column : Ctx().form.ListViewSel.Columns()) columns << QString::fromStdString(column);
  // Without this check two empty lists would compare as equal and the headers would pass unseen.
  EXPECT_FALSE(columns.isEmpty());
  EXPECT_EQ(headers, columns);
}

TEST_F(SampleWindow, ShowsTheColoursOfTheLayoutAndOfTheSimulationNeededState) {
  // The palette of a widget answers from the colour group of its present state, so for a disabled
  // widget this reads the disabled colours. That is what makes the check of DupAssembly below
  // cover the way it is drawn while disabled.
  const auto colourOf = [this](const char* name, QPalette::ColorRole role) {
    return Widget<QWidget>(name)->palette().color(role);
  };
  EXPECT_EQ(colourOf("AssemblyName", QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(colourOf("NewStructureLabel", QPalette::WindowText), QColor(0, 64, 64));
  EXPECT_EQ(colourOf("CopyLabel", QPalette::WindowText), QColor(64, 64, 64));
  EXPECT_EQ(colourOf("testcopy", QPalette::Button), QColor(0, 255, 0));
  // Red while a simulation is needed, and drawn so though disabled.
  const Colour needed = Ctx().form.DupAssembly.BackColour();
  EXPECT_EQ(needed.r, 255);
  // The expected colour comes from the form and not from a constant; only its red part is fixed,
  // by the line above.
  EXPECT_EQ(colourOf("DupAssembly", QPalette::Button), QColor(needed.r, needed.g, needed.b));
  EXPECT_FALSE(Widget<QWidget>("DupAssembly")->isEnabled());
  const QWidget* optionsPage = Widget<QTabWidget>("MultiPage1")->widget(0);
  EXPECT_EQ(optionsPage->palette().color(optionsPage->backgroundRole()), QColor(192, 192, 255));
  // Qt leaves the background of a child widget unpainted unless this is set, so the right palette
  // colour alone would not make the page show it.
  EXPECT_TRUE(optionsPage->autoFillBackground());
}

// With its fonts missing, Qt draws boxes and a picture of the window still
// looks like a picture: the fonts must be real ones that hold the texts.
TEST_F(SampleWindow, DrawsItsTextsInFontsThatArePresentAndSavesAScreenshot) {
  for (const char* name : {"AssemblyName", "CopyLabel", "CopyComplete", "OpenAsm", "testcopy", "SuffixPrefix",
                           "ListViewSel", "ErrorBox", "FilterEditBox"}) {
    const QFont font = Widget<QWidget>(name)->font();
    // QFont holds the family that was asked for, QFontInfo the one that was found for it. The
    // second is what the texts are drawn in.
    const QString family = QFontInfo(font).family();
    EXPECT_FALSE(family.isEmpty()) << name;
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << name << ": " << family.toStdString();
    // QRawFont stands for one physical font without substitutes, so supportsCharacter tells
    // whether this very font has the glyph.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid()) << name;
    for (QChar c : QString("Duplication Wizard 0123_")) EXPECT_TRUE(raw.supportsCharacter(c)) << name;
  }
  // On a machine without Tahoma the substitute has to be one of the DejaVu family, not just
  // whatever font Qt comes upon.
  if (!QFontDatabase::hasFamily("Tahoma")) {
    EXPECT_TRUE(QFontInfo(Widget<QWidget>("testcopy")->font()).family().startsWith("DejaVu"));
  }

  const std::filesystem::path artifacts = VELMORA_QT_ARTIFACT_DIR;
  std::filesystem::create_directories(artifacts);
  // One picture for each of the five pages of MultiPage1, brought to the front by a click on its
  // tab.
  for (int page = 0; page < 5; ++page) {
    ShowPage(page);
    QCoreApplication::processEvents();  // what the window does once a change is over
    const QImage shot = View().grab().toImage();
    const std::filesystem::path file = artifacts / ("dialog-page" + std::to_string(page) + ".png");
    ASSERT_TRUE(shot.save(QString::fromStdString(file.string()))) << file;
    // Red pixels of the document's name: texts were drawn, not boxes alone.
    const QLabel* name = Widget<QLabel>("AssemblyName");
    // The label's x and y are used as positions in the picture of the whole window, which fits
    // because the label lies directly on the window. Only pure red counts, so the blended pixels
    // at the edges of the letters add nothing.
    int red = 0;
    for (int x = name->x(); x < name->x() + name->width(); ++x) {
      for (int y = name->y(); y < name->y() + name->height(); ++y) red += shot.pixelColor(x, y) == QColor(255, 0, 0);
    }
    // A threshold and not an exact number, since the count depends on the font in use.
    EXPECT_GT(red, 20) << "page " << page;
  }
}

TEST_F(SampleWindow, ALargerWindowGivesItsRoomToTheTreeAndTheLists) {
  // Lets the window finish its pending layout and painting, as this picture is the measure for two
  // comparisons: with the documented one and with the window after it has been enlarged and shrunk
  // again.
  QCoreApplication::processEvents();
  const QImage laidOut = View().grab().toImage();
  // At the laid-out size the window is the one docs/dialog.md shows (drawn
  // offscreen, as that picture was; another platform draws its own way).
  const char* source = std::getenv("VELMORA_SOURCE_DIR");
  // The comparison is skipped unless the source folder is given in the environment and the
  // platform is the one the documented picture was drawn on.
  if (source != nullptr && QGuiApplication::platformName() == "offscreen") {
    const QImage documented(QString::fromStdString(std::string(source) + "/docs/dialog.png"));
    ASSERT_FALSE(documented.isNull());
    // Equal sizes are a condition of the loop below, which reads both pictures at the same
    // positions.
    ASSERT_EQ(laidOut.size(), documented.size());
    int differing = 0;
    for (int y = 0; y < laidOut.height(); ++y)
      for (int x = 0; x < laidOut.width(); ++x) differing += laidOut.pixel(x, y) != documented.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the window at its laid-out size that differ from docs/dialog.png";
  }
  std::map<std::string, QRect> before;
  std::vector<std::string> onDialog;
  for (Control* control : Ctx().form.Controls()) {
    QWidget* widget = View().WidgetOf(control->Name());
    if (widget == nullptr) continue;
    before[control->Name()] = widget->geometry();
    // isVisibleTo asks whether the widget would show if the window did. Hidden controls are left
    // out, because they may share their place with others without disturbing anything.
    if (!control->Page() && widget->isVisibleTo(&View())) onDialog.push_back(control->Name());
  }
  const auto now = [&](const std::string& name) { return Widget<QWidget>(name.c_str())->geometry(); };

  View().resize(1200, 850);
  QCoreApplication::processEvents();
  ASSERT_EQ(View().size(), QSize(1200, 850));
  // The window grows by 394 pixels in width and 249 in height.
  const QSize extra(1200 - 806, 850 - 601);
  // Each of these must get at least about half of the new width, 394 / 2 - 1 = 196 pixels, and
  // more than a quarter of the new height, 249 / 4 = 62. The one pixel taken off allows for
  // rounding when the width is shared out.
  for (const char* grows : {"MultiPage2", "ListViewSel", "ErrorBox", "AsmTree1", "ListViewRem", "ListViewCld"}) {
    EXPECT_GE(now(grows).width(), before[grows].width() + extra.width() / 2 - 1) << grows;
    EXPECT_GT(now(grows).height(), before[grows].height() + extra.height() / 4) << grows;
  }
  // The buttons keep their size and their distance from the lower right corner: testcopy moves
  // from 688, 464 to 1082, 713 and stays 104 by 24.
  for (const char* button : {"testcopy", "DupAssembly", "SaveParameters", "ExitForm"})
    EXPECT_EQ(now(button), before[button].translated(extra.width(), extra.height())) << button;
  EXPECT_EQ(now("MultiPage1"), before["MultiPage1"]) << "the option pages stay as laid out";
  // Nothing leaves the window or comes to lie over another control.
  for (const std::string& a : onDialog) {
    EXPECT_TRUE(View().rect().contains(now(a))) << a;
    for (const std::string& b : onDialog) {
      // The names are ordered, so each pair is looked at once and no control is compared with
      // itself.
      if (a < b) {
        // Controls that already overlapped as laid out may go on doing so. What is checked is that
        // the resize neither adds an overlap nor removes one.
        EXPECT_EQ(now(a).intersects(now(b)), before[a].intersects(before[b])) << a << " and " << b;
      }
    }
  }
  for (Control* control : Ctx().form.Controls()) {
    if (!control->Page()) continue;
    // The parent is the page the control lies on, and both rectangles below are in that page's
    // coordinates.
    const QWidget* page = View().WidgetOf(control->Name())->parentWidget();
    if (page->isHidden()) continue;  // a page not shown has no size of its own yet
    EXPECT_TRUE(page->rect().contains(now(control->Name()))) << control->Name();
  }
  const std::filesystem::path artifacts = VELMORA_QT_ARTIFACT_DIR;
  std::filesystem::create_directories(artifacts);
  EXPECT_TRUE(View().grab().toImage().save(QString::fromStdString((artifacts / "dialog-1200x850.png").string())));

  // Back at the laid-out size, the window looks as it did.
  View().resize(806, 601);
  QCoreApplication::processEvents();
  // Going back must restore each place exactly. A layout that worked from the last size instead of
  // the laid-out one could drift by rounding with every resize.
  for (const auto& [name, place] : before) EXPECT_EQ(now(name), place) << name;
  EXPECT_TRUE(View().grab().toImage() == laidOut) << "the laid-out window drawn as before";
}

TEST_F(SampleWindow, WhileADuplicationRunsOnlyCancelTakesAClickAndClosingCancels) {
  WizardForm& form = Ctx().form;
  // No duplication is started: the run state is switched on by hand, which holds the window in it
  // for as long as the checks need.
  form.BeginRun();
  // The widgets are brought in line with the form when pending events are handled, so the checks
  // come after this call, here and again after EndRun.
  QCoreApplication::processEvents();
  auto* cancel = Widget<QAbstractButton>("CancelRun");
  EXPECT_TRUE(cancel->isVisible());
  EXPECT_EQ(cancel->text(), "Cancel");
  for (const char* name : {"testcopy", "DupAssembly", "ExitForm", "ListViewSel", "SuffixPrefix", "AsmTree1"})
    EXPECT_FALSE(Widget<QWidget>(name)->isEnabled()) << name;
  QTest::mouseClick(cancel, Qt::LeftButton);
  // The click does no more than leave a request. Nothing is running that could act on it, so the
  // state stays as it is until EndRun.
  EXPECT_TRUE(Ctx().CancelAsked);

  // The close box while the run goes on stops it and leaves the window open.
  Ctx().CancelAsked = false;
  // close() answers false when the window refuses the close event. The flag was cleared just
  // before, so the check that follows cannot pass on the click made earlier.
  EXPECT_FALSE(View().close());
  EXPECT_TRUE(Ctx().CancelAsked);
  EXPECT_FALSE(form.IsClosed());
  form.EndRun();
  QCoreApplication::processEvents();
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(Widget<QWidget>("testcopy")->isEnabled());
}

TEST_F(SampleWindow, ClicksAndTypingReachTheSettingsThroughTheHandlers) {
  // The window opens on the first page, so these buttons can be clicked without ShowPage.
  // ClickIndicator checks that they are visible.
  ClickIndicator("CopySelected");
  EXPECT_EQ(Ctx().Settings.copyScope, CopyScope::SelectedComponents);
  EXPECT_TRUE(Widget<QAbstractButton>("CopySelected")->isChecked());
  // The two scope buttons exclude each other: a click on one has to clear the other.
  EXPECT_FALSE(Widget<QAbstractButton>("CopyComplete")->isChecked());
  ClickIndicator("CopyComplete");
  EXPECT_EQ(Ctx().Settings.copyScope, CopyScope::CompleteStructure);
  // The box is ticked at the start, so a single click turns the setting off.
  ClickIndicator("OpenAsm");
  EXPECT_EQ(Ctx().Settings.openAfterDuplication, false);
  EXPECT_FALSE(Widget<QAbstractButton>("OpenAsm")->isChecked());

  ClickIndicator("Register");
  EXPECT_TRUE(Widget<QWidget>("ProjectBox")->isEnabled());
  EXPECT_TRUE(Widget<QWidget>("SelProject")->isVisible());
  // The second click takes the tick away again, and the project box and its label have to follow
  // in both directions.
  ClickIndicator("Register");
  EXPECT_FALSE(Widget<QWidget>("ProjectBox")->isEnabled());
  EXPECT_FALSE(Widget<QWidget>("SelProject")->isVisible());

  ShowPage(2);
  // Shows that the click on the tab reached the form as well, where the page number counts from
  // zero as in the widget.
  EXPECT_EQ(Ctx().form.MultiPage1.Value(), 2u);
  // The two text fields of the replacement come with its naming mode, so this one has to be hidden
  // before the mode is chosen and again once Prefix takes its place.
  EXPECT_FALSE(Widget<QWidget>("ReplaceText")->isVisible());
  ClickIndicator("replace");
  EXPECT_EQ(Ctx().Settings.namingMode, NamingMode::Replace);
  EXPECT_TRUE(Widget<QWidget>("ReplaceText")->isVisible());
  TypeInto("ReplaceText", "PUMP");
  TypeInto("ReplaceWithText", "VALVE");
  EXPECT_EQ(Ctx().Settings.replaceText, "PUMP");
  EXPECT_EQ(Ctx().Settings.replaceWithText, "VALVE");
  ClickIndicator("Prefix");
  EXPECT_EQ(Ctx().Settings.namingMode, NamingMode::Prefix);
  EXPECT_FALSE(Widget<QWidget>("ReplaceText")->isVisible());
  // The field held "_Rev1" from the start; as TypeInto selects that text first, the setting
  // becomes "_B" and not "_Rev1_B".
  TypeInto("SuffixPrefix", "_B");
  EXPECT_EQ(Ctx().Settings.affixText, "_B");

  ShowPage(4);
  ClickIndicator("NewDir");
  EXPECT_EQ(Ctx().Settings.targetDirectories, TargetDirectories::NewRoot);
  TypeInto("NewDirectory", "C:\\NEW");
  // The setting ends in a backslash that was not typed. The text arrives key by key, so the ending
  // must be worked out from the whole field each time and not added to the previous value, or
  // separators would pile up inside the path.
  EXPECT_EQ(Ctx().Settings.newRootDirectory, "C:\\NEW\\");
  ClickIndicator("Flat_Structure");
  EXPECT_EQ(Ctx().Settings.keepDirectoryLevels, true);
  ClickIndicator("OriginalDir");
  EXPECT_EQ(Ctx().Settings.targetDirectories, TargetDirectories::Original);
  // Choosing the original directories hides the field for the new one again.
  EXPECT_FALSE(Widget<QWidget>("NewDirectory")->isVisible());
}

TEST_F(SampleWindow, ThePatternBoxAndTheFieldListsWorkAsTheUserUsesThem) {
  ShowPage(1);
  auto* patterns = Widget<QPlainTextEdit>("FilterEditBox");
  patterns->setFocus();
  QTest::keyClicks(patterns, "^PUMP");
  QTest::keyClick(patterns, Qt::Key_Return);
  QTest::keyClicks(patterns, "^VALVE");
  // The Return key makes a bare line feed in the Qt editor, while the form holds its text with
  // CRLF line ends.
  EXPECT_EQ(Ctx().form.FilterEditBox.Text(), "^PUMP\r\n^VALVE");
  // Each line of the box becomes a pattern of its own, without its line end.
  EXPECT_EQ(Ctx().Settings.filterPatterns, (std::vector<std::string>{"^PUMP", "^VALVE"}));
  EXPECT_TRUE(Widget<QWidget>("FilterTitle")->isVisible());

  ShowPage(3);
  DoubleClickEntry("DBFieldList", "MATERIAL");
  DoubleClickEntry("DBFieldList", "MATERIAL");  // listed once only
  DoubleClickEntry("DBFieldList", "COST");
  // The fields stand in the order in which they were added, and the second double click on
  // MATERIAL has left no trace.
  EXPECT_EQ(Entries("FieldsToRead"), QStringList({"MATERIAL", "COST"}));
  EXPECT_EQ(Ctx().Settings.fieldsToRead, (std::vector<std::string>{"MATERIAL", "COST"}));
  // In the list of chosen fields the same gesture removes the entry, and both the list and the
  // setting have to lose it.
  DoubleClickEntry("FieldsToRead", "MATERIAL");
  EXPECT_EQ(Entries("FieldsToRead"), QStringList({"COST"}));
  EXPECT_EQ(Ctx().Settings.fieldsToRead, (std::vector<std::string>{"COST"}));
}

TEST_F(SampleWindow, ASimulationFillsTheListsAndTheNewTreeWithTheirIcons) {
  QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
  // The click returns when the simulation is over, so its result can be asked for at once. The
  // message of the run is printed if it failed.
  ASSERT_TRUE(Ctx().form.IsSimulationValid()) << Ctx().RunMessage;
  EXPECT_TRUE(Widget<QWidget>("DupAssembly")->isEnabled());

  auto* planned = Widget<QTreeWidget>("ListViewSel");
  ASSERT_EQ(planned->topLevelItemCount(), static_cast<int>(Ctx().form.ListViewSel.RowCount()));
  ASSERT_GT(planned->topLevelItemCount(), 1);
  // The rows of the form count from one and the items of Qt from zero, so Row(1) belongs to item
  // 0. The nodes of the tree below are numbered from one as well.
  EXPECT_EQ(planned->topLevelItem(0)->text(0), QString::fromStdString(Ctx().form.ListViewSel.Row(1).text));

  const TreeView& model = Ctx().form.AsmTree1;
  auto* tree = Widget<QTreeWidget>("AsmTree1");
  // At least two nodes are needed because Node(2) is read further down.
  ASSERT_GT(model.NodeCount(), 1u);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  const qt::IconSet* icons = View().IconsOf(model.ImageListName());
  ASSERT_NE(icons, nullptr);
  QTreeWidgetItem* top = tree->topLevelItem(0);
  EXPECT_EQ(top->text(0), QString::fromStdString(model.Node(1).text));
  // Icons cannot be compared directly, so both are drawn at 21 by 19 pixels and their images
  // compared.
  EXPECT_EQ(top->icon(0).pixmap(21, 19).toImage(), icons->ForKey(model.Node(1).image).pixmap(21, 19).toImage());
  // Both sides have to agree: the top item has children exactly when the second node hangs under
  // the first.
  EXPECT_EQ(top->childCount() > 0, model.Node(2).parent == 1);

  const std::filesystem::path artifacts = VELMORA_QT_ARTIFACT_DIR;
  std::filesystem::create_directories(artifacts);
  // Lets the window show the filled lists and the tree before its picture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(View().grab().save(QString::fromStdString((artifacts / "dialog-simulated.png").string())));
}

TEST_F(SampleWindow, ExitAndTheCloseBoxEndTheWizard) {
  QTest::mouseClick(Widget<QAbstractButton>("ExitForm"), Qt::LeftButton);
  EXPECT_TRUE(Ctx().form.IsClosed());
  EXPECT_FALSE(View().isVisible());

  // A closed form cannot be closed a second time for the test, so the close box gets a wizard of
  // its own on the same installation.
  test::QtWizard second(Sample(), "1000");
  ASSERT_EQ(second.Open(), StartupOutcome::FormOpened);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(second.view.get()));
  // With no run going on the window accepts the close event, and the form has to learn of it just
  // as it does from the Exit button.
  second.view->close();
  EXPECT_TRUE(second.ctx.form.IsClosed());
}

}  // namespace
}  // namespace velmora
