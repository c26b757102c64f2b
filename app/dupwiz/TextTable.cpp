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
  std::vector<std::vector<std::size_t>> cellWidths;
  std::vector<std::size_t> widths;
  for (const auto& cells : rows) {
    if (cells.size() > widths.size()) widths.resize(cells.size(), 0);
    std::vector<std::size_t>& own = cellWidths.emplace_back();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      own.push_back(DisplayWidth(cells[c]));
      widths[c] = std::max(widths[c], own.back());
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& cells = rows[r];
    std::string line = "  ";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      line += cells[c];
      if (c + 1 < cells.size()) line += std::string(widths[c] - cellWidths[r][c] + 2, ' ');
    }
    out << line << '\n';
  }
}

}  // namespace velmora::dupwiz
