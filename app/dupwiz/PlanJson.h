#pragma once

#include "JsonWriter.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// The version of the plan's JSON form. Within one version fields may be
// added; none is renamed, removed or given another meaning.
inline constexpr int kPlanFormat = 1;

// Writes the plan of the last simulation as scripts read it: "rows" (one
// entry per row of the plan: kind, source path and unique ID, new path and
// ID, why it is there, and its conflict or null), "kept" (the structure's
// documents that are not duplicated, with the reason) and "conflicts" (each
// row whose checks failed, and each conflict of the plan as a whole, with row
// and path null). A failed simulation shows no rows in the dialog; here it
// keeps every row it planned, each conflicting one marked. Rows the user
// renamed after the simulation are given as renamed.
void WritePlanJson(const WizardContext& ctx, JsonWriter& json);

}  // namespace velmora::dupwiz
