/*
 * Runs the message boxes and the folder chooser of the Qt services as real Qt dialogs, with
 * temporary folders standing for the drives. Such a call blocks until its dialog is closed, so
 * each test first hands AnswerNextModal a function that deals with the dialog and closes it, and
 * then makes the call. What those functions read goes into the fixture's strings or into locals,
 * which are checked once the call has returned.
 */
#include "qt/QtUiServices.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "ModalAnswer.h"
#include "TempDir.h"

namespace velmora {
namespace {

using test::AnswerNextModal;

class QtUiServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(drive_ / "NEW ROOT" / "SUB");
    std::filesystem::create_directories(outside_);
  }

  // Picks folder in the chooser, and notes where the chooser started.
  void ChooseInDialog(const std::filesystem::path& folder) {
    // The folder is captured by value because the function runs later, when this helper has
    // already returned.
    AnswerNextModal([this, folder](QWidget* dialog) {
      auto* chooser = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(chooser, nullptr);
      // Read before setDirectory below replaces it, so started_ holds the folder the chooser was
      // opened on.
      started_ = chooser->directory().absolutePath().toStdString();
      title_ = chooser->windowTitle().toStdString();
      chooser->setDirectory(QString::fromStdString(folder.string()));
      static_cast<QDialog*>(chooser)->accept();  // the file dialog's own accept, through the base
    });
  }
  // Notes the text of the next message box and presses its only button.
  void ReadMessage() {
    AnswerNextModal([this](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      message_ = box->text().toStdString();
      ASSERT_EQ(box->buttons().size(), 1);
      EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
      box->buttons().front()->click();
    });
  }

  // The order of these members matters: the paths are built from dir_, the drive map from the
  // paths and the services from the map. Each test gets a new fixture and with it folders of its
  // own.
  test::TempDir dir_;
  const std::filesystem::path drive_ = dir_ / "drive c";
  const std::filesystem::path outside_ = dir_ / "elsewhere";
  fs::DriveMap drives_{{{"C:", drive_}, {"\\\\server\\share", dir_ / "share"}}};
  qt::QtUiServices ui_{drives_};
  std::string started_, title_, message_;
};

TEST_F(QtUiServicesTest, AMessageBoxShowsTheTextWithAnOkButton) {
  ReadMessage();
  ui_.MessageBox("Please select an assembly,part or drawing");
  EXPECT_EQ(message_, "Please select an assembly,part or drawing");
}

// A recovery's long list goes into the box's scrollable details, one line a
// file, and the box stays as small as its text.
TEST_F(QtUiServicesTest, ADetailedMessageBoxKeepsTheListApart) {
  std::string details;
  // No separator goes before the first line, so 3000 lines are joined by 2999 breaks, the number
  // counted below.
  for (int i = 0; i < 3000; ++i) details += (i ? "\r\n" : "") + fmt::format("removed C:\\NEW\\P{}.SLDPRT", i);
  std::string shown;
  int height = 0;
  AnswerNextModal([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(box, nullptr);
    message_ = box->text().toStdString();
    shown = box->detailedText().toStdString();
    height = box->height();
    box->button(QMessageBox::Ok)->click();
  });
  ui_.DetailedMessageBox("A duplication was interrupted; 3000 files and 0 directories removed.", details);
  EXPECT_EQ(message_, "A duplication was interrupted; 3000 files and 0 directories removed.");
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2999);
  // The list comes in with CRLF line ends and must be shown with bare line feeds.
  EXPECT_EQ(shown.find('\r'), std::string::npos);
  EXPECT_LT(height, 1000);
}

TEST_F(QtUiServicesTest, TheChooserStartsOnTheHostFolderOfTheStartAndAnswersAWindowsPath) {
  ChooseInDialog(drive_ / "NEW ROOT" / "SUB");
  EXPECT_EQ(ui_.ChooseDirectory("c:\\", "Select root directory for the new assembly"), "C:\\NEW ROOT\\SUB");
  EXPECT_EQ(std::filesystem::path(started_), std::filesystem::weakly_canonical(drive_));
  EXPECT_EQ(title_, "Select root directory for the new assembly");

  // The drive's own folder is answered with its trailing backslash, a folder below it without one.
  ChooseInDialog(drive_);
  EXPECT_EQ(ui_.ChooseDirectory("c:\\", "t"), "C:\\");
}

TEST_F(QtUiServicesTest, AFolderOnNoDriveIsRefusedWithTheDrivesNamed) {
  // Two dialogs follow each other within the one call, so both answers are prepared beforehand, in
  // the order in which the dialogs appear.
  ChooseInDialog(outside_);
  ReadMessage();
  EXPECT_EQ(ui_.ChooseDirectory("c:\\", "t"), "");
  EXPECT_NE(message_.find(outside_.string()), std::string::npos) << message_;
  EXPECT_NE(message_.find("is on no drive of this installation"), std::string::npos) << message_;
  EXPECT_NE(message_.find("C:\\ is the folder " + drive_.string()), std::string::npos) << message_;
}

TEST_F(QtUiServicesTest, CancellingTheChooserAnswersNothing) {
  AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(ui_.ChooseDirectory("c:\\", "t"), "");
}

TEST_F(QtUiServicesTest, AFolderReachedThroughALinkIsFoundOnItsDrive) {
  const std::filesystem::path link = dir_ / "link to c";
  std::filesystem::create_directory_symlink(drive_, link);
  // The drive's folder is the link itself while the chooser hands back the resolved path, so a
  // comparison of the two as plain text would find no common start.
  const fs::DriveMap linked{{{"D:", link}}};
  qt::QtUiServices ui{linked};
  // The chooser may hand back the folder with the link resolved.
  ChooseInDialog(std::filesystem::canonical(drive_ / "NEW ROOT"));
  EXPECT_EQ(ui.ChooseDirectory("d:\\", "t"), "D:\\NEW ROOT");
}

}  // namespace
}  // namespace velmora
