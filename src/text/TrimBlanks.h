#pragma once

#include <string_view>

namespace velmora {

// The text without the blanks (spaces) at both ends; TABs and other white
// space are kept.
inline std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace velmora
