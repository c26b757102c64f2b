#include "TextTable.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::dupwiz {
namespace {

std::string Printed(const std::vector<std::vector<std::string>>& rows) {
  std::ostringstream out;
  PrintTable(rows, out);
  return out.str();
}

// Columns line up on a terminal: a CJK character takes two columns, an
// accent, € or Ω one, a combining mark none; the last cell is not padded.
TEST(TextTable, ColumnsAreAsWideOnATerminalAsTheirWidestCell) {
  EXPECT_EQ(Printed({{"ID", "Name", "Path"}, {"部品", "x", "C:\\A"}, {"Pièce €", "Ω", "C:\\B"}, {"e\xCC\x81", "n"}}),
            "  ID       Name  Path\n"
            "  部品     x     C:\\A\n"
            "  Pièce €  Ω     C:\\B\n"
            "  e\xCC\x81        n\n");
  EXPECT_EQ(Printed({}), "");
  EXPECT_EQ(Printed({{"a"}, {"bb", "c"}, {}}), "  a\n  bb  c\n  \n");
}

}  // namespace
}  // namespace velmora::dupwiz
