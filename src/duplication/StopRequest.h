#pragma once

#include "wizard/WizardContext.h"

namespace velmora {

// What a run that was asked to stop tells the user.
inline constexpr const char* kRunInterrupted = "The duplication was interrupted";

// Whether the user asked the run to stop ("Cancel" in the window) or the
// process to stop (a signal); a run asks between documents, which is also
// where the window gets to see the click.
inline bool StopRequested(const WizardContext& ctx) {
  const bool signalled = ctx.services.stopRequested && ctx.services.stopRequested();
  return signalled || ctx.CancelAsked;
}

}  // namespace velmora
