#include "text/BoundedQuote.h"

#include <string>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The ellipsis, U+2026, in UTF-8.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

TEST(BoundedQuoteTest, AShortTextIsQuotedWholeALongOneCutWithItsLength) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string quoted;
  };
  const Case cases[] = {
      {"", 5, ""},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, std::string("abcde") + kEllipsis + " (6 bytes)"},
      {"abc", 0, std::string(kEllipsis) + " (3 bytes)"},
      // The euro sign is E2 82 AC: a cut inside it moves before it.
      {"abcd\xE2\x82\xAC"
       "x",
       5, std::string("abcd") + kEllipsis + " (8 bytes)"},
      {"abcd\xE2\x82\xAC"
       "x",
       6, std::string("abcd") + kEllipsis + " (8 bytes)"},
      {"abcd\xE2\x82\xAC"
       "x",
       7, std::string("abcd\xE2\x82\xAC") + kEllipsis + " (8 bytes)"},
      {"abcde\xE2\x82\xAC", 5, std::string("abcde") + kEllipsis + " (8 bytes)"},
      // A whole character at the limit stays whole.
      {"\xE2\x82\xAC", 3, "\xE2\x82\xAC"},
      // CJK: three 3-byte characters, cut after the first.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 4, std::string("\xE6\x97\xA5") + kEllipsis + " (9 bytes)"},
      // Single-byte text of a code page is cut at the limit: its high bytes
      // are no UTF-8 continuation bytes unless they are 80-BF.
      {"\xE9\xE9\xE9\xE9", 2, std::string("\xE9\xE9") + kEllipsis + " (4 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundedQuote(c.text, c.limit), c.quoted) << c.text << " at " << c.limit;
}

TEST(BoundedQuoteTest, TheDefaultLimitIs200Bytes) {
  const std::string at(200, 'x');
  EXPECT_EQ(BoundedQuote(at), at);
  EXPECT_EQ(BoundedQuote(at + "y"), at + kEllipsis + " (201 bytes)");
  EXPECT_EQ(BoundedQuote(std::string(5000, 'x')), at + kEllipsis + " (5000 bytes)");
}

}  // namespace
}  // namespace velmora
