/*
 * Implements the property setters and user actions that the control kinds share. A setter here
 * ignores a value equal to the present one; otherwise it stores the value first and then calls
 * Notify, so the observer already reads the new state from the control. Click and DblClick check
 * TakesInput and then run their slot through Raise.
 */
#include "form/Control.h"

namespace velmora {

namespace {

// Input boxes, lists and trees sit on the window colour; the rest on the
// button face, as on the dialog toolkit the layout was made for.
Colour DefaultBackColour(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
    case ControlKind::ListView:
    case ControlKind::TreeView: return colours::White;
    default: return colours::ButtonFace;
  }
}

}  // namespace

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return "label";
    case ControlKind::CommandButton: return "command_button";
    case ControlKind::OptionButton: return "option_button";
    case ControlKind::CheckBox: return "check_box";
    case ControlKind::TextBox: return "text_box";
    case ControlKind::ListBox: return "list_box";
    case ControlKind::ComboBox: return "combo_box";
    case ControlKind::ListView: return "list_view";
    case ControlKind::TreeView: return "tree_view";
    case ControlKind::PageControl: return "page_control";
    case ControlKind::ProgressBar: return "progress_bar";
    case ControlKind::ImageList: return "image_list";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new kind lacks a case.
  return "control";
}

Control::Control(std::string name, ControlKind kind)
    : name_(std::move(name)), kind_(kind), backColour_(DefaultBackColour(kind)) {}

void Control::SetCaption(std::string caption) {
  // This check also ends feedback: a view that answers the report by setting the same caption
  // again stops here instead of recursing.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Aspect::Caption);
}

void Control::SetToolTip(std::string toolTip) {
  if (toolTip == toolTip_) return;
  toolTip_ = std::move(toolTip);
  Notify(Aspect::ToolTip);
}

void Control::SetPlace(Geometry place) {
  if (place == place_) return;
  place_ = place;
  Notify(Aspect::Place);
}

void Control::SetFont(FontSpec font) {
  if (font == font_) return;
  font_ = std::move(font);
  Notify(Aspect::Font);
}

void Control::SetBackColour(Colour colour) {
  if (colour == backColour_) return;
  backColour_ = colour;
  Notify(Aspect::BackColour);
}

void Control::SetForeColour(Colour colour) {
  if (colour == foreColour_) return;
  foreColour_ = colour;
  Notify(Aspect::ForeColour);
}

void Control::SetAlign(TextAlign align) {
  if (align == align_) return;
  align_ = align;
  Notify(Aspect::Align);
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Notify(Aspect::Visible);
}

// Disabling shuts out user actions only; the setters do not look at this flag, so code can still
// change a disabled control.
void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Aspect::Enabled);
}

// The result tells whether the control took the action, not whether a handler ran: with an empty
// onClick it is still true.
bool Control::Click() {
  if (!TakesInput()) return false;
  Raise(onClick);
  return true;
}

bool Control::DblClick() {
  if (!TakesInput()) return false;
  Raise(onDblClick);
  return true;
}

void Control::Notify(Aspect aspect, std::size_t index) const {
  // With no observer the change goes unreported; nothing is kept for one that is set later.
  if (observer_) observer_(ControlChange{this, aspect, index});
}

void Control::Raise(const std::function<void()>& slot) {
  if (!slot) return;
  // Assigning to the slot from inside its own handler would otherwise destroy the function object
  // and its captures while it is still running.
  auto call = slot;
  call();
}

}  // namespace velmora
