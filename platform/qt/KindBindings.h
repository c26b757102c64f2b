#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "form/WizardForm.h"
#include "qt/ControlBinding.h"
#include "qt/Icons.h"

namespace velmora::qt {

// Where a new widget goes, and where list and tree icons come from.
struct BindingSite {
  QWidget* parent = nullptr;
  // The icons of the image list named so; null when there is none.
  std::function<const IconSet*(const std::string& imageListName)> iconsOf;
};

// The binding of one control, its widget made from the control's kind as a
// child of site.parent; null for a control that has no widget (an image list).
std::unique_ptr<ControlBinding> BindControl(Control& control, const BindingSite& site);

// The kinds, one group a file.
std::unique_ptr<ControlBinding> BindLabel(Label& label, QWidget* parent);
std::unique_ptr<ControlBinding> BindCommandButton(CommandButton& button, QWidget* parent);
std::unique_ptr<ControlBinding> BindOptionButton(OptionButton& button, QWidget* parent);
std::unique_ptr<ControlBinding> BindCheckBox(CheckBox& box, QWidget* parent);
std::unique_ptr<ControlBinding> BindTextBox(TextBox& box, QWidget* parent);
std::unique_ptr<ControlBinding> BindComboBox(ComboBox& box, QWidget* parent);
std::unique_ptr<ControlBinding> BindListBox(ListBox& list, QWidget* parent);
std::unique_ptr<ControlBinding> BindListView(ListView& list, const BindingSite& site);
std::unique_ptr<ControlBinding> BindTreeView(TreeView& tree, const BindingSite& site);
std::unique_ptr<ControlBinding> BindProgressBar(ProgressBar& bar, QWidget* parent);

// A page control also hands out the widgets of its pages, the parents of the
// controls that sit on them.
class PageBinding : public ControlBinding {
 public:
  using ControlBinding::ControlBinding;
  virtual QWidget* PageWidget(std::size_t index) const = 0;
  // Called with the height of the page area whenever it changes.
  std::function<void(int pageHeight)> onPageResized;
};
std::unique_ptr<PageBinding> BindPageControl(PageControl& pages, QWidget* parent);

}  // namespace velmora::qt
