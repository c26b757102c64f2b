#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/WizardSettings.h"

namespace velmora {

// What the lines of a parameter file give besides the scalar settings: the
// text for FilterEditBox (every non-empty FILTER value followed by CR LF) and
// the fields for FieldsToRead, in file order.
struct ParameterFileContent {
  std::string filterText;
  std::vector<std::string> fieldsToRead;
};

// Applies the lines of a parameter file to settings: empty lines and lines
// starting with ";" are comments; the key is the text before the first "=",
// the value the rest; nothing is trimmed and keys are compared exactly.
// The filter patterns and the fields to read start empty; the fields get the
// FIELDTOREAD values, the patterns are left for the filter text to set. A
// later line of a key overwrites an earlier one; an empty value keeps the
// setting, except for STARTDIRROOT; a numbered setting's value that is not a
// number skips the line, and a number that names none of its values is kept
// as it stands.
ParameterFileContent ReadParameterLines(const std::vector<std::string>& lines, WizardSettings& settings);

// The text of a parameter file for the settings, lines ending with CR LF:
// the non-empty FILTER entries, the scalar keys in their fixed order, then the
// non-empty FIELDTOREAD entries.
std::string FormatParameterFile(const WizardSettings& settings);

// A number of the parameter file rounded down to a whole number ("2.9" is 2,
// "-1.5" is -2); no value when the text is not a number or lies outside int.
std::optional<int> ParseWholeNumber(std::string_view text);

}  // namespace velmora
