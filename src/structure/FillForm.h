#pragma once

namespace velmora {

struct WizardContext;

// Prepares the wizard form once, after the settings are loaded and before the
// form is shown: the result lists' columns, every setting in its control, the
// projects and the field lists. Leaves the form in the simulation-needed state.
void FillForm(WizardContext& ctx);

}  // namespace velmora
