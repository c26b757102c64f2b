#include "TextTable.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cstdint>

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
  PrintTable(
      rows.size(), [&rows](std::size_t row) { return rows[row].size(); },
      [&rows](std::size_t row, std::size_t column) { return std::string_view(rows[row][column]); }, out);
}

void PrintTable(std::size_t rowCount, const std::function<std::size_t(std::size_t)>& cellCount,
                const std::function<std::string_view(std::size_t, std::size_t)>& cell, std::ostream& out) {
  // The cells' widths, row after row, each measured once.
  std::vector<std::uint32_t> cellWidths;
  std::vector<std::size_t> widths;
  for (std::size_t row = 0; row < rowCount; ++row) {
    const std::size_t cells = cellCount(row);
    if (cells > widths.size()) widths.resize(cells, 0);
    for (std::size_t c = 0; c < cells; ++c) {
      cellWidths.push_back(static_cast<std::uint32_t>(DisplayWidth(cell(row, c))));
      widths[c] = std::max<std::size_t>(widths[c], cellWidths.back());
    }
  }
  std::string line;
  std::size_t at = 0;
  for (std::size_t row = 0; row < rowCount; ++row) {
    const std::size_t cells = cellCount(row);
    line.assign("  ");
    for (std::size_t c = 0; c < cells; ++c, ++at) {
      line += cell(row, c);
      if (c + 1 < cells) line.append(widths[c] - cellWidths[at] + 2, ' ');
    }
    line += '\n';
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
  }
}

}  // namespace velmora::dupwiz
