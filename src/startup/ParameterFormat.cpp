/*
 * Turns the lines of a parameter file into settings and settings back into such text, without
 * touching files itself. Both directions go by the table of scalar keys, whose entries tell
 * numbers from texts; FILTER and FIELDTOREAD are handled apart because they may repeat. Reading
 * leaves the filter patterns empty and returns their text for the filter box.
 */
#include "startup/ParameterFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "startup/SettingKeys.h"

namespace velmora {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// An empty new root directory is a saved choice of its own (no root chosen),
// so it is taken; the other texts keep their value when empty.
constexpr std::string_view kTakenWhenEmpty = "STARTDIRROOT";

void AppendLine(std::string& text, std::string_view key, std::string_view value) {
  text.append(key).append("=").append(value).append(kLineEnd);
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view text) {
  // Blanks around a number do not make it another number.
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // "inf" and "nan" would parse as numbers, so the first character is tested; "-inf" gets past
  // this and is stopped by isfinite below.
  if (text.empty() ||
      !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' || text.front() == '.')) {
    return std::nullopt;
  }
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  const double whole = std::floor(number);
  // Compared while still a double, since casting a value outside int is undefined.
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

ParameterFileContent ReadParameterLines(const std::vector<std::string>& lines, WizardSettings& settings) {
  ParameterFileContent content;
  settings.filterPatterns.clear();
  settings.fieldsToRead.clear();
  for (const std::string& line : lines) {
    if (line.empty() || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key = std::string_view(line).substr(0, equals);
    const std::string_view value = std::string_view(line).substr(equals + 1);

    if (key == "FILTER") {
      if (!value.empty()) content.filterText.append(value).append(kLineEnd);
    } else if (key == "FIELDTOREAD") {
      if (!value.empty()) {
        // The field goes to two places: the settings keep it, and LoadSettings fills the dialog's
        // list from content.
        settings.fieldsToRead.emplace_back(value);
        content.fieldsToRead.emplace_back(value);
      }
    } else if (const SettingKey* scalar = FindScalarSettingKey(key)) {
      if (value.empty() && key != kTakenWhenEmpty) continue;
      if (scalar->number) {
        if (const std::optional<int> number = ParseWholeNumber(value)) scalar->setNumber(settings, *number);
      } else {
        settings.*(scalar->text) = std::string(value);
      }
    }
  }
  return content;
}

// Values go out as they are, so a line break in one would split it into two lines; SaveSettings
// refuses such values before calling.
std::string FormatParameterFile(const WizardSettings& settings) {
  std::string text;
  for (const std::string& pattern : settings.filterPatterns) {
    if (!pattern.empty()) AppendLine(text, "FILTER", pattern);
  }
  // A scalar is written even when empty: read back, "STARTDIRROOT=" clears the root, while another
  // key without a value leaves its setting alone.
  for (const SettingKey& entry : ScalarSettingKeys()) AppendLine(text, entry.key, SettingValueText(settings, entry));
  for (const std::string& field : settings.fieldsToRead) {
    if (!field.empty()) AppendLine(text, "FIELDTOREAD", field);
  }
  return text;
}

}  // namespace velmora
