#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace velmora::cad {

// Windows paths compare without regard to letter case. Only ASCII letters fold:
// the path text is single-byte text of an unknown code page.
inline char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string FoldCase(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), FoldChar);
  return folded;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return FoldChar(x) == FoldChar(y); });
}

}  // namespace velmora::cad
