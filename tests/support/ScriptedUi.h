#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "form/UiServices.h"

namespace velmora::test {

// A UI that keeps every message shown to the user, in order (the CAD
// application's messages included), counts the beeps and answers the
// directory chooser from a script: each call takes the next answer ("" =
// cancelled; cancelled when the script has run out).
class ScriptedUi : public UiServices {
 public:
  struct ChooserCall {
    std::string start;
    std::string title;
  };

  void MessageBox(std::string_view text) override { messages.emplace_back(text); }
  void Beep() override { ++beeps; }
  std::string ChooseDirectory(std::string_view start, std::string_view title) override {
    chooserCalls.push_back({std::string(start), std::string(title)});
    if (chooserAnswers.empty()) return "";
    std::string answer = chooserAnswers.front();
    chooserAnswers.pop_front();
    return answer;
  }
  // A text the CAD application sends to the user.
  void UserMessage(std::string_view text) { messages.emplace_back(text); }

  std::vector<std::string> messages;
  std::deque<std::string> chooserAnswers;
  std::vector<ChooserCall> chooserCalls;
  int beeps = 0;
};

}  // namespace velmora::test
