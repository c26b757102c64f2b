#pragma once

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

}  // namespace velmora
