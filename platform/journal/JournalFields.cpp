/*
 * Turns texts into the fields of a line and back. A line is split at its TABs first and each field
 * is unescaped afterwards, which works because EscapedField leaves no raw TAB or newline in a
 * field.
 */
#include "journal/JournalFields.h"

namespace velmora::journal {

namespace {

// Takes upper case only, as EscapedField writes it: "%0A" is read, "%0a" is refused.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapedField(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    // Without the cast a signed char of 0x80 or above would be negative and count as a control
    // character.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || byte < 0x20 || byte == 0x7f) escaped += fmt::format("%{:02X}", byte);
    else escaped += c;
  }
  return escaped;
}

std::string UnescapedField(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    // Both digits must be there: "%41" gives 4 * 16 + 1 = 65, "A", while "%4" at the end throws.
    const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) throw JournalError(fmt::format("a bad escape in \"{}\"", text));
    plain += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return plain;
}

// Gives one field more than there are TABs, so even an empty line has a fields[0].
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace velmora::journal
