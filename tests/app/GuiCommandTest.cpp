// "dupwiz gui" as a user runs it: the window opens on the selection with the
// options given, and a script does what the user does in it.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "InProcess.h"
#include "ModalAnswer.h"
#include "TempDir.h"

namespace velmora {
namespace {

using test::ProcessResult;

// Runs script on the wizard's window once it is up, from the event loop the
// command runs, for as long as the object lives. A window that never comes
// up ends the loop, so that the test fails rather than hangs.
class WindowScript {
 public:
  explicit WindowScript(std::function<void(QWidget& window)> script) : script_(std::move(script)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }
  ~WindowScript() { EXPECT_TRUE(ran_) << "the window never came up"; }
  WindowScript(const WindowScript&) = delete;
  WindowScript& operator=(const WindowScript&) = delete;

 private:
  void Poll() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->objectName() != "UserForm1" || !window->isVisible()) continue;
      poll_.stop();
      ran_ = true;
      script_(*window);
      return;
    }
    if (++polls_ == kPatience) {
      poll_.stop();
      QApplication::exit();
    }
  }

  static constexpr int kPatience = 6000;  // polls of 10 ms
  std::function<void(QWidget&)> script_;
  QTimer poll_;
  int polls_ = 0;
  bool ran_ = false;
};

template <class W>
W* Child(QWidget& window, const char* name) {
  W* widget = window.findChild<W*>(name);
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// A fresh sample for each test: a duplication changes it.
class GuiCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Install(Sample())); }
  static void Install(const std::filesystem::path& folder) {
    const ProcessResult init = test::RunVault({"init", folder.string(), "--sample"});
    ASSERT_EQ(init.status, 0) << init.err;
  }
  std::filesystem::path Sample() const { return scratch_ / "sample installation"; }

  // dupwiz --installation installation --select 1000 command options...
  ProcessResult Dupwiz(const std::string& command, const std::vector<std::string>& options = {},
                       const std::filesystem::path& installation = {}) {
    const std::filesystem::path folder = installation.empty() ? Sample() : installation;
    std::vector<std::string> args{"--installation", folder.string(), "--select", "1000", command};
    args.insert(args.end(), options.begin(), options.end());
    return test::RunDupwiz(args, scratch_.path());
  }

  test::TempDir scratch_;
};

TEST_F(GuiCommand, OpensOnTheSelectionWithTheOptionsGivenAndClosesWithTheWindow) {
  QString caption;
  QString suffix;
  const WindowScript script([&](QWidget& window) {
    if (auto* name = Child<QLabel>(window, "AssemblyName")) caption = name->text();
    if (auto* text = Child<QLineEdit>(window, "SuffixPrefix")) suffix = text->text();
    window.close();
  });
  const ProcessResult run = Dupwiz("gui", {"--suffix", "_B"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(caption.toStdString(), "PUMP-1000");
  EXPECT_EQ(suffix.toStdString(), "_B");
}

TEST_F(GuiCommand, ADuplicationInTheWindowIsToldAsDuplicateTellsIt) {
  QString told;
  const WindowScript script([&](QWidget& window) {
    QTest::mouseClick(Child<QAbstractButton>(window, "testcopy"), Qt::LeftButton);
    // What is open now is told in a box once the window has closed.
    test::AnswerNextModal([&](QWidget* dialog) {
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) told = box->text();
      dialog->close();
    });
    QTest::mouseClick(Child<QAbstractButton>(window, "DupAssembly"), Qt::LeftButton);
  });
  const ProcessResult run = Dupwiz("gui");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(told.toStdString(), "The new document C:\\VAULT\\SHARED\\Pump Station\\PUMP-1000_Rev1.SLDASM is open.");

  // The same duplication on a second sample, from the command line.
  const std::filesystem::path second = scratch_ / "second sample";
  ASSERT_NO_FATAL_FAILURE(Install(second));
  const ProcessResult duplicate = Dupwiz("duplicate", {}, second);
  ASSERT_EQ(duplicate.status, 0) << duplicate.err;
  EXPECT_EQ(run.out, duplicate.out);
}

}  // namespace
}  // namespace velmora
