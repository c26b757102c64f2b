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
  virtual void Beep() = 0;
};

}  // namespace velmora
