#include "text/TrimBlanks.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TrimBlanksTest, RemovesSpacesAtBothEndsOnly) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"", ""},
      {" ", ""},
      {"     ", ""},
      {"a", "a"},
      {" a", "a"},
      {"a ", "a"},
      {"  TOP.SLDASM  ", "TOP.SLDASM"},
      {"  New Root  Folder ", "New Root  Folder"},
      // Only spaces are blanks: TABs, line ends and other white space stay.
      {"\ta\t", "\ta\t"},
      {" \t a \t ", "\t a \t"},
      {"\r\nX\r\n", "\r\nX\r\n"},
      {"\v\fX", "\v\fX"},
      {"\xA0X\xA0", "\xA0X\xA0"},          // a Latin-1 no-break space
      {" \xE2\x82\xAC ", "\xE2\x82\xAC"},  // the euro sign in UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(TrimBlanksTest, TheResultIsAViewIntoTheText) {
  const std::string text = "  PART-1 ";
  const std::string_view trimmed = TrimBlanks(text);
  EXPECT_EQ(trimmed.data(), text.data() + 2);
  EXPECT_EQ(trimmed.size(), 6u);
}

}  // namespace
}  // namespace velmora
