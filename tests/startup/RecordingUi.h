#pragma once

#include <string>
#include <vector>

#include "form/UiServices.h"

namespace velmora::test {

// Keeps every message the wizard shows, in order, with the texts the CAD
// application sends to the user.
class RecordingUi : public UiServices {
 public:
  void MessageBox(std::string_view text) override { messages.emplace_back(text); }
  void Beep() override {}
  std::string ChooseDirectory(std::string_view, std::string_view) override { return ""; }
  void UserMessage(const std::string& text) { messages.push_back(text); }

  std::vector<std::string> messages;
};

}  // namespace velmora::test
