// The window while "Simulate Duplication" runs on a product of a few hundred
// documents: it keeps handling its events (a timer fires, the tree repaints)
// but takes no click, and the tree's column is fitted once, not per node.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QHeaderView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "QtWizard.h"
#include "TempDir.h"
#include "install/Generator.h"

namespace velmora {
namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};

class LiveWindow : public test::QtWindowTest {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new test::TempDir();
    install::GeneratorOptions product;
    product.levels = {8, 40};  // 8 assemblies of 40 parts each
    product.drawingsPerAssembly = 1;
    install::GenerateInstallation(Product(), product);
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }
  static std::filesystem::path Product() { return *scratch_ / "generated product"; }
  void SetUp() override { OpenWindow(Product()); }

  static test::TempDir* scratch_;
};

test::TempDir* LiveWindow::scratch_ = nullptr;

TEST_F(LiveWindow, HandlesItsEventsWhileASimulationRunsButTakesNoClick) {
  WizardForm& form = Ctx().form;
  auto* tree = Widget<QTreeWidget>("AsmTree1");
  PaintCounter treePaints;
  tree->viewport()->installEventFilter(&treePaints);
  int ticksDuringRun = 0;
  int paintsDuringRun = 0;
  bool clicksTaken = false;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (!form.IsRunning()) return;
    ++ticksDuringRun;
    paintsDuringRun = treePaints.paints;
    EXPECT_FALSE(Widget<QWidget>("testcopy")->isEnabled());
    EXPECT_FALSE(Widget<QWidget>("CancelRun")->isVisible()) << "a simulation cannot be stopped";
    // Neither a click on a button nor one on the tree starts a handler.
    QTest::mouseClick(Widget<QAbstractButton>("SaveParameters"), Qt::LeftButton);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    clicksTaken = clicksTaken || form.AsmTree1.SelectedIndex() != 0;
  });
  std::size_t saves = 0;
  form.SaveParameters.onClick = [&] { ++saves; };
  ticks.start(5);
  treePaints.paints = 0;
  QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
  ticks.stop();

  ASSERT_TRUE(form.IsSimulationValid()) << Ctx().RunMessage;
  EXPECT_GT(ticksDuringRun, 1) << "the event loop ran while the simulation did";
  EXPECT_GT(paintsDuringRun, 0) << "the tree was drawn while the simulation ran";
  EXPECT_EQ(saves, 0u);
  EXPECT_FALSE(clicksTaken);
  EXPECT_TRUE(Widget<QWidget>("testcopy")->isEnabled());
  EXPECT_TRUE(Widget<QWidget>("DupAssembly")->isEnabled());
  tree->removeEventFilter(&treePaints);

  // What was added a batch at a time is the model's tree: every node under
  // its parent, in order, with its text.
  const TreeView& model = form.AsmTree1;
  std::size_t shown = 0;
  std::vector<QTreeWidgetItem*> pending;
  for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) pending.push_back(tree->topLevelItem(i));
  while (!pending.empty()) {
    QTreeWidgetItem* item = pending.back();
    pending.pop_back();
    ++shown;
    ASSERT_EQ(item->data(0, Qt::UserRole).toULongLong(), shown) << "nodes in the order they were added";
    const TreeNode& node = model.Node(shown);
    EXPECT_EQ(item->text(0).toStdString(), node.text);
    EXPECT_EQ(item->parent() ? item->parent()->data(0, Qt::UserRole).toULongLong() : 0u, node.parent);
    EXPECT_EQ(item->isExpanded(), node.expanded);
    for (int c = item->childCount() - 1; c >= 0; --c) pending.push_back(item->child(c));
  }
  EXPECT_EQ(shown, model.NodeCount());
  EXPECT_GT(shown, 300u);
  EXPECT_EQ(Widget<QTreeWidget>("ListViewSel")->topLevelItemCount(), static_cast<int>(form.ListViewSel.RowCount()));
}

TEST_F(LiveWindow, TheCloseBoxDuringASimulationClosesTheWindowOnceItIsOver) {
  WizardForm& form = Ctx().form;
  bool closedDuringRun = false;
  bool asked = false;
  QTimer ticks;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    if (!form.IsRunning() || asked) return;
    asked = true;
    EXPECT_FALSE(View().close()) << "the window stays while the run goes on";
    closedDuringRun = form.IsClosed();
  });
  ticks.start(5);
  QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
  ticks.stop();
  ASSERT_TRUE(asked);
  EXPECT_FALSE(closedDuringRun);
  EXPECT_TRUE(form.IsSimulationValid()) << "the run went to its end";
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.IsClosed());
  EXPECT_FALSE(View().isVisible());
}

// Fitting the column measures the shown nodes: done for every node that
// changes, a long run of changes measures them again and again.
TEST_F(LiveWindow, TheTreeColumnIsFittedOnceAfterTheFillAndOnceAfterRenames) {
  auto* tree = Widget<QTreeWidget>("AsmTree1");
  QHeaderView* header = tree->header();
  int fits = 0;
  QObject::connect(header, &QHeaderView::sectionResized, [&](int, int, int) { ++fits; });
  QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
  ASSERT_TRUE(Ctx().form.IsSimulationValid()) << Ctx().RunMessage;
  QCoreApplication::processEvents();
  EXPECT_EQ(fits, 1);
  const auto contentsWidth = [&] {
    return std::max(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0), header->sectionSizeHint(0));
  };
  EXPECT_EQ(header->sectionSize(0), contentsWidth());

  // The shown nodes (the top document's components) renamed one by one,
  // each longer than the one before.
  TreeView& model = Ctx().form.AsmTree1;
  fits = 0;
  std::string name = "RENAMED";
  for (std::size_t i = 2; i <= model.NodeCount(); ++i) {
    if (model.Node(i).parent != 1) continue;
    name += "_LONGER";
    model.SetNodeText(i, name + ".SLDASM");
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(fits, 1);
  EXPECT_EQ(header->sectionSize(0), contentsWidth());
}

}  // namespace
}  // namespace velmora
