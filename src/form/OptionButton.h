#pragma once

#include <string>

#include "form/Control.h"

namespace velmora {

class OptionGroup;

// A radio button. Buttons of one exclusive group (OptionGroup) deselect each
// other: selecting one turns the selected one of its group off, and both fire
// onChange, in the group's report order.
class OptionButton : public Control {
 public:
  explicit OptionButton(std::string name) : Control(std::move(name), ControlKind::OptionButton) {}
  ~OptionButton() override;

  bool Value() const { return value_; }
  // true selects the button (and deselects its group); false deselects it
  // alone. Setting the value it has fires nothing.
  void SetValue(bool value);
  // The user's click selects the button (when it is not selected yet), then
  // fires onClick, also on a button that was selected already.
  bool Click() override;

  // The group name of the layout. Within one container, names that differ
  // only in letter case name one group.
  const std::string& GroupName() const { return groupName_; }
  void SetGroupName(std::string groupName) { groupName_ = std::move(groupName); }
  OptionGroup* Group() const { return group_; }

 private:
  friend class OptionGroup;
  bool value_ = false;
  std::string groupName_;
  OptionGroup* group_ = nullptr;
};

}  // namespace velmora
