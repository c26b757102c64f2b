/*
 * Lays out text in two passes, the first measuring every column over all rows and the second
 * padding and writing the lines.
 */
#include "TextTable.h"

#include <algorithm>

namespace velmora::dupwiz {

void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<std::size_t> widths;
  for (const auto& cells : rows) {
    if (cells.size() > widths.size()) widths.resize(cells.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c) widths[c] = std::max(widths[c], cells[c].size());
  }
  for (const auto& cells : rows) {
    std::string line = "  ";
    for (std::size_t c = 0; c < cells.size(); ++c) {
      line += cells[c];
      // Widths count bytes: a 3-byte cell in a column of width 5 gets 5 - 3 + 2 = 4 blanks.
      if (c + 1 < cells.size()) line += std::string(widths[c] - cells[c].size() + 2, ' ');
    }
    out << line << '\n';
  }
}

}  // namespace velmora::dupwiz
