#pragma once

#include <ostream>

#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// The outcome of a simulation as a reader checks it: the ErrorBox text, the
// three result lists as tables under their column headers, and the
// new-structure tree indented two blanks a level with each node's icon key
// ("B" duplicated, "R" a parent left out).
void PrintPlan(const WizardContext& ctx, std::ostream& out);

}  // namespace velmora::dupwiz
