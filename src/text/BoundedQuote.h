#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The most of one outside text (a pattern, a file name, a host's answer) that
// a message quotes, so that a message box stays a message whatever the text.
inline constexpr std::size_t kQuoteLimit = 200;

// The text as a message quotes it: whole when it has at most limit bytes,
// else its first limit bytes, cut before a UTF-8 character rather than inside
// it, then "…" and the whole text's length.
inline std::string BoundedQuote(std::string_view text, std::size_t limit = kQuoteLimit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\u2026 (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace velmora
