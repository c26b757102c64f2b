#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Control;
class OptionButton;

// In which order a group reports its changes when one button takes over from
// another. Toolkits differ here, so handlers must give the same result in
// either order. All values are already final when the first change fires.
enum class GroupReportOrder { SelectedFirst, DeselectedFirst };

// One exclusive group of option buttons.
class OptionGroup {
 public:
  OptionGroup() = default;
  OptionGroup(const OptionGroup&) = delete;
  OptionGroup& operator=(const OptionGroup&) = delete;
  ~OptionGroup();

  // Makes the button a member; a button belongs to at most one group.
  void Join(OptionButton& button);
  void Leave(OptionButton& button);
  const std::vector<OptionButton*>& Members() const { return members_; }

  GroupReportOrder ReportOrder() const { return order_; }
  void SetReportOrder(GroupReportOrder order) { order_ = order; }

  // Selects the button and deselects the others; fires the change of each
  // button whose value changed. Called by OptionButton::SetValue(true).
  void Select(OptionButton& chosen);

  // The exclusive groups of a set of controls: buttons on the same page (or
  // all directly on the dialog) whose group names are equal without regard to
  // letter case. Buttons without a group name form their container's group.
  static std::vector<std::unique_ptr<OptionGroup>> Build(const std::vector<Control*>& controls);

 private:
  std::vector<OptionButton*> members_;
  GroupReportOrder order_ = GroupReportOrder::SelectedFirst;
};

}  // namespace velmora
