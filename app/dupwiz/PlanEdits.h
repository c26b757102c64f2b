#pragma once

#include <string>
#include <vector>

#include "ConsoleUi.h"
#include "form/ListView.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// What a user does to the outcome of a simulation, on behalf of the options
// of "simulate" and "duplicate". Each throws FormChoiceError, naming the
// option, for an edit the form cannot take.

// Edits the new path OLD_PATH of the plan to NEW_PATH for each OLD_PATH=NEW_PATH
// of renames, in order, as a user edits the text of a row of ListViewSel. A
// path may hold "=", so the split is the first "=" whose left side is a path
// of the plan; the row is found by its current text, letter case aside.
void RenameRows(ListView& list, const std::vector<std::string>& renames);

// Clicks, in order, the first node of the new-structure tree whose text is
// each of texts (letter case aside), as a user clicks AsmTree1 to add a
// component to the selection or to take it out. False when a click was
// refused (ui beeped and ErrorBox says why); the clicks after it are not made.
bool ClickTreeNodes(WizardContext& ctx, const ConsoleUi& ui, const std::vector<std::string>& texts);

}  // namespace velmora::dupwiz
