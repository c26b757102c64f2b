#include "HtmlText.h"

#include <fmt/format.h>

namespace velmora::dupwiz {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
  // The text must not be empty. The cast matters where char is signed: bytes from 0x80 up would
  // compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  // The second byte's range rules out overlong forms, surrogates and code
  // points beyond U+10FFFF.
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  // The size is tested first, so a sequence cut off at the end is not read past.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

void AppendHtml(std::string& html, std::string_view text) {
  while (!text.empty()) {
    switch (text.front()) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      case '\'': html += "&#39;"; break;
      default: {
        const std::size_t length = SequenceLength(text);
        const auto lead = static_cast<unsigned char>(text.front());
        const bool c1 = length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F;
        // A control character of the data is shown as its escape, as on the
        // terminal; the line breaks of a multi-line text stay.
        if ((lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') || lead == 0x7F || c1) {
          html += c1 ? fmt::format("\\u{:04X}", static_cast<unsigned char>(text[1])) : fmt::format("\\x{:02X}", lead);
          text.remove_prefix(length);
        } else if (length == 0) {
          html += kReplacement;
          text.remove_prefix(1);
        } else {
          html += text.substr(0, length);
          text.remove_prefix(length);
        }
        continue;
      }
    }
    text.remove_prefix(1);
  }
}

}  // namespace velmora::dupwiz
