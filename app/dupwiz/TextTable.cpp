#include "TextTable.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>

#include "text/Utf8.h"

namespace velmora::dupwiz {

namespace {

// The columns a terminal gives the UTF-8 text: two for a wide (CJK)
// character, none for a combining mark, one for any other character and for
// a byte that is no UTF-8. The widths are the C library's for Unicode,
// whatever the process's own locale.
std::size_t DisplayWidth(std::string_view text) {
  // Most cells are ASCII: a column a character, none for a NUL.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return text.size() - static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0'));
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  const locale_t before = unicode != nullptr ? ::uselocale(unicode) : nullptr;
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> character = NextCodePoint(text, at);
    const int columns = character && unicode != nullptr ? ::wcwidth(static_cast<wchar_t>(*character)) : 1;
    width += columns < 0 ? 1 : static_cast<std::size_t>(columns);
  }
  if (before != nullptr) ::uselocale(before);
  return width;
}

}  // namespace

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  // The cells' widths, row after row, each measured once.
  std::vector<std::size_t> cellWidths;
  std::vector<std::size_t> widths;
  for (const auto& cells : rows) {
    if (cells.size() > widths.size()) widths.resize(cells.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      cellWidths.push_back(DisplayWidth(cells[c]));
      widths[c] = std::max(widths[c], cellWidths.back());
    }
  }
  std::string line;
  std::size_t cell = 0;
  for (const auto& cells : rows) {
    line.assign("  ");
    for (std::size_t c = 0; c < cells.size(); ++c, ++cell) {
      line += cells[c];
      if (c + 1 < cells.size()) line.append(widths[c] - cellWidths[cell] + 2, ' ');
    }
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace velmora::dupwiz
