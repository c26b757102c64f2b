#pragma once

namespace velmora {

struct WizardContext;

// The pattern box changed: the filter patterns become its lines, FilterTitle shows while
// the box holds text, and the last simulation no longer holds.
void FilterEditBox_Change(WizardContext& ctx);

// A click on a node of AsmTree1: a component marked missing ("AR", "PR") is
// added to SelectionList unless the filters removed it (then the click is
// refused in ErrorBox); a marked one ("AB", "PB") is taken out again while
// only the selected components are duplicated.
void AsmTree1_Click(WizardContext& ctx);

}  // namespace velmora
