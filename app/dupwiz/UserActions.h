#pragma once

#include <string>
#include <string_view>

#include "form/CheckBox.h"
#include "form/ComboBox.h"
#include "form/ListBox.h"
#include "form/TextBox.h"

namespace velmora::dupwiz {

// What a user does to the dialog's controls, on behalf of a command-line
// option. As in the dialog, a hidden or disabled control takes nothing: the
// act is then refused with a FormChoiceError that names the option, the
// control and, when given, what would make the control usable (hint).

void ClickControl(Control& control, std::string_view option, std::string_view hint = {});
// Clicks the box when its tick differs from ticked.
void TickBox(CheckBox& box, bool ticked, std::string_view option, std::string_view hint = {});
void TypeText(TextBox& box, std::string text, std::string_view option, std::string_view hint = {});
void TypeText(ComboBox& box, std::string text, std::string_view option, std::string_view hint = {});
// Double-clicks the entry equal to entry (letter case counts); an entry the
// list does not hold is refused with the list of the entries it offers.
void DoubleClickEntry(ListBox& list, const std::string& entry, std::string_view option, std::string_view listCaption);

}  // namespace velmora::dupwiz
