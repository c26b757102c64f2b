#include "text/UpperCaseKey.h"

#include <string>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::string_literals;

// Every expected text is written out: the folding is never its own oracle.
struct FoldCase {
  std::string text;
  std::string key;
};

const FoldCase kFoldCases[] = {
    {"", ""},
    {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"z", "Z"},
    {"a", "A"},
    {"0123456789", "0123456789"},
    // The neighbours of both letter ranges: '@' '[' before and after A-Z, '`' '{' around a-z.
    {"@[`{", "@[`{"},
    {" !\"#$%&'()*+,-./:;<=>?\\]^_|}~", " !\"#$%&'()*+,-./:;<=>?\\]^_|}~"},
    {"c:\\p\\top_rev1.sldasm", "C:\\P\\TOP_REV1.SLDASM"},
    {"MiXeD cAsE", "MIXED CASE"},
    {"\t\r\n\x7F", "\t\r\n\x7F"},
    {"a\0z"s, "A\0Z"s},
    // Bytes above 0x7F belong to an unknown code page and stay as they are:
    // Latin-1 e-acute, a-grave, y-diaeresis and the micro sign do not fold.
    {"\xE9\xE0\xFF\xB5", "\xE9\xE0\xFF\xB5"},
    {"caf\xE9", "CAF\xE9"},
    // UTF-8 text keeps its bytes: the letters of "é€ΩЖ日" are not ASCII.
    {"\xC3\xA9\xE2\x82\xAC\xCE\xA9\xD0\x96\xE6\x97\xA5", "\xC3\xA9\xE2\x82\xAC\xCE\xA9\xD0\x96\xE6\x97\xA5"},
    {"x\xC3\xA9z", "X\xC3\xA9Z"},
};

TEST(UpperCaseKeyTest, FoldsOnlyAsciiLetters) {
  for (const FoldCase& c : kFoldCases) EXPECT_EQ(UpperCaseKey(c.text), c.key) << c.text;
}

TEST(UpperCaseKeyTest, EqualsIgnoreCaseFoldsOnlyAsciiLetters) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},
      {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", true},
      {"z", "Z", true},
      {"Top.SldAsm", "TOP.SLDASM", true},
      {"0123456789", "0123456789", true},
      // 32 apart like a letter's two cases, but no letters.
      {"@", "`", false},
      {"[", "{", false},
      {"]", "}", false},
      {"^", "~", false},
      {"\xE9", "\xC9", false},          // Latin-1 e-acute and E-acute
      {"\xC3\xA9", "\xC3\x89", false},  // the same in UTF-8
      {"\xC3\xA9", "\xC3\xA9", true},
      {"abc", "ABCD", false},
      {"abcd", "ABC", false},
      {"", "a", false},
      {"a\0b"s, "A\0B"s, true},
      {"a\0b"s, "A"s, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace velmora
