#pragma once

#include <ostream>

#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// A readable summary of an opened wizard: the document, the selection and
// every setting under its key.
void PrintStateSummary(const WizardContext& ctx, std::ostream& out);

}  // namespace velmora::dupwiz
