#pragma once

#include "form/Control.h"

namespace velmora {

// A push button: Click() fires onClick while the button is shown and enabled.
class CommandButton : public Control {
 public:
  explicit CommandButton(std::string name) : Control(std::move(name), ControlKind::CommandButton) {}
};

}  // namespace velmora
