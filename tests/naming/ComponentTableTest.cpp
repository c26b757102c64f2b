#include "wizard/ComponentTable.h"

#include <gtest/gtest.h>

#include "CountedOptions.h"
#include "naming/InContextChildren.h"
#include "naming/NewNames.h"
#include "naming/SourceFiles.h"

namespace velmora {
namespace {

// Fills the sequence through Append, one element at a time, so that the lookup under test works on
// an index built the way the other tests here build it.
UidSequence Uids(const std::vector<std::string>& elements) {
  UidSequence uids;
  for (const std::string& uid : elements) uids.Append(uid);
  return uids;
}

TEST(ContainsUid, ComparesAs32BitIntegersAndNeverMatchesEmpty) {
  struct Case {
    std::vector<std::string> sequence;
    const char* uid;
    bool found;
  };
  const Case cases[] = {
      {{"00123"}, "123", true},
      {{"5", "123"}, "0123", true},
      {{"+7"}, "7", true},
      {{" 12 "}, "12", true},
      {{"-4"}, "-4", true},
      {{"", "1"}, "", false},  // an empty ID is in no sequence
      {{""}, "0", false},      // an empty element is no number
      {{"12"}, "", false},
      {{"abc"}, "abc", false},                // neither is a unique ID
      {{"2147483648"}, "2147483648", false},  // beyond 32 bits
      {{"2147483647"}, "2147483647", true},
      {{"1", "2"}, "3", false},
      {{}, "1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContainsUid(c.sequence, c.uid), c.found) << c.uid;
    // The indexed sequence gives the same answer as the walk over every element.
    EXPECT_EQ(ContainsUid(Uids(c.sequence), c.uid), c.found) << c.uid;
  }
}

// The whole name has to match, extension included, so "Bracket" alone is not found. Ignoring case
// affects the lookup only; the elements keep their spelling.
TEST(ComponentTable, SourceFileNamesAreFoundWithoutRegardToCase) {
  FileNameSequence names;
  names.Append("Bracket.SLDPRT");
  names.Append("pump.sldasm");
  EXPECT_TRUE(names.ContainsIgnoreCase("BRACKET.sldprt"));
  EXPECT_TRUE(names.ContainsIgnoreCase("PUMP.SLDASM"));
  EXPECT_FALSE(names.ContainsIgnoreCase("Bracket"));
  EXPECT_FALSE(names.ContainsIgnoreCase(""));
  EXPECT_EQ(names.Elements(), (std::vector<std::string>{"Bracket.SLDPRT", "pump.sldasm"}));  // kept as written
}

TEST(ComponentTable, ResetEmptiesEverySequenceAndItsIndex) {
  ComponentTable table;
  table.KeptUids.Append("1000");
  table.FilteredUids.Append("1001");
  table.InContextUids.Append("1002");
  table.InContextPaths.Append("C:\\A\\x.SLDPRT");
  table.NewPaths.Append("C:\\A\\x_Rev1.SLDPRT");
  table.SourceFileNames.Append("x.SLDPRT");
  table.DrawingUids.Append("1003");
  table.DrawingNewPaths.Append("C:\\A\\x_Rev1.SLDDRW");
  ResetComponentTable(table);
  for (const TextSequence* sequence :
       {&table.FilteredUids, &table.InContextUids, &table.InContextPaths, &table.NewPaths, &table.DrawingNewPaths})
    EXPECT_TRUE(sequence->empty());
  EXPECT_TRUE(table.KeptUids.empty());
  EXPECT_TRUE(table.DrawingUids.empty());
  EXPECT_TRUE(table.SourceFileNames.empty());
  EXPECT_FALSE(table.KeptUids.ContainsUid("1000"));
  EXPECT_FALSE(table.DrawingUids.ContainsUid("1003"));
  EXPECT_FALSE(table.SourceFileNames.ContainsIgnoreCase("x.SLDPRT"));
}

// A table as a successful naming step leaves it.
ComponentTable Planned(const std::vector<std::pair<std::string, std::string>>& components,
                       const std::vector<std::pair<std::string, std::string>>& drawings) {
  ComponentTable table;
  // One pass appends to all three component sequences, so position i describes the same component
  // in each. The source name is a filler built from the unique ID, distinct for distinct IDs.
  for (const auto& [uid, path] : components) {
    table.KeptUids.Append(uid);
    table.NewPaths.Append(path);
    table.SourceFileNames.Append("source of " + uid);
  }
  // Drawings have their own pair of sequences, which is why a clash between a drawing and a
  // component needs a search across both.
  for (const auto& [uid, path] : drawings) {
    table.DrawingUids.Append(uid);
    table.DrawingNewPaths.Append(path);
  }
  return table;
}

TEST(FindRepeatedNewPath, NamesAPathPlannedTwiceWithoutRegardToCase) {
  struct Case {
    const char* what;
    ComponentTable table;
    std::string message;
  };
  const Case cases[] = {
      {"distinct paths", Planned({{"1", "C:\\N\\A.SLDPRT"}, {"2", "C:\\N\\B.SLDPRT"}}, {{"3", "C:\\N\\A.SLDDRW"}}),
       "0"},
      {"nothing planned", Planned({}, {}), "0"},
      {"two components, paths differing in case",
       Planned({{"1", "C:\\N\\A_Rev1.SLDPRT"}, {"2", "c:\\n\\a_rev1.sldprt"}}, {}),
       "The new path  c:\\n\\a_rev1.sldprt  is planned for two documents (unique IDs 1 and 2) "},
      {"a drawing and a component", Planned({{"1", "C:\\N\\A.SLDPRT"}}, {{"3", "C:\\N\\A.SLDPRT"}}),
       "The new path  C:\\N\\A.SLDPRT  is planned for two documents (unique IDs 1 and 3) "},
      {"two drawings", Planned({{"1", "C:\\N\\A.SLDPRT"}}, {{"3", "C:\\N\\AB.SLDDRW"}, {"4", "C:\\N\\AB.SLDDRW"}}),
       "The new path  C:\\N\\AB.SLDDRW  is planned for two documents (unique IDs 3 and 4) "},
      // The file system resolves "." and "..", and either separator separates.
      {"a path through \"..\" and \".\"",
       Planned({{"1", "C:\\VAULT\\SHARED\\EVIL.SLDPRT"}, {"2", "c:\\vault\\shared\\X\\..\\.\\evil.sldprt"}}, {}),
       "The new path  c:\\vault\\shared\\X\\..\\.\\evil.sldprt  is planned for two documents (unique IDs 1 and 2) "},
      {"a share written with \"/\"", Planned({{"1", "\\\\srv\\share\\A.SLDPRT"}}, {{"3", "\\\\SRV/share//A.SLDPRT"}}),
       "The new path  \\\\SRV/share//A.SLDPRT  is planned for two documents (unique IDs 1 and 3) "},
      {"one name on two drives", Planned({{"1", "C:\\N\\A.SLDPRT"}, {"2", "D:\\N\\A.SLDPRT"}}, {}), "0"},
      {"\"..\" stops at the root", Planned({{"1", "C:\\A.SLDPRT"}, {"2", "C:\\..\\..\\A.SLDPRT"}}, {}),
       "The new path  C:\\..\\..\\A.SLDPRT  is planned for two documents (unique IDs 1 and 2) "},
  };
  for (const Case& c : cases) EXPECT_EQ(FindRepeatedNewPath(c.table), c.message) << c.what;
}

using test::CountedOptions;

TEST(FindRepeatedNewId, NamesTwoRowsOfOneKindThatWouldCarryOneId) {
  struct Case {
    const char* what;
    ComponentTable table;
    std::optional<std::string> shortExtensionsOff;
    std::string message;
  };
  const Case cases[] = {
      {"two parts of one name in two directories",
       Planned({{"1", "C:\\N\\D1\\W_Rev1.SLDPRT"}, {"2", "C:\\N\\D2\\W_Rev1.SLDPRT"}}, {}), std::nullopt,
       "The ID  W_Rev1  is planned for two documents: C:\\N\\D1\\W_Rev1.SLDPRT (unique ID 1) and "
       "C:\\N\\D2\\W_Rev1.SLDPRT (unique ID 2) "},
      {"a drawing named like its model", Planned({{"1", "C:\\N\\W.SLDPRT"}}, {{"3", "C:\\N\\W.SLDDRW"}}), std::nullopt,
       "0"},
      {"an assembly and a part of one name", Planned({{"1", "C:\\N\\W.SLDASM"}, {"2", "C:\\M\\W.SLDPRT"}}, {}),
       std::nullopt, "0"},
      // The host compares IDs exactly.
      {"IDs that differ in letter case", Planned({{"1", "C:\\N\\W.SLDPRT"}, {"2", "C:\\M\\w.SLDPRT"}}, {}),
       std::nullopt, "0"},
      {"two drawings", Planned({{"1", "C:\\N\\W.SLDPRT"}}, {{"3", "C:\\N\\S.SLDDRW"}, {"4", "C:\\M\\S.slddrw"}}),
       std::nullopt,
       "The ID  S  is planned for two documents: C:\\N\\S.SLDDRW (unique ID 3) and C:\\M\\S.slddrw (unique ID 4) "},
      {"a short extension counts as a part",
       Planned({{"1", "C:\\N\\W.SLDPRT"}, {"2", "C:\\M\\W.PRT"}, {"5", "C:\\L\\X.PRT"}}, {}), std::nullopt,
       "The ID  W  is planned for two documents: C:\\N\\W.SLDPRT (unique ID 1) and C:\\M\\W.PRT (unique ID 2) "},
      {"unless the short extensions are switched off",
       Planned({{"1", "C:\\N\\W.SLDPRT"}, {"2", "C:\\M\\W.PRT"}, {"5", "C:\\L\\X.PRT"}}, {}), "-1", "0"},
  };
  for (const Case& c : cases) {
    CountedOptions options(c.shortExtensionsOff);
    EXPECT_EQ(FindRepeatedNewId(c.table, "ID", options), c.message) << c.what;
    EXPECT_LE(options.asked, 1) << c.what << ": the option is asked once a check";
  }
}

// An empty unique ID marks a child without a database row. The table grows in steps: empty, then
// one registered child, both giving "0", then two unregistered ones, of which only the first is
// named.
TEST(FindUnregisteredInContextChild, NamesTheFirstChildWithoutUniqueId) {
  ComponentTable table;
  EXPECT_EQ(FindUnregisteredInContextChild(table), "0");
  table.InContextUids.Append("1002");
  table.InContextPaths.Append("C:\\A\\x.SLDPRT");
  EXPECT_EQ(FindUnregisteredInContextChild(table), "0");
  // The empty ID still takes up a position, so that the path appended next stays aligned with it.
  table.InContextUids.Append("");
  table.InContextPaths.Append("C:\\A\\loose part.SLDPRT");
  table.InContextUids.Append("");
  table.InContextPaths.Append("C:\\A\\other.SLDPRT");
  EXPECT_EQ(FindUnregisteredInContextChild(table),
            "The file :  C:\\A\\loose part.SLDPRT  is referenced in context but is not registered in the database ");
}

}  // namespace
}  // namespace velmora
