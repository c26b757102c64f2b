#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace velmora {

// The wizard's text is UTF-8. These read it a character at a time.

// The code point that starts at text[at], with at moved past it; nothing, and
// at moved past the one byte, when no well-formed UTF-8 character starts
// there (a stray continuation byte, a cut or overlong sequence, a surrogate,
// a value beyond U+10FFFF).
inline std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  } else {
    ++at;
    return std::nullopt;
  }
  if (text.size() - at < length) {
    ++at;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return std::nullopt;
    }
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    ++at;
    return std::nullopt;
  }
  at += length;
  return value;
}

// Whether the text is well-formed UTF-8 throughout.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (!NextCodePoint(text, at)) return false;
  return true;
}

// Whether every byte of the text is ASCII: such text is the same in UTF-8
// and in every code page of the installation's files, which keep ASCII as
// it is.
inline bool IsAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A character as a message names it: U+03A9 'Ω'; a control character without
// the character itself.
inline std::string CodePointName(char32_t value, std::string_view character) {
  if (value < 0x20 || (value >= 0x7F && value < 0xA0)) return fmt::format("U+{:04X}", static_cast<unsigned>(value));
  return fmt::format("U+{:04X} '{}'", static_cast<unsigned>(value), character);
}

}  // namespace velmora
