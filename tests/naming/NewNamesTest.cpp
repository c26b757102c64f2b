#include "naming/NewNames.h"

#include <gtest/gtest.h>

#include "wizard/WizardSettings.h"

namespace velmora {
namespace {

struct NameCase {
  const char* what;
  int prefixSetting;  // GLOBALPREFIX
  int namingMode;     // what the caller passes
  const char* replaceText;
  const char* replaceWith;
  int locationMode;
  const char* root;  // STARTDIRROOT
  int keepLevels;    // GLOBALFLATSTRUCTURE
  const char* directory;
  const char* fileName;
  const char* path;  // expected; "" when no name
  const char* newFileName;
};

constexpr NameCase kNameCases[] = {
    {"suffix before the extension", 1, 1, "", "", 1, "", 0, "C:\\Data\\Proj\\", "Bracket.SLDPRT",
     "C:\\Data\\Proj\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"suffix before the last dot only", 1, 1, "", "", 1, "", 0, "C:\\A\\", "a.b.SLDPRT", "C:\\A\\a.b_Rev1.SLDPRT",
     "a.b_Rev1.SLDPRT"},
    {"suffix at the end of a name without dot", 1, 1, "", "", 1, "", 0, "C:\\A\\", "README", "C:\\A\\README_Rev1",
     "README_Rev1"},
    {"prefix", 2, 2, "", "", 1, "", 0, "C:\\A\\", "Bracket.SLDPRT", "C:\\A\\_Rev1Bracket.SLDPRT",
     "_Rev1Bracket.SLDPRT"},
    {"any mode but 1 is prefix", 1, 7, "", "", 1, "", 0, "C:\\A\\", "x.SLDPRT", "C:\\A\\_Rev1x.SLDPRT",
     "_Rev1x.SLDPRT"},
    {"replacement", 3, 3, "100", "200", 1, "", 0, "C:\\A\\", "ABC-100.SLDPRT", "C:\\A\\ABC-200.SLDPRT",
     "ABC-200.SLDPRT"},
    {"replacement of the first exact-case occurrence only", 3, 3, "AB", "XY", 1, "", 0, "C:\\A\\", "AB-AB.SLDPRT",
     "C:\\A\\XY-AB.SLDPRT", "XY-AB.SLDPRT"},
    {"replacement skips an occurrence in another case", 3, 3, "AB", "XY", 1, "", 0, "C:\\A\\", "ab-AB.SLDPRT",
     "C:\\A\\ab-XY.SLDPRT", "ab-XY.SLDPRT"},
    {"text in another case only: found, nothing replaced", 3, 3, "abc", "xyz", 1, "", 0, "C:\\A\\", "ABC-100.SLDPRT",
     "C:\\A\\ABC-100.SLDPRT", "ABC-100.SLDPRT"},
    {"the extension is searched too", 3, 3, "SLDPRT", "OLD", 1, "", 0, "C:\\A\\", "x.SLDPRT", "C:\\A\\x.OLD", "x.OLD"},
    {"replacement text not in the name", 3, 3, "ZZZ", "Y", 1, "", 0, "C:\\A\\", "ABC-100.SLDPRT", "", ""},
    {"an empty replacement text occurs nowhere", 3, 3, "", "Y", 1, "", 0, "C:\\A\\", "ABC-100.SLDPRT", "", ""},
    {"the setting, not the mode passed, asks for replacement", 3, 1, "100", "200", 1, "", 0, "C:\\A\\",
     "ABC-100.SLDPRT", "C:\\A\\ABC-200.SLDPRT", "ABC-200.SLDPRT"},
    {"no name under a new root either", 3, 3, "ZZZ", "Y", 2, "D:\\Copy\\", 1, "C:\\A\\", "x.SLDPRT", "", ""},
    {"flat new root", 1, 1, "", "", 2, "D:\\Copy\\", 0, "C:\\Data\\Proj\\", "Bracket.SLDPRT",
     "D:\\Copy\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"new root keeping the levels, drive dropped", 1, 1, "", "", 2, "D:\\Copy\\", 1, "C:\\Data\\Proj\\",
     "Bracket.SLDPRT", "D:\\Copy\\Data\\Proj\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"new root keeping the levels of a share: server and share are levels", 1, 1, "", "", 2, "C:\\NEW\\", 1,
     "\\\\srv\\lib\\Std\\", "BOLT.SLDPRT", "C:\\NEW\\srv\\lib\\Std\\BOLT_Rev1.SLDPRT", "BOLT_Rev1.SLDPRT"},
    {"new root mode with an empty root keeps the directory", 1, 1, "", "", 2, "", 1, "C:\\Data\\", "x.SLDPRT",
     "C:\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"original directories ignore the root", 2, 2, "", "", 1, "D:\\Copy\\", 1, "C:\\Data\\", "x.SLDPRT",
     "C:\\Data\\_Rev1x.SLDPRT", "_Rev1x.SLDPRT"},
    // A root as the parameter file may hold it, without its backslash.
    {"flat new root without its backslash", 1, 1, "", "", 2, "D:\\Copy", 0, "C:\\Data\\", "x.SLDPRT",
     "D:\\Copy\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"levels below a root without its backslash", 1, 1, "", "", 2, "D:\\Copy", 1, "C:\\Data\\", "x.SLDPRT",
     "D:\\Copy\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"a location code other than 2 keeps the directory", 1, 1, "", "", 3, "D:\\Copy\\", 0, "C:\\Data\\", "x.SLDPRT",
     "C:\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
};

TEST(BuildNewPath, NamingModesLocationModesAndRoots) {
  for (const NameCase& c : kNameCases) {
    WizardSettings settings;
    settings.GLOBALPREFIX = c.prefixSetting;
    settings.GLOBALREPLACETEXT = c.replaceText;
    settings.GLOBALREPLACEWITHTEXT = c.replaceWith;
    settings.STARTDIRROOT = c.root;
    settings.GLOBALFLATSTRUCTURE = c.keepLevels;
    const NewName name = BuildNewPath(settings, c.directory, c.fileName, "_Rev1", c.namingMode, c.locationMode);
    EXPECT_EQ(name.path, c.path) << c.what;
    EXPECT_EQ(name.fileName, c.newFileName) << c.what;
  }
}

TEST(FileBaseName, NamePartUpToItsLastDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\A\\Bracket_Rev1.SLDPRT", "Bracket_Rev1"},
      {"C:\\A\\a.b.SLDPRT", "a.b"},
      {"Bracket.SLDPRT", "Bracket"},
      {"C:\\A\\README", "README"},     // no dot: the whole name
      {"C:\\V1.0\\README", "README"},  // a dot of a directory is not the name's
      {"C:\\A\\", ""},
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(FileBaseName(path), base) << path;
}

}  // namespace
}  // namespace velmora
