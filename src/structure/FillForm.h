#pragma once

namespace velmora {

struct WizardContext;

// Prepares the wizard form once, after the settings are loaded and before the
// form is shown: the result lists' columns, every setting in its control, the
// projects and the field lists. The controls' handlers run while their values
// are set; each writes back the value it is shown, so every setting keeps its
// loaded value. A database failure while the projects or the columns are read
// is shown to the user and leaves that list empty; the rest of the form is
// filled. Ends in the simulation-needed state.
void FillForm(WizardContext& ctx);

}  // namespace velmora
