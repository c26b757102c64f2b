#pragma once

#include "form/Control.h"

namespace velmora {

// A text on the dialog; its caption is all it holds.
class Label : public Control {
 public:
  explicit Label(std::string name) : Control(std::move(name), ControlKind::Label) {}
};

}  // namespace velmora
