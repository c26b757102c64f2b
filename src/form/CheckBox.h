#pragma once

#include "form/Control.h"

namespace velmora {

class CheckBox : public Control {
 public:
  explicit CheckBox(std::string name) : Control(std::move(name), ControlKind::CheckBox) {}

  bool Value() const { return value_; }
  // Fires onChange when the tick actually changes.
  void SetValue(bool value);
  // The user's click toggles the tick (firing onChange), then fires onClick.
  bool Click() override;

 private:
  bool value_ = false;
};

}  // namespace velmora
