// "Duplicate Document" in the window, as `dupwiz gui --select 1000` opens it:
// the view hands the click to the form, and the window follows what the
// handler does, closing on success and showing the report on failure.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include "QtWizard.h"
#include "TempDir.h"
#include "install/CreateInstallation.h"
#include "install/SampleProduct.h"

namespace velmora {
namespace {

// A fresh sample for each test: a duplication changes it.
class DuplicateButton : public test::QtWindowTest {
 protected:
  void SetUp() override {
    install::CreateInstallation(Sample(), install::SampleManifest());
    ASSERT_NO_FATAL_FAILURE(OpenWindow(Sample()));
    QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
    ASSERT_TRUE(Ctx().form.IsSimulationValid()) << Ctx().RunMessage;
  }

  std::filesystem::path Sample() const { return scratch_ / "sample installation"; }
  std::filesystem::path Host(const std::string& windowsPath) { return *wizard_->platform.Drives().ToHost(windowsPath); }

  test::TempDir scratch_;
};

TEST_F(DuplicateButton, DuplicatesAndClosesTheWindow) {
  const std::string top = Ctx().form.ListViewSel.Row(1).text;
  QTest::mouseClick(Widget<QAbstractButton>("DupAssembly"), Qt::LeftButton);

  EXPECT_TRUE(Ctx().Duplication.finished) << Ctx().RunMessage;
  EXPECT_TRUE(Ctx().form.IsClosed());
  EXPECT_FALSE(View().isVisible());
  EXPECT_EQ(Ctx().Duplication.copies.size(), Ctx().form.ListViewSel.RowCount());
  for (const CopiedDocument& copy : Ctx().Duplication.copies) EXPECT_TRUE(std::filesystem::exists(Host(copy.newPath)));
  EXPECT_EQ(Ctx().Duplication.opened, top);
  EXPECT_TRUE(wizard_->platform.Cad().IsOpen(top));
}

TEST_F(DuplicateButton, AFailedRunShowsTheReportAndAsksForANewSimulation) {
  // A file appears at a planned copy after the simulation.
  const std::string taken = Ctx().form.ListViewSel.Row(2).text;
  std::ofstream(Host(taken)) << "someone else's";
  QTest::mouseClick(Widget<QAbstractButton>("DupAssembly"), Qt::LeftButton);

  EXPECT_FALSE(Ctx().form.IsClosed());
  EXPECT_TRUE(View().isVisible());
  auto* report = Widget<QPlainTextEdit>("ErrorBox");
  EXPECT_EQ(report->toPlainText(), QString::fromStdString("Duplcation error  :\n" + taken + " already exists "));
  EXPECT_EQ(report->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(Widget<QTabWidget>("MultiPage2")->currentIndex(), 1) << "Reports in front";
  EXPECT_EQ(Widget<QWidget>("testcopy")->palette().color(QPalette::Button), QColor(0, 255, 0));
  EXPECT_FALSE(Widget<QWidget>("DupAssembly")->isEnabled());
  EXPECT_FALSE(std::filesystem::exists(Host(Ctx().form.ListViewSel.Row(1).text))) << "nothing of the run is left";

  // A new simulation sees the file and says so.
  QTest::mouseClick(Widget<QAbstractButton>("testcopy"), Qt::LeftButton);
  EXPECT_FALSE(Ctx().form.IsSimulationValid());
  EXPECT_EQ(report->toPlainText(), QString::fromStdString("Duplcation error  :\n" + taken + " already exists "));
}

}  // namespace
}  // namespace velmora
