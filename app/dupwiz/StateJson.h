#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "JsonWriter.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// Writes the state of a wizard as one JSON object, indented by two, then a
// line break: "format" (the version of this form), "controls" (every control
// of the form by name, in layout order: kind, visibility, enabled state,
// colours, and its caption, text or value with the data of its kind),
// "settings" (every parameter-file key), "selection", "run_message",
// "run_summary", "messages" (every message shown to the user, in order) and
// "plan" (WritePlanJson); then the members that more writes, when given.
// The object is written as the form is walked.
void PrintStateJson(const WizardContext& ctx, const std::vector<std::string>& messages, std::ostream& out,
                    const std::function<void(JsonWriter&)>& more = nullptr);

}  // namespace velmora::dupwiz
