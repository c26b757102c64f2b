#include "form/OptionGroup.h"

#include <map>
#include <tuple>

#include "form/OptionButton.h"
#include "text/UpperCaseKey.h"

namespace velmora {

OptionGroup::~OptionGroup() {
  for (OptionButton* member : members_) member->group_ = nullptr;
}

void OptionGroup::Join(OptionButton& button) {
  if (button.group_ == this) return;
  if (button.group_ != nullptr) button.group_->Leave(button);
  button.group_ = this;
  members_.push_back(&button);
}

void OptionGroup::Leave(OptionButton& button) {
  if (button.group_ != this) return;
  std::erase(members_, &button);
  button.group_ = nullptr;
}

void OptionGroup::Select(OptionButton& chosen) {
  if (chosen.value_) return;
  // Every value is final before the first change fires, so a handler sees
  // the group as it ends up, whichever order the changes come in.
  std::vector<OptionButton*> deselected;
  for (OptionButton* member : members_) {
    if (member != &chosen && member->value_) {
      member->value_ = false;
      deselected.push_back(member);
    }
  }
  chosen.value_ = true;
  chosen.Notify(Aspect::Value);
  for (OptionButton* member : deselected) member->Notify(Aspect::Value);

  if (order_ == GroupReportOrder::SelectedFirst) chosen.RaiseChange();
  for (OptionButton* member : deselected) member->RaiseChange();
  if (order_ == GroupReportOrder::DeselectedFirst) chosen.RaiseChange();
}

std::vector<std::unique_ptr<OptionGroup>> OptionGroup::Build(const std::vector<Control*>& controls) {
  // Key: the container (page control and page, or the dialog) and the group
  // name in upper case.
  using Key = std::tuple<std::string, std::size_t, std::string>;
  std::map<Key, OptionGroup*> byKey;
  std::vector<std::unique_ptr<OptionGroup>> groups;
  for (Control* control : controls) {
    if (control->Kind() != ControlKind::OptionButton) continue;
    auto& button = static_cast<OptionButton&>(*control);
    const auto& page = button.Page();
    Key key{page ? page->control : std::string(), page ? page->index : 0, UpperCaseKey(button.GroupName())};
    auto [it, added] = byKey.try_emplace(key, nullptr);
    if (added) {
      groups.push_back(std::make_unique<OptionGroup>());
      it->second = groups.back().get();
    }
    it->second->Join(button);
  }
  return groups;
}

}  // namespace velmora
