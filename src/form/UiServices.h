#pragma once

#include <string>
#include <string_view>

#include "files/DirectoryChooser.h"

namespace velmora {

// What the dialog toolkit offers besides its controls: message boxes with an OK
// button only, the system beep and the directory chooser.
class UiServices : public DirectoryChooser {
 public:
  virtual void MessageBox(std::string_view text) = 0;
  // A message with a list that may be long (what a recovery removed): a
  // toolkit that can shows the list apart, scrollable, below the text; by
  // default it follows the text, one line each.
  virtual void DetailedMessageBox(std::string_view text, std::string_view details) {
    MessageBox(details.empty() ? std::string(text) : std::string(text) + "\r\n" + std::string(details));
  }
  virtual void Beep() = 0;
};

}  // namespace velmora
