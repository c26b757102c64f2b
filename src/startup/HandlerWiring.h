#pragma once

namespace velmora {

struct WizardContext;

// Connects every handler of the wizard to its control's event, in this one
// place. Runs before the settings are loaded and the form is filled, so that
// the values set then pass through the same handlers as a user's changes.
void WireHandlers(WizardContext& ctx);

}  // namespace velmora
