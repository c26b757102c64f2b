/*
 * Stores a radio button's value, but leaves selection to its group, if any, since the others must
 * be deselected too.
 */
#include "form/OptionButton.h"

#include "form/OptionGroup.h"

namespace velmora {

OptionButton::~OptionButton() {
  // The group holds a plain pointer to this button, which would otherwise dangle.
  if (group_ != nullptr) group_->Leave(*this);
}

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  if (value && group_ != nullptr) {
    group_->Select(*this);
    return;
  }
  value_ = value;
  Notify(Aspect::Value);
  RaiseChange();
}

bool OptionButton::Click() {
  if (!TakesInput()) return false;
  SetValue(true);
  Raise(onClick);
  return true;
}

}  // namespace velmora
