/*
 * Checks how SplitByFilter divides candidate unique IDs into kept and filtered ones, and how
 * RemoveFromSelection takes an ID out of the selection. The split reads the patterns, the filter
 * mode and the database value from ctx.Settings and the library folders from ctx.services, and
 * appends to lists the caller owns. The top document stays among the kept whatever the filters
 * say. One test goes through the form instead, to check that a bad pattern ends in the error box
 * and a corrected one works in the same wizard.
 */
#include "structure/ComponentFilter.h"

#include <gtest/gtest.h>

#include "StructureFixture.h"
#include "form/WizardForm.h"
#include "naming/SimulationRun.h"
#include "structure/RegexTest.h"

namespace velmora {
namespace {

using test::StructureWizard;
using Uids = std::vector<std::string>;

// The top document's ID matches most patterns below; two parts differ only in
// the letter case of their material.
constexpr const char* kFilterManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "ABC-TOP", "path": "C:\\F\\TOP.SLDASM",
     "components": ["C:\\F\\P1.SLDPRT", "C:\\F\\P2.SLDPRT", "C:\\F\\P3.SLDPRT", "C:\\F\\P4.SLDPRT"]},
    {"uid": 1001, "id": "ABC-1", "path": "C:\\F\\P1.SLDPRT", "fields": {"MATERIAL": "Steel"}},
    {"uid": 1002, "id": "xabcx", "path": "C:\\F\\P2.SLDPRT", "fields": {"MATERIAL": "steel"}},
    {"uid": 1003, "id": "ABC", "path": "C:\\F\\P3.SLDPRT"},
    {"uid": 1004, "id": "OTHER", "path": "C:\\F\\P4.SLDPRT"}
  ]
})json";

// Both manifests below use these five unique IDs, with 1000 as the top document.
const Uids kCandidates{"1000", "1001", "1002", "1003", "1004"};

class ComponentFilter : public ::testing::Test {
 protected:
  StructureWizard w_{kFilterManifest, "1000"};
};

TEST_F(ComponentFilter, SplitsTheCandidatesByPatternsOrByTheDatabaseValue) {
  struct Case {
    const char* what;
    Uids filter;
    // The wrapper type, not the plain enum, so that a case can hold a number that names no mode.
    SettingChoice<FilterMatch> match;
    bool useDbFilter;
    const char* field;
    const char* value;
    // Only the filtered IDs are listed; the loop checks that the kept ones make up the rest.
    Uids filtered;
  };
  constexpr FilterMatch kRemove = FilterMatch::RemoveMatching;
  constexpr FilterMatch kKeep = FilterMatch::KeepMatching;
  // Patterns are searched in the document's ID without regard to case, so "abc" also finds xabcx.
  // Keep mode turns the result round: with "^abc$" only 1003 matches, and 1001, 1002 and 1004 are
  // filtered. A filter without a non-empty pattern, or without a field or value, filters nothing
  // in either mode. As soon as a pattern is given, the database value is not consulted: the last
  // case filters 1004 and leaves 1001, whose material is Steel.
  const Case cases[] = {
      {"no filter at all", {}, kRemove, false, "", "", {}},
      {"unanchored, any letter case", {"abc"}, kRemove, false, "", "", {"1001", "1002", "1003"}},
      {"anchored at both ends", {"^abc$"}, kRemove, false, "", "", {"1003"}},
      {"empty lines are skipped", {"", "other", ""}, kRemove, false, "", "", {"1004"}},
      {"keep only the matching", {"^abc$"}, kKeep, false, "", "", {"1001", "1002", "1004"}},
      {"keep mode, empty lines only", {"", ""}, kKeep, false, "", "", {}},
      {"keep mode, nothing matches", {"NOMATCH"}, kKeep, false, "", "", {"1001", "1002", "1003", "1004"}},
      {"keep mode, the second pattern matches", {"NOMATCH", "x"}, kKeep, false, "", "", {"1001", "1003", "1004"}},
      {"an unknown filter mode", {"abc"}, SettingChoice<FilterMatch>::Unnamed(3), false, "", "", {}},
      {"the value, exactly", {}, kRemove, true, "MATERIAL", "Steel", {"1001"}},
      {"the value, letter case counts", {}, kRemove, true, "MATERIAL", "steel", {"1002"}},
      {"keep the value", {}, kKeep, true, "MATERIAL", "Steel", {"1002", "1003", "1004"}},
      {"value filter with an empty value", {}, kRemove, true, "MATERIAL", "", {}},
      {"value filter with an empty field", {}, kKeep, true, "", "Steel", {}},
      {"value filter off", {}, kRemove, false, "MATERIAL", "Steel", {}},
      {"patterns decide alone", {"OTHER"}, kRemove, true, "MATERIAL", "Steel", {"1004"}},
  };
  for (const Case& c : cases) {
    // The rounds share one wizard, so each sets every filter setting; one left out would carry
    // over from the case before.
    WizardSettings& settings = w_.ctx().Settings;
    settings.filterPatterns = c.filter;
    settings.filterMatch = c.match;
    settings.useDatabaseFilter = c.useDbFilter;
    settings.databaseFilterField = c.field;
    settings.databaseFilterValue = c.value;

    Uids kept;
    Uids filtered;
    // Starts at a number that no split can give, so a count that was never set shows.
    int keptCount = -1;
    const int filteredCount = SplitByFilter(w_.ctx(), kCandidates, kept, filtered, keptCount);
    EXPECT_EQ(filtered, c.filtered) << c.what;
    EXPECT_EQ(filteredCount, static_cast<int>(filtered.size())) << c.what;
    EXPECT_EQ(keptCount, static_cast<int>(kept.size())) << c.what;
    EXPECT_EQ(kept.size() + filtered.size(), kCandidates.size()) << c.what;
    ASSERT_FALSE(kept.empty()) << c.what;
    EXPECT_EQ(kept.front(), "1000") << c.what << ": the top document is never filtered";
  }
}

