/*
 * Checks the conversion between WizardSettings and the lines of the parameter file, without a
 * disk. FormatParameterFile turns settings into text; ReadParameterLines applies lines to settings
 * that already hold values and returns the filter text apart, which SplitFilterText cuts into
 * patterns. The Load helper joins the two reading steps over default settings, and Lines cuts
 * formatted text for the way back. A setting that no valid line names therefore keeps what it held
 * before.
 */
#include "startup/ParameterFormat.h"

#include <gtest/gtest.h>

#include "startup/SettingKeys.h"
#include "structure/FilterText.h"

namespace velmora {
namespace {

// A line end closes a line and opens no further one: "a\r\nb\r\n" gives "a" and "b", because start
// reaches the text's size after the second.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without CR LF is taken whole; start then passes the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The number the parameter file writes for a numbered setting.
int NumberUnder(const WizardSettings& settings, std::string_view key) {
  // The key must be a known one that has a number, since the result is used without a check. Going
  // through the key's number function also gives values that match no named choice.
  return FindScalarSettingKey(key)->number(settings);
}

WizardSettings Load(const std::vector<std::string>& lines, ParameterFileContent* content = nullptr) {
  WizardSettings settings;
  // Reading does not fill filterPatterns; the patterns come back as one text and are split in the
  // next step.
  ParameterFileContent read = ReadParameterLines(lines, settings);
  settings.filterPatterns = SplitFilterText(read.filterText);
  if (content) *content = read;
  return settings;
}

TEST(ParameterFormat, SavesEveryKeyInItsOrderWithCrLf) {
  WizardSettings settings;
  // The empty pattern and the empty field below produce no line. Only the first equals sign
  // separates, so X=Y can be written as it is.
  settings.filterPatterns = {"^AB", "", "X=Y"};
  settings.fieldsToRead = {"DESCRIPTION", "", "MATERIAL"};
  settings.newRootDirectory = "D:\\New Root\\";
  EXPECT_EQ(FormatParameterFile(settings),
            "FILTER=^AB\r\n"
            "FILTER=X=Y\r\n"
            "FILTERMATCH=1\r\n"
            "GLOBALPREFIX=1\r\n"
            "GLOBALPREFIXTEXT=_Rev1\r\n"
            "GLOBALREPLACETEXT=\r\n"
            "GLOBALREPLACEWITHTEXT=\r\n"
            "GLOBALUSEDBFILTER=0\r\n"
            "GLOBALUSEDBFILTERFIELD=\r\n"
            "GLOBALUSEDBFILTERFIELDVALUE=\r\n"
            "GLOBALCOPYCOMPLETE=2\r\n"
            "GLOBALOPENASSEMBLY=1\r\n"
            "GLOBALFLATSTRUCTURE=0\r\n"
            "GLOBALUSELOCALCHECKEDOUT=0\r\n"
            "CREATEINNEWDIRECTORY=1\r\n"
            "STARTDIRROOT=D:\\New Root\\\r\n"
            "FIELDTOREAD=DESCRIPTION\r\n"
            "FIELDTOREAD=MATERIAL\r\n");
}

TEST(ParameterFormat, RoundTripKeepsEverySettingButEmptiedTexts) {
  WizardSettings saved;
  saved.filterPatterns = {"^AB", "X=Y", ""};  // as the box gives it back: a last empty line
  saved.filterMatch = FilterMatch::KeepMatching;
  saved.namingMode = NamingMode::Replace;
  saved.affixText = "";
  saved.replaceText = "OLD";
  saved.replaceWithText = "NEW";
  saved.useDatabaseFilter = true;
  saved.databaseFilterField = "MATERIAL";
  saved.databaseFilterValue = "";
  saved.copyScope = CopyScope::SelectedComponents;
  saved.openAfterDuplication = false;
  saved.keepDirectoryLevels = true;
  saved.useLocalCheckedOut = true;
  saved.targetDirectories = TargetDirectories::NewRoot;
  saved.newRootDirectory = "";
  saved.fieldsToRead = {"DESCRIPTION", "COST"};

  // Loaded over settings that hold other values: the emptied texts keep
  // those, an empty STARTDIRROOT does not.
  WizardSettings loaded;
  // These two start with values of their own to tell "kept" from "emptied": both are saved as an
  // empty text, but only the directory is to take it.
  loaded.databaseFilterValue = "before";
  loaded.newRootDirectory = "C:\\Before\\";
  ParameterFileContent content = ReadParameterLines(Lines(FormatParameterFile(saved)), loaded);
  loaded.filterPatterns = SplitFilterText(content.filterText);

  WizardSettings expected = saved;
  // GLOBALPREFIXTEXT= is read as no change, so the default of the freshly built settings remains.
  expected.affixText = "_Rev1";
  expected.databaseFilterValue = "before";
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(content.filterText, "^AB\r\nX=Y\r\n");
  EXPECT_EQ(content.fieldsToRead, (std::vector<std::string>{"DESCRIPTION", "COST"}));
}

TEST(ParameterFormat, TwoFilterLinesGiveTwoPatternsAndATrailingLineEnd) {
  ParameterFileContent content;
  const WizardSettings settings = Load({"FILTER=^AB", "FILTER=", "FILTER=x=1"}, &content);
  // Each FILTER line with a value adds that value and a CR LF. The text therefore ends with a line
  // end, which the split turns into a last empty pattern.
  EXPECT_EQ(content.filterText, "^AB\r\nx=1\r\n");
  EXPECT_EQ(settings.filterPatterns, (std::vector<std::string>{"^AB", "x=1", ""}));
}

TEST(ParameterFormat, LineRules) {
  struct Case {
    const char* line;
    int prefix;
    std::string prefixText;
  };
  // The expected 1 and _Rev1 are the defaults, so they mean that the line changed nothing.
  // Fractions are rounded down, not cut towards zero: 2.9 gives 2 and -1.5 gives -2. 99999999999
  // does not fit a 32-bit int and is skipped like a text.
  const Case cases[] = {
      {"GLOBALPREFIX=2.9", 2, "_Rev1"},       {"GLOBALPREFIX=-1.5", -2, "_Rev1"},
      {"GLOBALPREFIX=3", 3, "_Rev1"},         {"GLOBALPREFIX=", 1, "_Rev1"},  // empty: unchanged
      {"GLOBALPREFIX=two", 1, "_Rev1"},                                       // not a number: skipped
      {"GLOBALPREFIX=2x", 1, "_Rev1"},        {"GLOBALPREFIX=99999999999", 1, "_Rev1"},
      {"globalprefix=2", 1, "_Rev1"},  // keys are exact
      {" GLOBALPREFIX=2", 1, "_Rev1"},        {"GLOBALPREFIX =2", 1, "_Rev1"},
      {";GLOBALPREFIX=2", 1, "_Rev1"},         // comment
      {"GLOBALPREFIX", 1, "_Rev1"},            // no "="
      {"GLOBALPREFIXTEXT= a=b ", 1, " a=b "},  // nothing trimmed, first "=" splits
      {"GLOBALPREFIXTEXT=", 1, "_Rev1"},
  };
  for (const Case& c : cases) {
    const WizardSettings settings = Load({c.line});
    EXPECT_EQ(NumberUnder(settings, "GLOBALPREFIX"), c.prefix) << c.line;
    EXPECT_EQ(settings.affixText, c.prefixText) << c.line;
  }
}

TEST(ParameterFormat, ANumberOfNoChoiceIsNoChoiceAndIsWrittenBackUntilOneIsMade) {
  // These numbers are stored although no choice has them, so that saving does not silently replace
  // them.
  WizardSettings settings = Load({"GLOBALPREFIX=7", "GLOBALUSEDBFILTER=7", "GLOBALFLATSTRUCTURE=-1"});
  EXPECT_NE(settings.namingMode, NamingMode::Suffix);
  EXPECT_NE(settings.namingMode, NamingMode::Prefix);
  EXPECT_NE(settings.namingMode, NamingMode::Replace);
  EXPECT_FALSE(settings.useDatabaseFilter.On());
  // Neither on nor equal to false: an unknown number is a third state, so On() and a comparison
  // with false are not opposites.
  EXPECT_NE(settings.useDatabaseFilter, false);
  const std::string text = FormatParameterFile(settings);
  // The line ends on both sides make the search match a whole line, not part of another key or
  // number.
  EXPECT_NE(text.find("\r\nGLOBALPREFIX=7\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nGLOBALUSEDBFILTER=7\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nGLOBALFLATSTRUCTURE=-1\r\n"), std::string::npos) << text;

  // Assigning a named choice drops the stored number: 7 becomes 1 for the suffix and 0 for a
  // switch turned off.
  settings.namingMode = NamingMode::Suffix;
  settings.useDatabaseFilter = false;
  settings.keepDirectoryLevels = false;
  const std::string chosen = FormatParameterFile(settings);
  EXPECT_NE(chosen.find("\r\nGLOBALPREFIX=1\r\n"), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("\r\nGLOBALUSEDBFILTER=0\r\n"), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("\r\nGLOBALFLATSTRUCTURE=0\r\n"), std::string::npos) << chosen;
}

TEST(ParameterFormat, LaterLineWinsAndStartDirRootTakesEmpty) {
  WizardSettings settings;
  settings.newRootDirectory = "C:\\Old\\";
  ReadParameterLines({"CREATEINNEWDIRECTORY=2", "CREATEINNEWDIRECTORY=1", "STARTDIRROOT="}, settings);
  EXPECT_EQ(settings.targetDirectories, TargetDirectories::Original);
  EXPECT_EQ(settings.newRootDirectory, "");
}

TEST(ParameterFormat, CommentsOnlyLeaveTheDefaults) {
  // The equality also needs the pattern list to stay empty, which holds because an empty filter
  // text splits into no pattern at all.
  EXPECT_EQ(Load({"; saved by hand", "", ";FILTERMATCH=2"}), WizardSettings{});
}

TEST(FilterText, SplitsAtLineEnds) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitFilterText(""), V{});
  EXPECT_EQ(SplitFilterText("^AB"), V{"^AB"});
  // Blanks and empty lines are kept as they are; skipping empty patterns is left to the code that
  // uses them.
  EXPECT_EQ(SplitFilterText("a\r\n\r\n b \r\n"), (V{"a", "", " b ", ""}));
  EXPECT_EQ(SplitFilterText("a\nb"), (V{"a", "b"}));
  // One line end separates two empty pieces, whereas the empty text above gives none.
  EXPECT_EQ(SplitFilterText("\r\n"), (V{"", ""}));
}

}  // namespace
}  // namespace velmora
