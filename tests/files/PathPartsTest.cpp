/*
 * Checks the functions that split a path purely as text, without touching a disk, and the counting
 * of a pattern within a text.
 */
#include "files/PathParts.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PathPartsTest, TakesThePathApartAsText) {
  struct Case {
    std::string path, fileName, directory, upToLastDot, extension;
  };
  // The directory keeps its closing backslash and the part up to the last dot keeps its dot, so
  // either pair of parts joins to the whole path again. Without a dot, both the part up to it and
  // the extension are empty.
  const Case cases[] = {
      {R"(C:\A\B\PUMP.SLDPRT)", "PUMP.SLDPRT", R"(C:\A\B\)", R"(C:\A\B\PUMP.)", "SLDPRT"},
      {"PUMP.SLDPRT", "PUMP.SLDPRT", "", "PUMP.", "SLDPRT"},
      // The last dot lies in a directory name.
      {R"(C:\V1.0\README)", "README", R"(C:\V1.0\)", R"(C:\V1.)", R"(0\README)"},
      {R"(C:\A\B\)", "", R"(C:\A\B\)", "", ""},
      {"", "", "", "", ""},
      // Letter case and the forward slash are plain text here.
      {"c:/x/Gear.v2.sldasm", "c:/x/Gear.v2.sldasm", "", "c:/x/Gear.v2.", "sldasm"},
      {R"(\\srv\share\x.)", "x.", R"(\\srv\share\)", R"(\\srv\share\x.)", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileNamePart(c.path), c.fileName) << c.path;
    EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(UpToLastDot(c.path), c.upToLastDot) << c.path;
    EXPECT_EQ(ExtensionPart(c.path), c.extension) << c.path;
  }
}

TEST(CountOccurrencesTest, CountsOverlappingCaseSensitiveMatches) {
  struct Case {
    std::string text, pattern;
    int count;
  };
  // The search moves on by one character after a match: "aa" is found in "aaaa" at 0, 1 and 2. An
  // empty pattern counts as 0.
  for (const Case& c : {Case{"aaa", "aa", 2}, Case{"aaaa", "aa", 3}, Case{R"(C:\A\B\)", "\\", 3}, Case{"AbAB", "ab", 0},
                        Case{"abab", "ab", 2}, Case{"", "\\", 0}, Case{"a", "aa", 0}, Case{"abc", "", 0}}) {
    EXPECT_EQ(CountOccurrences(c.text, c.pattern), c.count) << c.text << " / " << c.pattern;
  }
}

}  // namespace
}  // namespace velmora
