#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora {

// The text with its ASCII letters in upper case. The wizard's text is UTF-8,
// whose bytes 0x80 and above only ever belong to characters beyond ASCII:
// they are left as they are, so a character is never split or changed, and
// letters beyond ASCII do not fold ("ä" and "Ä" differ, where Windows' own
// upcase table would make them one).
inline std::string UpperCaseKey(std::string_view text) {
  std::string key(text);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// Whether a and b are equal once both are in upper case (ASCII letters only,
// as UpperCaseKey).
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace velmora
