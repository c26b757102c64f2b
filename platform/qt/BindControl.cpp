/*
 * Turns a control's kind into the binding that shows it. The casts are unchecked and trust Kind(),
 * so a control must report the kind of its real class. FormView::Bind sends page controls to
 * BindPageControl itself, because it needs the PageBinding type, and the other kinds here.
 */
#include "qt/KindBindings.h"

namespace velmora::qt {

std::unique_ptr<ControlBinding> BindControl(Control& control, const BindingSite& site) {
  QWidget* parent = site.parent;
  switch (control.Kind()) {
    case ControlKind::Label: return BindLabel(static_cast<Label&>(control), parent);
    case ControlKind::CommandButton: return BindCommandButton(static_cast<CommandButton&>(control), parent);
    case ControlKind::OptionButton: return BindOptionButton(static_cast<OptionButton&>(control), parent);
    case ControlKind::CheckBox: return BindCheckBox(static_cast<CheckBox&>(control), parent);
    case ControlKind::TextBox: return BindTextBox(static_cast<TextBox&>(control), parent);
    case ControlKind::ComboBox: return BindComboBox(static_cast<ComboBox&>(control), parent);
    case ControlKind::ListBox: return BindListBox(static_cast<ListBox&>(control), parent);
    // List and tree views take the whole site, which also carries the lookup from an image list's
    // name to its icons.
    case ControlKind::ListView: return BindListView(static_cast<ListView&>(control), site);
    case ControlKind::TreeView: return BindTreeView(static_cast<TreeView&>(control), site);
    case ControlKind::PageControl: return BindPageControl(static_cast<PageControl&>(control), parent);
    case ControlKind::ProgressBar: return BindProgressBar(static_cast<ProgressBar&>(control), parent);
    case ControlKind::ImageList: return nullptr;  // its images are drawn where they are used
  }
  // FormView::Bind takes null as a control without a widget.
  return nullptr;
}

}  // namespace velmora::qt
