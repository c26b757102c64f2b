#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/ControlChange.h"
#include "form/ControlLayout.h"

namespace velmora {

enum class ControlKind {
  Label,
  CommandButton,
  OptionButton,
  CheckBox,
  TextBox,
  ListBox,
  ComboBox,
  ListView,
  TreeView,
  PageControl,
  ProgressBar,
  ImageList,
};

// "label", "command_button", "option_button", ... as the state dump writes them.
std::string_view KindName(ControlKind kind);

// One control of a dialog: the data every kind shares, and the three event slots.
//
// Event semantics, the same whatever toolkit shows the form:
// - onChange fires when the control's value (option, check box, text, list
//   index, page, progress) actually changes, whether the user or code set it;
//   setting the value it already has fires nothing.
// - onClick and onDblClick fire on user actions (Click(), DblClick() and the
//   kind-specific actions). A hidden or disabled control takes no user action:
//   the call returns false and nothing fires.
// - Every change of any property is also reported to the observer, which is
//   how a view mirrors the model; the observer fires before the event slots.
// A handler may itself change controls; events then nest.
class Control {
 public:
  Control(std::string name, ControlKind kind);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }

  // The caption of labels, buttons, option buttons and check boxes.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const std::string& ToolTip() const { return toolTip_; }
  void SetToolTip(std::string toolTip);

  const Geometry& Place() const { return place_; }
  void SetPlace(Geometry place);
  // The page the control sits on; none for a control directly on the dialog.
  const std::optional<PagePlace>& Page() const { return page_; }
  void SetPage(PagePlace page) { page_ = std::move(page); }
  // How the control follows a larger window; by default it stays as laid out.
  const Growth& Grows() const { return growth_; }
  void SetGrowth(Growth growth) { growth_ = growth; }

  const FontSpec& Font() const { return font_; }
  void SetFont(FontSpec font);
  Colour BackColour() const { return backColour_; }
  void SetBackColour(Colour colour);
  Colour ForeColour() const { return foreColour_; }
  void SetForeColour(Colour colour);
  TextAlign Align() const { return align_; }
  void SetAlign(TextAlign align);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Whether a user can act on the control: shown and enabled.
  bool TakesInput() const { return visible_ && enabled_; }

  // User actions. Option buttons select themselves and check boxes toggle
  // before the click fires.
  virtual bool Click();
  virtual bool DblClick();

  std::function<void()> onChange;
  std::function<void()> onClick;
  std::function<void()> onDblClick;

  // The one observer of this control. WizardForm takes it for its own
  // observers: on a form, watch through WizardForm::AddObserver.
  void SetObserver(ChangeObserver observer) { observer_ = std::move(observer); }

 protected:
  void Notify(Aspect aspect, std::size_t index = 0) const;
  // Calls a slot on a copy, so that a handler may replace the slot it runs in.
  static void Raise(const std::function<void()>& slot);
  void RaiseChange() const { Raise(onChange); }

 private:
  std::string name_;
  ControlKind kind_;
  std::string caption_;
  std::string toolTip_;
  Geometry place_;
  std::optional<PagePlace> page_;
  Growth growth_;
  FontSpec font_;
  Colour backColour_;
  Colour foreColour_ = colours::Black;
  TextAlign align_ = TextAlign::Left;
  bool visible_ = true;
  bool enabled_ = true;
  ChangeObserver observer_;
};

}  // namespace velmora
