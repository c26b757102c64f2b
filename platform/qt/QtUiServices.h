#pragma once

#include <string>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "form/UiServices.h"
#include "fs/DriveMap.h"

namespace velmora::qt {

// The dialog toolkit's services on Qt: message boxes with an OK button, the
// system beep and a directory chooser that browses the host's folders and
// answers in Windows paths through the installation's drive map.
class QtUiServices : public UiServices {
 public:
  // The drive map must outlive the services.
  explicit QtUiServices(const fs::DriveMap& drives) : drives_(drives) {}

  // The window the dialogs belong to; none before it is shown.
  void SetWindow(QWidget* window) { window_ = window; }

  void MessageBox(std::string_view text) override;
  // The details in the box's scrollable detail area, the text above it.
  void DetailedMessageBox(std::string_view text, std::string_view details) override;
  void Beep() override;
  // The chosen folder as a Windows path, "" when the user cancelled. A
  // folder on no mapped drive has no Windows path: the user is told so and
  // the answer is "", as if cancelled.
  std::string ChooseDirectory(std::string_view startDirectory, std::string_view title) override;

 private:
  std::string DrivesText() const;

  const fs::DriveMap& drives_;
  QPointer<QWidget> window_;
};

}  // namespace velmora::qt
