#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "journal/JournalRecord.h"

namespace velmora::journal {

// The fields of the installation's line files (journals, run records): one
// record a line, its fields separated by TABs, "%" and control characters of
// a text written as %XX.

std::string EscapedField(std::string_view text);
// Throws JournalError for a bad escape.
std::string UnescapedField(std::string_view text);
std::vector<std::string> SplitFields(std::string_view line);

// Throws JournalError for a text that is not a number of that type.
template <typename Number>
Number NumberField(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw JournalError(fmt::format("\"{}\" is not a number", text));
  return value;
}

}  // namespace velmora::journal
