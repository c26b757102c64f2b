/*
 * Carries out a user's acts on the dialog for command-line options. Each public function first
 * calls RequireInput, which throws before anything changes if the control takes no input, and then
 * uses the control's own click, text or double-click method.
 */
#include "UserActions.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "FormChoices.h"
#include "text/BoundedQuote.h"

namespace velmora::dupwiz {
namespace {

// A control without a caption is shown by its name alone, without quotes or brackets.
std::string ControlName(const Control& control) {
  if (control.Caption().empty()) return control.Name();
  return fmt::format("\"{}\" ({})", control.Caption(), control.Name());
}

// A control that is both hidden and disabled is reported as hidden.
void RequireInput(const Control& control, std::string_view option, std::string_view hint) {
  if (control.TakesInput()) return;
  std::string message = fmt::format("{}: {} is {} in the dialog", option, ControlName(control),
                                    control.Visible() ? "disabled" : "hidden");
  if (!hint.empty()) message += fmt::format(": {}", hint);
  throw FormChoiceError(message);
}

std::string Entries(const std::vector<std::string>& items) {
  return items.empty() ? "none" : fmt::format("{}", fmt::join(items, ", "));
}

}  // namespace

void ClickControl(Control& control, std::string_view option, std::string_view hint) {
  RequireInput(control, option, hint);
  control.Click();
}

void TickBox(CheckBox& box, bool ticked, std::string_view option, std::string_view hint) {
  RequireInput(box, option, hint);
  // A box already in the wanted state is not clicked, so the option then has no effect on the
  // form.
  if (box.Value() != ticked) box.Click();
}

void TypeText(TextBox& box, std::string text, std::string_view option, std::string_view hint) {
  RequireInput(box, option, hint);
  box.SetText(std::move(text));
}

void TypeText(ComboBox& box, std::string text, std::string_view option, std::string_view hint) {
  RequireInput(box, option, hint);
  box.SetText(std::move(text));
}

// The comparison is exact, and of equal entries the first is taken. The control gets the entry's
// position counted from 0, so the third entry is 2.
void DoubleClickEntry(ListBox& list, const std::string& entry, std::string_view option, std::string_view listCaption) {
  RequireInput(list, option, {});
  const std::vector<std::string>& items = list.Items();
  const auto found = std::find(items.begin(), items.end(), entry);
  if (found == items.end()) {
    throw FormChoiceError(fmt::format("{}: \"{}\" is not in the list \"{}\"; it offers: {}", option,
                                      BoundedQuote(entry), listCaption, Entries(items)));
  }
  list.DblClickItem(static_cast<std::size_t>(found - items.begin()));
}

}  // namespace velmora::dupwiz
