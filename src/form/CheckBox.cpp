/*
 * Toggles and stores the tick; a click goes through SetValue(), so onChange fires before onClick.
 */
#include "form/CheckBox.h"

namespace velmora {

void CheckBox::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  Notify(Aspect::Value);
  RaiseChange();
}

bool CheckBox::Click() {
  if (!TakesInput()) return false;
  SetValue(!value_);
  Raise(onClick);
  return true;
}

}  // namespace velmora
