#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora {

// The text with its ASCII letters in upper case: texts of the form are
// single-byte text of an unknown code page, so only ASCII letters fold.
inline std::string UpperCaseKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// Whether a and b are equal once both are in upper case (ASCII letters only).
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace velmora
