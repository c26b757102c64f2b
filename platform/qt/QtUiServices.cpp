/*
 * Shows the wizard's modal message boxes and lets the user pick a host folder, answered as a
 * Windows path. Text crosses into Qt as UTF-8. A chosen folder goes through the drive map, first
 * as given and then with links resolved; if both lookups fail, the user sees the list of mapped
 * drives and the caller gets the same empty string as after a cancel.
 */
#include "qt/QtUiServices.h"

#include <filesystem>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "form/WizardForm.h"

namespace velmora::qt {

namespace {

// The size is passed along because a string_view need not end in a null character.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The Windows path of a host folder. The chooser may hand back a path whose
// links are resolved, so when the plain path is on no drive, the drives are
// compared with their links resolved too.
std::optional<std::string> WindowsPathOf(const fs::DriveMap& drives, const std::filesystem::path& folder) {
  if (std::optional<std::string> path = drives.ToWindows(folder)) return path;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(folder, error);
  if (error) return std::nullopt;
  std::vector<fs::DriveMapping> resolved;
  // Both sides must be resolved: with C: mapped to /w/c, a link to /data/c, the choice
  // /data/c/Work matches only once the mapping reads /data/c too.
  for (const fs::DriveMapping& mapping : drives.Mappings()) {
    std::error_code ignored;
    const std::filesystem::path hostDirectory = std::filesystem::weakly_canonical(mapping.hostDirectory, ignored);
    // A drive whose directory cannot be resolved keeps its plain path, so one failure does not
    // drop it from the comparison.
    resolved.push_back({mapping.root, ignored ? mapping.hostDirectory : hostDirectory});
  }
  return fs::DriveMap(std::move(resolved)).ToWindows(real);
}

}  // namespace

void QtUiServices::MessageBox(std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(WizardForm::Title), ToQString(text), QMessageBox::Ok, window_);
  // Otherwise Qt may take text that looks like markup for rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtUiServices::DetailedMessageBox(std::string_view text, std::string_view details) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(WizardForm::Title), ToQString(text), QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  if (!details.empty()) box.setDetailedText(ToQString(details).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  box.exec();
}

void QtUiServices::Beep() { QApplication::beep(); }

std::string QtUiServices::ChooseDirectory(std::string_view startDirectory, std::string_view title) {
  QString start;
  // An unmapped or missing start folder leaves start empty, and Qt then picks the initial
  // directory.
  if (const std::optional<std::filesystem::path> host = drives_.ToHost(startDirectory)) {
    std::error_code ignored;
    if (std::filesystem::is_directory(*host, ignored)) start = QString::fromStdString(host->string());
  }
  const QString chosen = QFileDialog::getExistingDirectory(window_, ToQString(title), start, QFileDialog::ShowDirsOnly);
  if (chosen.isEmpty()) return "";

  const std::filesystem::path folder = chosen.toStdString();
  if (std::optional<std::string> path = WindowsPathOf(drives_, folder)) return *path;
  MessageBox(
      fmt::format("The folder {} is on no drive of this installation, so the wizard cannot use it.\n"
                  "Choose a folder on one of these drives:\n{}",
                  folder.string(), DrivesText()));
  return "";
}

std::string QtUiServices::DrivesText() const {
  if (drives_.Mappings().empty()) return "(the installation maps no drives)";
  std::string text;
  for (const fs::DriveMapping& mapping : drives_.Mappings()) {
    text += fmt::format("{}\\ is the folder {}\n", mapping.root, mapping.hostDirectory.string());
  }
  // Drops the last line break; the early return for an empty map guarantees there is one.
  text.pop_back();
  return text;
}

}  // namespace velmora::qt
