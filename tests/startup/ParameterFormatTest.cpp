#include "startup/ParameterFormat.h"

#include <gtest/gtest.h>

#include "structure/FilterText.h"

namespace velmora {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

WizardSettings Load(const std::vector<std::string>& lines, ParameterFileContent* content = nullptr) {
  WizardSettings settings;
  ParameterFileContent read = ReadParameterLines(lines, settings);
  settings.FILTER = SplitFilterText(read.filterText);
  if (content) *content = read;
  return settings;
}

TEST(ParameterFormat, SavesEveryKeyInItsOrderWithCrLf) {
  WizardSettings settings;
  settings.FILTER = {"^AB", "", "X=Y"};
  settings.FIELDTOREAD = {"DESCRIPTION", "", "MATERIAL"};
  settings.STARTDIRROOT = "D:\\New Root\\";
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
  saved.FILTER = {"^AB", "X=Y", ""};  // as the box gives it back: a last empty line
  saved.FILTERMATCH = 2;
  saved.GLOBALPREFIX = 3;
  saved.GLOBALPREFIXTEXT = "";
  saved.GLOBALREPLACETEXT = "OLD";
  saved.GLOBALREPLACEWITHTEXT = "NEW";
  saved.GLOBALUSEDBFILTER = 1;
  saved.GLOBALUSEDBFILTERFIELD = "MATERIAL";
  saved.GLOBALUSEDBFILTERFIELDVALUE = "";
  saved.GLOBALCOPYCOMPLETE = 1;
  saved.GLOBALOPENASSEMBLY = 0;
  saved.GLOBALFLATSTRUCTURE = 1;
  saved.GLOBALUSELOCALCHECKEDOUT = 1;
  saved.CREATEINNEWDIRECTORY = 2;
  saved.STARTDIRROOT = "";
  saved.FIELDTOREAD = {"DESCRIPTION", "COST"};

  // Loaded over settings that hold other values: the emptied texts keep
  // those, an empty STARTDIRROOT does not.
  WizardSettings loaded;
  loaded.GLOBALUSEDBFILTERFIELDVALUE = "before";
  loaded.STARTDIRROOT = "C:\\Before\\";
  ParameterFileContent content = ReadParameterLines(Lines(FormatParameterFile(saved)), loaded);
  loaded.FILTER = SplitFilterText(content.filterText);

  WizardSettings expected = saved;
  expected.GLOBALPREFIXTEXT = "_Rev1";
  expected.GLOBALUSEDBFILTERFIELDVALUE = "before";
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(content.filterText, "^AB\r\nX=Y\r\n");
  EXPECT_EQ(content.fieldsToRead, (std::vector<std::string>{"DESCRIPTION", "COST"}));
}

TEST(ParameterFormat, TwoFilterLinesGiveTwoPatternsAndATrailingLineEnd) {
  ParameterFileContent content;
  const WizardSettings settings = Load({"FILTER=^AB", "FILTER=", "FILTER=x=1"}, &content);
  EXPECT_EQ(content.filterText, "^AB\r\nx=1\r\n");
  EXPECT_EQ(settings.FILTER, (std::vector<std::string>{"^AB", "x=1", ""}));
}

TEST(ParameterFormat, LineRules) {
  struct Case {
    const char* line;
    int prefix;
    std::string prefixText;
  };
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
    EXPECT_EQ(settings.GLOBALPREFIX, c.prefix) << c.line;
    EXPECT_EQ(settings.GLOBALPREFIXTEXT, c.prefixText) << c.line;
  }
}

TEST(ParameterFormat, LaterLineWinsAndStartDirRootTakesEmpty) {
  WizardSettings settings;
  settings.STARTDIRROOT = "C:\\Old\\";
  ReadParameterLines({"CREATEINNEWDIRECTORY=2", "CREATEINNEWDIRECTORY=1", "STARTDIRROOT="}, settings);
  EXPECT_EQ(settings.CREATEINNEWDIRECTORY, 1);
  EXPECT_EQ(settings.STARTDIRROOT, "");
}

TEST(ParameterFormat, CommentsOnlyLeaveTheDefaults) {
  EXPECT_EQ(Load({"; saved by hand", "", ";FILTERMATCH=2"}), WizardSettings{});
}

TEST(FilterText, SplitsAtLineEnds) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitFilterText(""), V{});
  EXPECT_EQ(SplitFilterText("^AB"), V{"^AB"});
  EXPECT_EQ(SplitFilterText("a\r\n\r\n b \r\n"), (V{"a", "", " b ", ""}));
  EXPECT_EQ(SplitFilterText("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(SplitFilterText("\r\n"), (V{"", ""}));
}

}  // namespace
}  // namespace velmora