TEST_F(ComponentFilter, SkipsEmptyAndNonNumericEntriesAndTakesEachUniqueIdOnce) {
  w_.ctx().Settings.filterPatterns = {"OTHER"};
  Uids kept{"earlier"};
  Uids filtered;
  int keptCount = 0;
  // The letter O makes "10O4" no number. "01003" and "1003" are the same unique ID, so it is taken
  // once, in the spelling that came first; " 1004 " and "1004" likewise give one entry.
  EXPECT_EQ(SplitByFilter(w_.ctx(), {"1000", "", "10O4", " 1004 ", "01003", "1004", "1003", " 1001", "+1000"}, kept,
                          filtered, keptCount),
            1);
  // Counts what this call added, 1000, 01003 and 1001, and not the entry that was already in the
  // list.
  EXPECT_EQ(keptCount, 3);
  // Appended in candidate order, each at its first place, without its blanks.
  EXPECT_EQ(kept, (Uids{"earlier", "1000", "01003", "1001"}));
  EXPECT_EQ(filtered, (Uids{"1004"}));
}

TEST_F(ComponentFilter, AnInvalidPatternFailsTheSplitNamingThePattern) {
  // The valid pattern comes first, so the message has to name the one that failed and not simply
  // the first.
  w_.ctx().Settings.filterPatterns = {"OTHER", "ab(c"};
  Uids kept;
  Uids filtered;
  int keptCount = 0;
  try {
    SplitByFilter(w_.ctx(), kCandidates, kept, filtered, keptCount);
    FAIL() << "no PatternError";
  } catch (const PatternError& error) {
    EXPECT_NE(std::string(error.what()).find("\"ab(c\""), std::string::npos) << error.what();
  }
}

