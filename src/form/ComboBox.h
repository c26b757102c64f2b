#pragma once

#include <string>
#include <vector>

#include "form/Control.h"

namespace velmora {

// An input box with a drop-down list of entries.
class ComboBox : public Control {
 public:
  explicit ComboBox(std::string name) : Control(std::move(name), ControlKind::ComboBox) {}

  const std::vector<std::string>& Items() const { return items_; }
  void AddItem(std::string item);

  const std::string& Text() const { return text_; }
  // Fires onChange when the text actually changes.
  void SetText(std::string text);
  // The index of the first entry equal to the text, or -1.
  int ListIndex() const;
  // The user picks an entry from the list: its text becomes the box's text.
  bool ChooseItem(std::size_t index);

  // Layout: the user may type a text of his own; the drop button shows always;
  // typing is completed from the entries.
  bool Editable() const { return editable_; }
  bool DropButtonAlways() const { return dropButtonAlways_; }
  bool CompletesEntries() const { return completesEntries_; }
  void SetStyle(bool editable, bool dropButtonAlways, bool completesEntries);

 private:
  std::vector<std::string> items_;
  std::string text_;
  bool editable_ = true;
  bool dropButtonAlways_ = false;
  bool completesEntries_ = false;
};

}  // namespace velmora
