#include "structure/RegexTest.h"

#include <string>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(RegexTest, MatchesAnywhereWithoutRegardToCaseInTheJavaScriptSyntax) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  const Case cases[] = {
      {"abc", "ABC-1", true},
      {"abc", "xabcx", true},
      {"abc", "AB-C", false},
      {"^abc$", "ABC", true},
      {"^abc$", "ABC-1", false},
      {"-\\d+$", "PUMP-1200", true},
      {"\\u0041", "a", true},     // \u with four hex digits
      {"\\u{42}", "b", true},     // and with braces
      {"[]", "anything", false},  // an empty class matches nothing
      {"[^]", "x", true},         // its negation any character
      {"(a)|\\1b", "b", true},    // a reference to an unset group matches empty
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RegexTest(c.pattern, c.text), c.matches) << c.pattern << " on " << c.text;
  }
}

TEST(RegexTest, AnInvalidPatternIsReportedWithItsTextAndTheEnginesReason) {
  try {
    RegexTest("ab(c", "abc");
    FAIL() << "no PatternError";
  } catch (const PatternError& error) {
    EXPECT_STREQ(error.what(),
                 "The filter pattern \"ab(c\" is not a valid regular expression: missing closing parenthesis (at "
                 "offset 4)");
  }
}

// A pattern of megabytes makes a message of a line: the pattern is quoted in
// part, never inside a character, with its whole length.
TEST(RegexTest, AHugeInvalidPatternIsQuotedInPart) {
  std::string pattern = "(";
  for (int i = 0; i < (5 << 19); ++i) pattern += "\u00e9";
  try {
    RegexTest(pattern, "abc");
    FAIL() << "no PatternError";
  } catch (const PatternError& error) {
    std::string quoted = "(";
    for (int i = 0; i < 99; ++i) quoted += "\u00e9";
    EXPECT_EQ(std::string(error.what()),
              "The filter pattern \"" + quoted + "\u2026 (" + std::to_string(pattern.size()) +
                  " bytes)\" is not a valid regular expression: missing closing parenthesis (at offset " +
                  std::to_string(pattern.size()) + ")");
  }
}

// Without a limit the engine would try every split of the letters and not
// come back; with it the test ends in an error instead of "no match".
TEST(RegexTest, CatastrophicBacktrackingEndsAtTheLimitAndIsReported) {
  const std::string text = std::string(5000, 'a') + "!";
  try {
    RegexTest("(a+)+$", text);
    FAIL() << "no PatternError";
  } catch (const PatternError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("The filter pattern \"(a+)+$\" could not be tested against \"aaaa"), std::string::npos)
        << message;
    EXPECT_NE(message.find("limit"), std::string::npos) << message;
  }
}

TEST(RegexTest, ACacheCompilesOnceAndReportsTheSameErrorEveryTime) {
  PatternCache cache;
  EXPECT_TRUE(cache.Test("b+", "ABBA"));
  EXPECT_FALSE(cache.Test("b+", "ACDC"));
  EXPECT_THROW(cache.Test("*", "x"), PatternError);
  EXPECT_THROW(cache.Test("*", "y"), PatternError);
}

}  // namespace
}  // namespace velmora
