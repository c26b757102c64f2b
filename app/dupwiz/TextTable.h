#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::dupwiz {

// Prints rows of cells (UTF-8) as a table, indented by two blanks, each
// column as wide on a terminal as its widest cell (a CJK character takes two
// columns) and two blanks apart; the last cell of a line is not padded. Rows
// may have fewer cells than others.
void PrintTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

// The same table read where its rows are: rowCount rows, cellCount(row) the
// number of cells of a row, cell(row, column) a cell. A plan's list of
// hundreds of thousands of rows is not copied to be printed.
void PrintTable(std::size_t rowCount, const std::function<std::size_t(std::size_t)>& cellCount,
                const std::function<std::string_view(std::size_t, std::size_t)>& cell, std::ostream& out);

}  // namespace velmora::dupwiz
