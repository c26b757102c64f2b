#include "structure/FillForm.h"

#include "startup/WizardContext.h"

namespace velmora {

void FillForm(WizardContext& ctx) {
  // The controls are filled from the settings together with the dialog's
  // handlers; what every start needs already is the simulation-needed state.
  ctx.form.InvalidateSimulation();
}

}  // namespace velmora
