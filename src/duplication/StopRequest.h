#pragma once

#include "wizard/WizardContext.h"

namespace velmora {

// What a run that was asked to stop tells the user.
inline constexpr const char* kRunInterrupted = "The duplication was interrupted";

// Whether the user asked the process to stop; a run asks between documents.
inline bool StopRequested(const WizardContext& ctx) {
  return ctx.services.stopRequested && ctx.services.stopRequested();
}

}  // namespace velmora
