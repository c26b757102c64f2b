#pragma once

namespace velmora {

struct WizardContext;

// The handlers of the dialog's option controls, one per control event. Each
// copies its control's state into the settings, shows or hides the controls
// that belong to the option and, for the options that change what a
// simulation plans, sends the dialog back to the simulation-needed state.

// Copy scope. Both set the copy scope from the button that is now
// selected, so the setting ends right whichever order the group reports in.
void CopyComplete_Change(WizardContext& ctx);
void CopySelected_Change(WizardContext& ctx);

// Filter mode (clicks).
void RemoveComponents_Click(WizardContext& ctx);
void KeepComponents_Click(WizardContext& ctx);

// Naming mode and texts.
void Suffix_Change(WizardContext& ctx);
void Prefix_Change(WizardContext& ctx);
void replace_Change(WizardContext& ctx);
void SuffixPrefix_Change(WizardContext& ctx);
void ReplaceText_Change(WizardContext& ctx);
void ReplaceWithText_Change(WizardContext& ctx);

// Location of the copies.
void OriginalDir_Change(WizardContext& ctx);
void NewDir_Change(WizardContext& ctx);
void NewDirectory_Change(WizardContext& ctx);
void SetDir_Click(WizardContext& ctx);
void Flat_Structure_Change(WizardContext& ctx);

// Registration and opening.
void OpenAsm_Change(WizardContext& ctx);
void UseCheckedOut_Change(WizardContext& ctx);
void Register_Change(WizardContext& ctx);

// The plain buttons.
void SaveParameters_Click(WizardContext& ctx);
void ExitForm_Click(WizardContext& ctx);

}  // namespace velmora