TEST_F(ComponentFilter, ABadPatternFailsTheSimulationAndTheWizardStaysUsable) {
  WizardForm& form = w_.ctx().form;
  // The patterns go in through the box, as a user types them; the click takes them from there into
  // the simulation.
  form.FilterEditBox.SetText("OTHER\r\nab(c");
  testcopy_Click(w_.ctx());
  // The PatternError is caught on the way and shown as text. Offset 4 is the end of the
  // four-character pattern, where the parenthesis is still open.
  EXPECT_EQ(form.ErrorBox.Text(),
            "Duplcation error  :\r\nThe filter pattern \"ab(c\" is not a valid regular expression: missing closing "
            "parenthesis (at offset 4)");
  EXPECT_FALSE(form.IsSimulationValid());

  form.FilterEditBox.SetText("OTHER");
  testcopy_Click(w_.ctx());
  EXPECT_TRUE(form.IsSimulationValid()) << form.ErrorBox.Text();
  ASSERT_EQ(form.ListViewRem.RowCount(), 1u);
  // Rows are numbered from 1, so this is the only row.
  EXPECT_EQ(form.ListViewRem.Row(1).tag, "1004");
}

// Library parts in a folder, one below it, one in a folder whose name only
// begins like it, and a part of the product's own.
constexpr const char* kLibraryManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\LIB\\TOP.SLDASM",
     "components": ["C:\\LIB\\Std\\BOLT.SLDPRT", "C:\\lib\\std\\Nuts\\NUT.SLDPRT",
                    "C:\\LIBRARY\\X.SLDPRT", "C:\\P\\OWN.SLDPRT"]},
    {"uid": 1001, "id": "BOLT", "path": "C:\\LIB\\Std\\BOLT.SLDPRT"},
    {"uid": 1002, "id": "NUT", "path": "C:\\lib\\std\\Nuts\\NUT.SLDPRT"},
    {"uid": 1003, "id": "X", "path": "C:\\LIBRARY\\X.SLDPRT"},
    {"uid": 1004, "id": "OWN", "path": "C:\\P\\OWN.SLDPRT"}
  ]
})json";

TEST(LibraryFolders, KeepTheirDocumentsAndThoseBelowWhateverTheLetterCase) {
  struct Case {
    const char* what;
    Uids folders;
    Uids filter;
    Uids filtered;
  };
  const Case cases[] = {
      {"none", {}, {}, {}},
      {"a folder and its subfolders", {"C:\\LIB\\STD\\"}, {}, {"1001", "1002"}},
      {"written without the last separator, with slashes", {"c:/lib/std"}, {}, {"1001", "1002"}},
      {"a subfolder alone", {"C:\\LIB\\Std\\Nuts\\"}, {}, {"1002"}},
      {"a name that only begins like a folder's is no folder of it", {"C:\\LIB\\"}, {}, {"1001", "1002"}},
      {"the top document is duplicated even there", {"C:\\"}, {}, {"1001", "1002", "1003", "1004"}},
      {"beside a pattern", {"C:\\LIB\\Std\\"}, {"^OWN$"}, {"1001", "1002", "1004"}},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so neither folders nor patterns carry over.
    StructureWizard w{kLibraryManifest, "1000"};
    w.ctx().services.libraryFolders = c.folders;
    w.ctx().Settings.filterPatterns = c.filter;
    Uids kept;
    Uids filtered;
    int keptCount = 0;
    SplitByFilter(w.ctx(), kCandidates, kept, filtered, keptCount);
    EXPECT_EQ(filtered, c.filtered) << c.what;
    ASSERT_FALSE(kept.empty()) << c.what;
    EXPECT_EQ(kept.front(), "1000") << c.what;
  }
}

TEST_F(ComponentFilter, RemovesEveryOccurrenceByNumberAndTheEmptyEntries) {
  // The entries are compared as numbers, so "+1004" and "01004" go together with "1004". The text
  // "x" is no number and stays, while the empty entry is dropped although it was not asked for.
  w_.ctx().SelectionList = {"1000", "", "1004", "1001", "+1004", "01004", "x"};
  RemoveFromSelection(w_.ctx(), "1004");
  EXPECT_EQ(w_.ctx().SelectionList, (Uids{"1000", "1001", "x"}));
}

}  // namespace
}  // namespace velmora
