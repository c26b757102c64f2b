/*
 * Keeps a list of texts and the index of its selected entry in step. RemoveItem, SetListIndex and
 * DblClickItem change the selection through MoveSelection, which tells the observer before it
 * fires onChange and does nothing when the index stays the same.
 */
#include "form/ListBox.h"

#include <fmt/format.h>

#include <stdexcept>

namespace velmora {

void ListBox::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Notify(Aspect::Items);
}

void ListBox::RemoveItem(std::size_t index) {
  if (index >= items_.size()) {
    throw std::out_of_range(fmt::format("{}: no entry {} to remove (the list holds {})", Name(), index, items_.size()));
  }
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  Notify(Aspect::Items);
  const int removed = static_cast<int>(index);
  // With entry 3 selected, removing entry 1 moves the index to 2, removing entry 3 makes it -1,
  // and removing entry 5 leaves it alone.
  if (listIndex_ == removed) {
    MoveSelection(-1);
  } else if (listIndex_ > removed) {
    MoveSelection(listIndex_ - 1);
  }
}

void ListBox::SetListIndex(int index) {
  // The cast keeps the comparison signed; against an unsigned size, -1 would turn into a huge
  // number and be refused.
  if (index < -1 || index >= static_cast<int>(items_.size())) {
    throw std::out_of_range(fmt::format("{}: no entry {} to select (the list holds {})", Name(), index, items_.size()));
  }
  MoveSelection(index);
}

void ListBox::MoveSelection(int index) {
  if (index == listIndex_) return;
  listIndex_ = index;
  Notify(Aspect::ListIndex);
  RaiseChange();
}

std::string ListBox::SelectedEntry() const {
  if (listIndex_ < 0) return {};
  return items_[static_cast<std::size_t>(listIndex_)];
}

bool ListBox::DblClickItem(std::size_t index) {
  if (!TakesInput() || index >= items_.size()) return false;
  MoveSelection(static_cast<int>(index));
  Raise(onDblClick);
  return true;
}

}  // namespace velmora
