/*
 * Checks how the path and file name of a copy are built from the naming settings, and how a path
 * is cut down to its base name. Each row of a constant table fills a fresh settings object, goes
 * through BuildNewPath with one fixed affix and is compared with the expected path and name, so
 * the rows share no state and their order does not matter. The naming mode reaches the function
 * twice: the mode in the settings decides on replacement, the mode passed decides between suffix
 * and prefix. A smaller table does the same for FileBaseName.
 */
#include "naming/NewNames.h"

#include <gtest/gtest.h>

#include "wizard/WizardSettings.h"

namespace velmora {
namespace {

using Mode = SettingChoice<NamingMode>;
using Targets = SettingChoice<TargetDirectories>;
// These constants are plain enumerators that convert to SettingChoice inside a row. The table is
// constexpr, so that conversion and the Unnamed values must stay usable in constant expressions.
constexpr NamingMode kSuffix = NamingMode::Suffix;
constexpr NamingMode kPrefix = NamingMode::Prefix;
constexpr NamingMode kReplace = NamingMode::Replace;
constexpr TargetDirectories kOriginal = TargetDirectories::Original;
constexpr TargetDirectories kNewRoot = TargetDirectories::NewRoot;

// Rows are filled by position. The two modes have one type and the texts another, so swapped
// columns still compile and show up only as a wrong expectation.
struct NameCase {
  const char* what;
  Mode settingMode;  // the settings' naming mode
  Mode namingMode;   // what the caller passes
  const char* replaceText;
  const char* replaceWith;
  // Passed as an argument; the loop leaves the location choice in the settings at its default, so
  // these rows hold only while BuildNewPath goes by the argument.
  Targets targets;
  const char* root;  // newRootDirectory
  bool keepLevels;
  const char* directory;
  const char* fileName;
  const char* path;  // expected; "" when no name
  // Empty together with path when there is no name: callers get no half-built result such as a
  // directory without a file name.
  const char* newFileName;
};

constexpr NameCase kNameCases[] = {
    {"suffix before the extension", kSuffix, kSuffix, "", "", kOriginal, "", false, "C:\\Data\\Proj\\",
     "Bracket.SLDPRT", "C:\\Data\\Proj\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"suffix before the last dot only", kSuffix, kSuffix, "", "", kOriginal, "", false, "C:\\A\\", "a.b.SLDPRT",
     "C:\\A\\a.b_Rev1.SLDPRT", "a.b_Rev1.SLDPRT"},
    {"suffix at the end of a name without dot", kSuffix, kSuffix, "", "", kOriginal, "", false, "C:\\A\\", "README",
     "C:\\A\\README_Rev1", "README_Rev1"},
    {"prefix", kPrefix, kPrefix, "", "", kOriginal, "", false, "C:\\A\\", "Bracket.SLDPRT",
     "C:\\A\\_Rev1Bracket.SLDPRT", "_Rev1Bracket.SLDPRT"},
    {"any mode but 1 is prefix", kSuffix, Mode::Unnamed(7), "", "", kOriginal, "", false, "C:\\A\\", "x.SLDPRT",
     "C:\\A\\_Rev1x.SLDPRT", "_Rev1x.SLDPRT"},
    {"replacement", kReplace, kReplace, "100", "200", kOriginal, "", false, "C:\\A\\", "ABC-100.SLDPRT",
     "C:\\A\\ABC-200.SLDPRT", "ABC-200.SLDPRT"},
    {"replacement of the first exact-case occurrence only", kReplace, kReplace, "AB", "XY", kOriginal, "", false,
     "C:\\A\\", "AB-AB.SLDPRT", "C:\\A\\XY-AB.SLDPRT", "XY-AB.SLDPRT"},
    {"replacement skips an occurrence in another case", kReplace, kReplace, "AB", "XY", kOriginal, "", false, "C:\\A\\",
     "ab-AB.SLDPRT", "C:\\A\\ab-XY.SLDPRT", "ab-XY.SLDPRT"},
    {"text in another case only: found, nothing replaced", kReplace, kReplace, "abc", "xyz", kOriginal, "", false,
     "C:\\A\\", "ABC-100.SLDPRT", "C:\\A\\ABC-100.SLDPRT", "ABC-100.SLDPRT"},
    {"the extension is searched too", kReplace, kReplace, "SLDPRT", "OLD", kOriginal, "", false, "C:\\A\\", "x.SLDPRT",
     "C:\\A\\x.OLD", "x.OLD"},
    {"replacement text not in the name", kReplace, kReplace, "ZZZ", "Y", kOriginal, "", false, "C:\\A\\",
     "ABC-100.SLDPRT", "", ""},
    {"an empty replacement text occurs nowhere", kReplace, kReplace, "", "Y", kOriginal, "", false, "C:\\A\\",
     "ABC-100.SLDPRT", "", ""},
    {"the setting, not the mode passed, asks for replacement", kReplace, kSuffix, "100", "200", kOriginal, "", false,
     "C:\\A\\", "ABC-100.SLDPRT", "C:\\A\\ABC-200.SLDPRT", "ABC-200.SLDPRT"},
    {"no name under a new root either", kReplace, kReplace, "ZZZ", "Y", kNewRoot, "D:\\Copy\\", true, "C:\\A\\",
     "x.SLDPRT", "", ""},
    {"flat new root", kSuffix, kSuffix, "", "", kNewRoot, "D:\\Copy\\", false, "C:\\Data\\Proj\\", "Bracket.SLDPRT",
     "D:\\Copy\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"new root keeping the levels, drive dropped", kSuffix, kSuffix, "", "", kNewRoot, "D:\\Copy\\", true,
     "C:\\Data\\Proj\\", "Bracket.SLDPRT", "D:\\Copy\\Data\\Proj\\Bracket_Rev1.SLDPRT", "Bracket_Rev1.SLDPRT"},
    {"new root keeping the levels of a share: server and share are levels", kSuffix, kSuffix, "", "", kNewRoot,
     "C:\\NEW\\", true, "\\\\srv\\lib\\Std\\", "BOLT.SLDPRT", "C:\\NEW\\srv\\lib\\Std\\BOLT_Rev1.SLDPRT",
     "BOLT_Rev1.SLDPRT"},
    {"new root mode with an empty root keeps the directory", kSuffix, kSuffix, "", "", kNewRoot, "", true, "C:\\Data\\",
     "x.SLDPRT", "C:\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"original directories ignore the root", kPrefix, kPrefix, "", "", kOriginal, "D:\\Copy\\", true, "C:\\Data\\",
     "x.SLDPRT", "C:\\Data\\_Rev1x.SLDPRT", "_Rev1x.SLDPRT"},
    // A root as the parameter file may hold it, without its backslash.
    {"flat new root without its backslash", kSuffix, kSuffix, "", "", kNewRoot, "D:\\Copy", false, "C:\\Data\\",
     "x.SLDPRT", "D:\\Copy\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"levels below a root without its backslash", kSuffix, kSuffix, "", "", kNewRoot, "D:\\Copy", true, "C:\\Data\\",
     "x.SLDPRT", "D:\\Copy\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
    {"a location code other than 2 keeps the directory", kSuffix, kSuffix, "", "", Targets::Unnamed(3), "D:\\Copy\\",
     false, "C:\\Data\\", "x.SLDPRT", "C:\\Data\\x_Rev1.SLDPRT", "x_Rev1.SLDPRT"},
};

TEST(BuildNewPath, NamingModesLocationModesAndRoots) {
  for (const NameCase& c : kNameCases) {
    // Built anew for each row, so a replacement text or root from an earlier row cannot reach a
    // later one.
    WizardSettings settings;
    settings.namingMode = c.settingMode;
    settings.replaceText = c.replaceText;
    settings.replaceWithText = c.replaceWith;
    settings.newRootDirectory = c.root;
    settings.keepDirectoryLevels = c.keepLevels;
    // The affix is joined exactly as given, without a separator: its own underscore parts it from
    // the name as a suffix, and as a prefix it gives _Rev1Bracket.SLDPRT.
    const NewName name = BuildNewPath(settings, c.directory, c.fileName, "_Rev1", c.namingMode, c.targets);
    EXPECT_EQ(name.path, c.path) << c.what;
    EXPECT_EQ(name.fileName, c.newFileName) << c.what;
  }
}

// The dot has to be looked for after the last backslash. In C:\V1.0\README the last dot of the
// whole path belongs to the directory, and cutting there would lose the name.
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
