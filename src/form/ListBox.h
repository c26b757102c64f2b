#pragma once

#include <string>
#include <vector>

#include "form/Control.h"

namespace velmora {

// A list of texts with one selected entry. Indices count from 0; -1 is no
// selection.
class ListBox : public Control {
 public:
  explicit ListBox(std::string name) : Control(std::move(name), ControlKind::ListBox) {}

  const std::vector<std::string>& Items() const { return items_; }
  std::size_t ItemCount() const { return items_.size(); }
  void AddItem(std::string item);
  // Removes the entry at index; an index out of range throws std::out_of_range.
  // The selection follows its entry; removing the selected entry clears it.
  void RemoveItem(std::size_t index);

  int ListIndex() const { return listIndex_; }
  // Fires onChange when the index actually changes; -1 clears the selection.
  // An index outside the list throws std::out_of_range.
  void SetListIndex(int index);
  // The selected entry, or "" when none is selected.
  std::string SelectedEntry() const;

  // The user double-clicks the entry at index: it becomes the selected entry,
  // then onDblClick fires. False (and nothing happens) when the box takes no
  // input or the index names no entry.
  bool DblClickItem(std::size_t index);

 private:
  void MoveSelection(int index);
  std::vector<std::string> items_;
  int listIndex_ = -1;
};

}  // namespace velmora
