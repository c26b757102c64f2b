#include "text/Utf8.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::string_literals;

// The code points read from each text, -1 for each byte that starts no
// well-formed character.
std::vector<long> CodePoints(std::string_view text) {
  std::vector<long> read;
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<char32_t> value = NextCodePoint(text, at);
    read.push_back(value ? static_cast<long>(*value) : -1);
  }
  return read;
}

TEST(Utf8Test, ReadsEachWellFormedCharacterAndStepsOverEachStrayByte) {
  struct Case {
    std::string text;
    std::vector<long> read;
  };
  const Case cases[] = {
      {"", {}},
      {"A\0"s, {0x41, 0}},
      {"\u00e4\u20ac\u03a9\u8ef8\U0001F600", {0xE4, 0x20AC, 0x3A9, 0x8EF8, 0x1F600}},
      {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", {0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10FFFF}},
      {"\x80", {-1}},                          // a continuation byte alone
      {"\xC0\xAF", {-1, -1}},                  // an overlong "/"
      {"\xE0\x9F\xBF", {-1, -1, -1}},          // an overlong U+07FF
      {"\xF0\x8F\xBF\xBF", {-1, -1, -1, -1}},  // an overlong U+FFFF
      {"\xED\xA0\x80", {-1, -1, -1}},          // a surrogate
      {"\xF4\x90\x80\x80", {-1, -1, -1, -1}},  // beyond U+10FFFF
      {"\xE2\x82", {-1, -1}},                  // cut at the end
      {"\xE2(\xAC", {-1, 0x28, -1}},           // cut by an ASCII character
      {"caf\xE9", {0x63, 0x61, 0x66, -1}},     // Latin-1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePoints(c.text), c.read) << c.text;
    EXPECT_EQ(IsUtf8(c.text), std::find(c.read.begin(), c.read.end(), -1) == c.read.end()) << c.text;
  }
}

TEST(Utf8Test, ACharacterIsNamedByItsNumberAndShownUnlessItIsAControl) {
  EXPECT_EQ(CodePointName(0x3A9, "\u03a9"), "U+03A9 '\u03a9'");
  EXPECT_EQ(CodePointName(0x1F600, "\U0001F600"), "U+1F600 '\U0001F600'");
  EXPECT_EQ(CodePointName(0x0D, "\r"), "U+000D");
  EXPECT_EQ(CodePointName(0x85, "\u0085"), "U+0085");
}

}  // namespace
}  // namespace velmora
