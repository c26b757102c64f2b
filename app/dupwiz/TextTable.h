#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velmora::dupwiz {

// Prints rows of cells (UTF-8) as a table, indented by two blanks, each
// column as wide on a terminal as its widest cell (a CJK character takes two
// columns) and two blanks apart; the last cell of a line is not padded. Rows
// may have fewer cells than others.
void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

}  // namespace velmora::dupwiz
