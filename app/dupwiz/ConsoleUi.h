#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "form/UiServices.h"

namespace velmora::dupwiz {

// The user-interface services of the command line: every message box and
// every text the CAD application sends to the user goes to the error stream
// as it appears and is kept, in order, for the state dump.
class ConsoleUi : public UiServices {
 public:
  explicit ConsoleUi(std::ostream& err) : err_(err) {}

  void MessageBox(std::string_view text) override;
  void Beep() override { ++beeps_; }
  // There is nobody to ask on the command line: the chooser answers the
  // directory set beforehand, "" (cancelled) when none was.
  std::string ChooseDirectory(std::string_view startDirectory, std::string_view title) override;
  void SetDirectoryAnswer(std::string directory) { directoryAnswer_ = std::move(directory); }

  // The sink of the CAD application's SendMsgToUser.
  void UserMessage(std::string_view text);

  const std::vector<std::string>& Messages() const { return messages_; }
  int Beeps() const { return beeps_; }

 private:
  void Emit(std::string_view text);

  std::ostream& err_;
  std::vector<std::string> messages_;
  std::string directoryAnswer_;
  int beeps_ = 0;
};

}  // namespace velmora::dupwiz
