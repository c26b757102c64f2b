/*
 * Stores the entries and the text separately; the selected index is not kept but searched for from
 * the text each time.
 */
#include "form/ComboBox.h"

#include <algorithm>

namespace velmora {

void ComboBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Aspect::Items);
}

void ComboBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Aspect::Text);
  RaiseChange();
}

int ComboBox::ListIndex() const {
  auto it = std::find(items_.begin(), items_.end(), text_);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

bool ComboBox::ChooseItem(std::size_t index) {
  if (!TakesInput() || index >= items_.size()) return false;
  // SetText does the reporting, so picking the entry already shown returns true but fires nothing.
  SetText(items_[index]);
  return true;
}

void ComboBox::SetStyle(bool editable, bool dropButtonAlways, bool completesEntries) {
  editable_ = editable;
  dropButtonAlways_ = dropButtonAlways;
  completesEntries_ = completesEntries;
}

}  // namespace velmora
