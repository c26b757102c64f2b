#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "form/Control.h"
#include "wizard/WizardContext.h"

namespace velmora::dupwiz {

// The state of a wizard as one JSON object: "format" (the version of this
// form), "controls" (every control of the form by name, in layout order),
// "settings" (every parameter-file key), "selection", "run_message",
// "run_summary", "messages" (every message shown to the user, in order) and
// "plan" (PlanJson).
nlohmann::ordered_json StateJson(const WizardContext& ctx, const std::vector<std::string>& messages);

// json indented by two, then a line break; bytes that are no UTF-8 print as
// U+FFFD rather than failing the dump.
void PrintJson(const nlohmann::ordered_json& json, std::ostream& out);

// PrintJson of StateJson.
void PrintStateJson(const WizardContext& ctx, const std::vector<std::string>& messages, std::ostream& out);

// One control's state: kind, visibility, enabled state, colours, and its
// caption, text or value with the data of its kind.
nlohmann::ordered_json ControlJson(const Control& control);

nlohmann::ordered_json SettingsJson(const WizardSettings& settings);

}  // namespace velmora::dupwiz
