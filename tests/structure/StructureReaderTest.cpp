#include "structure/StructureReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "HostCommandRecorder.h"
#include "StructureFixture.h"
#include "WalkManifest.h"
#include "form/WizardForm.h"
#include "pdm/CommandChannel.h"
#include "pdm/DocumentRows.h"
#include "structure/StructureCycle.h"

namespace velmora {
namespace {

using test::StructureWizard;
using test::TreeLines;
using Lines = std::vector<std::string>;

// Node n of AsmTree stands for the document of node n of AsmTree1, without an
// image, and its root has no tag.
void ExpectTwin(const TreeView& tree, const TreeView& tree1) {
  // A fatal failure leaves this function only, which keeps the loop from asking for nodes that one
  // tree lacks; the caller goes on.
  ASSERT_EQ(tree.NodeCount(), tree1.NodeCount());
  for (std::size_t i = 1; i <= tree.NodeCount(); ++i) {
    EXPECT_EQ(tree.Node(i).parent, tree1.Node(i).parent) << i;
    EXPECT_EQ(tree.Node(i).text, tree1.Node(i).text) << i;
    EXPECT_EQ(tree.Node(i).tag, i == 1 ? "" : tree1.Node(i).tag) << i;
    EXPECT_EQ(tree.Node(i).image, "") << i;
  }
}

TEST(StructureReader, WalksDepthFirstWithSiblingsByIdAndListsEachDocumentOnce) {
  StructureWizard w(test::kWalkManifest, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");

  // StructureUids takes a document at its first node: 1002 is met below 1005 and so precedes 1008
  // and 1001, and 1007 is listed once in spite of its four nodes.
  const Lines tree1(std::begin(test::kWalkTree1), std::end(test::kWalkTree1));
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree1), tree1);
  ExpectTwin(w.ctx().form.AsmTree, w.ctx().form.AsmTree1);
  // No row (1003), kind "G" (1004) and what only "G" holds (1006) are left out.
  EXPECT_EQ(w.ctx().StructureUids.Items(), (Lines{"1000", "1005", "1002", "1007", "1008", "1001"}));
  EXPECT_TRUE(w.ctx().form.AsmTree.Node(1).expanded);
  EXPECT_TRUE(w.ctx().form.AsmTree1.Node(1).expanded);
}

TEST(StructureReader, ATopDocumentWithoutComponentsGivesTheTwoRootsAlone) {
  StructureWizard w(test::kWalkManifest, "1007");
  ReadStructure(w.ctx(), *w.run, "1007");
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree1), Lines{"1 0 PIN.SLDPRT 1007 P"});
  // Two blanks end the line: tag and image are both empty, and TreeLines puts a blank before each.
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree), Lines{"1 0 PIN.SLDPRT  "});
  EXPECT_EQ(w.ctx().StructureUids.Items(), Lines{"1007"});
}

TEST(StructureReader, ASecondReadStartsAfresh) {
  StructureWizard w(test::kWalkManifest, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");
  // A read that added to the last one would give 20 nodes here instead of 10. The six unique IDs
  // alone would not show it, since that list refuses duplicates.
  EXPECT_EQ(w.ctx().form.AsmTree1.NodeCount(), std::size(test::kWalkTree1));
  EXPECT_EQ(w.ctx().form.AsmTree.NodeCount(), std::size(test::kWalkTree1));
  EXPECT_EQ(w.ctx().StructureUids.Size(), 6u);
}

// A level's rows and children are each read by one statement binding the
// level's unique IDs, padded to a power of two by repeating the last.
Lines LevelStatements(const Lines& ids) {
  std::size_t bound = 1;
  while (bound < ids.size()) bound *= 2;
  std::string marks, params;
  for (std::size_t k = 0; k < bound; ++k) {
    marks += k == 0 ? "?" : ",?";
    params += " [" + ids[std::min(k, ids.size() - 1)] + "]";
  }
  return {
      "SELECT UNIQUE_ID,T,ID,DESCRIPTION,MATERIAL,CONFIGURATION,FILE_NAME,FILE_DIRECTORY,* FROM DOCUMENTS WHERE "
      "UNIQUE_ID IN (" +
          marks + ")" + params,
      "SELECT PARENT_UNIQUE_ID,CHILD_UNIQUE_ID,LINK_INDEX,COUNT(CHILD_UNIQUE_ID) AS QTY,ID FROM PARENT_CHILD,"
      "DOCUMENTS WHERE PARENT_CHILD.CHILD_UNIQUE_ID=DOCUMENTS.UNIQUE_ID AND PARENT_UNIQUE_ID IN (" +
          marks + ") GROUP BY PARENT_UNIQUE_ID,CHILD_UNIQUE_ID,LINK_INDEX,ID ORDER BY PARENT_UNIQUE_ID,ID," +
          "CHILD_UNIQUE_ID,LINK_INDEX" + params};
}

TEST(StructureReader, ReadsEachLevelsRowsAndChildrenOnceAndReplaysAReusedSubAssembly) {
  StructureWizard w(test::kWalkManifest, "1002");
  test::RecordingConnection recording(*w.run);
  ReadStructure(w.ctx(), recording, "1002");

  // PIN's second occurrence is its first one replayed.
  Lines expected = LevelStatements({"1002"});
  for (const std::string& statement : LevelStatements({"1007"})) expected.push_back(statement);
  EXPECT_EQ(recording.statements, expected);
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree1),
            (Lines{"1 0 SUB.SLDASM 1002 A", "2 1 PIN.SLDPRT 1007 P", "3 1 PIN.SLDPRT 1007 P"}));
}

// More children than one statement binds: the level is read in several, and
// the walk shows them all in ID order, with the names the host answers from
// the rows the level read.
TEST(StructureReader, ALevelWiderThanOneStatementIsReadInSeveral) {
  constexpr int kParts = 1200;
  std::string components, documents;
  for (int k = 0; k < kParts; ++k) {
    // Listed backwards: the walk orders them by ID.
    const std::string path = fmt::format("C:\\\\W\\\\Wide\\\\P{:04}.SLDPRT", kParts - k);
    components += (k == 0 ? "\"" : ", \"") + path + "\"";
    documents +=
        fmt::format(", {{\"uid\": {}, \"id\": \"P{:04}\", \"path\": \"{}\"}}", 2000 + kParts - k, kParts - k, path);
  }
  const std::string manifest = R"({"documents": [{"uid": 1000, "id": "TOP", "path": "C:\\W\\TOP.SLDASM", )"
                               R"("components": [)" +
                               components + "]}" + documents + "]}";
  StructureWizard w(manifest, "1000");
  test::RecordingConnection recording(*w.run);
  const DocumentRows::Run rows(*w.ctx().services.documentRows);
  const CommandChannel::RunAnswers answers(w.ctx().channel);
  ReadStructure(w.ctx(), recording, "1000");

  const TreeView& tree1 = w.ctx().form.AsmTree1;
  ASSERT_EQ(tree1.NodeCount(), 1u + kParts);
  for (int k = 1; k <= kParts; ++k) {
    const TreeNode& node = tree1.Node(static_cast<std::size_t>(k) + 1);
    EXPECT_EQ(node.text, fmt::format("P{:04}.SLDPRT", k)) << k;
    EXPECT_EQ(node.tag, std::to_string(2000 + k)) << k;
    EXPECT_EQ(node.image, "P") << k;
  }
  EXPECT_EQ(w.ctx().StructureUids.Size(), 1u + kParts);
  // The top's two, then the parts' rows and children in batches of 512.
  EXPECT_EQ(recording.statements.size(), 2u + 2u * 3u);
}

// S is used at three depths, first at the deepest (TOP > A > B > S), and
// holds a sub-assembly T of its own, a part that T uses too, a text file
// (kind "G") with a component, and a document without a row.
constexpr const char* kReuseManifest = R"json({
  "documents": [
    {"uid": 1000, "id": "TOP", "path": "C:\\W\\TOP.SLDASM", "components": ["C:\\W\\S.SLDASM", "C:\\W\\A.SLDASM"]},
    {"uid": 1001, "id": "A", "path": "C:\\W\\A.SLDASM", "components": ["C:\\W\\S.SLDASM", "C:\\W\\B.SLDASM"]},
    {"uid": 1002, "id": "B", "path": "C:\\W\\B.SLDASM", "components": ["C:\\W\\S.SLDASM", "C:\\W\\Q.SLDPRT"]},
    {"uid": 1003, "id": "Q", "path": "C:\\W\\Q.SLDPRT"},
    {"uid": 1004, "id": "S", "path": "C:\\W\\S.SLDASM",
     "components": ["C:\\W\\T.SLDASM", "C:\\W\\P2.SLDPRT", "C:\\W\\P1.SLDPRT", "C:\\W\\NOTE.TXT",
                    "C:\\W\\NOROW.SLDPRT"]},
    {"uid": 1005, "id": "P1", "path": "C:\\W\\P1.SLDPRT"},
    {"uid": 1006, "id": "P2", "path": "C:\\W\\P2.SLDPRT"},
    {"uid": 1007, "id": "T", "path": "C:\\W\\T.SLDASM", "components": ["C:\\W\\P1.SLDPRT", "C:\\W\\P1.SLDPRT"]},
    {"uid": 1008, "id": "NOTE", "path": "C:\\W\\NOTE.TXT"},
    {"uid": 1009, "id": "HIDDEN", "path": "C:\\W\\HIDDEN.SLDPRT"},
    {"uid": 1010, "id": "NOROW", "path": "C:\\W\\NOROW.SLDPRT", "row": false}
  ],
  "links": [{"parent": 1008, "child": 1009}, {"parent": 1004, "child": 1010}]
})json";

// S's subtree under the parent node p, its own node numbered n.
Lines SubtreeOfS(std::size_t n, std::size_t p) {
  const auto line = [](std::size_t i, std::size_t parent, const char* rest) {
    return fmt::format("{} {} {}", i, parent, rest);
  };
  return {line(n, p, "S.SLDASM 1004 A"),          line(n + 1, n, "P1.SLDPRT 1005 P"),
          line(n + 2, n, "P2.SLDPRT 1006 P"),     line(n + 3, n, "T.SLDASM 1007 A"),
          line(n + 4, n + 3, "P1.SLDPRT 1005 P"), line(n + 5, n + 3, "P1.SLDPRT 1005 P")};
}

TEST(StructureReader, AReusedSubAssemblyIsReadOnceAndShownWholeUnderEveryParent) {
  StructureWizard w(kReuseManifest, "1000");
  test::RecordingConnection recording(*w.run);
  ReadStructure(w.ctx(), recording, "1000");

  Lines expected{"1 0 TOP.SLDASM 1000 A", "2 1 A.SLDASM 1001 A", "3 2 B.SLDASM 1002 A", "4 3 Q.SLDPRT 1003 P"};
  for (const Lines& part : {SubtreeOfS(5, 3), SubtreeOfS(11, 2), SubtreeOfS(17, 1)})
    expected.insert(expected.end(), part.begin(), part.end());
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree1), expected);
  ExpectTwin(w.ctx().form.AsmTree, w.ctx().form.AsmTree1);
  EXPECT_EQ(w.ctx().StructureUids.Items(), (Lines{"1000", "1001", "1002", "1003", "1004", "1005", "1006", "1007"}));

  // A row statement and a children statement for each of the four levels,
  // however many documents a level holds and however often they occur.
  EXPECT_EQ(recording.statements.size(), 4u + 4u);
  std::vector<std::string> distinct = recording.statements;
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::adjacent_find(distinct.begin(), distinct.end()), distinct.end()) << "a statement given twice";
}

TEST(StructureReader, AHostAnswerThatFailedIsAskedAgainAtEveryOccurrence) {
  StructureWizard w(kReuseManifest, "1000");
  test::HostCommandRecorder host(w.wizard.platform);
  host.answer = [](const std::string& command) -> std::optional<long> {
    if (command == "FetchByUid 1006 T") return 0;  // P2's kind
    return std::nullopt;
  };
  const CommandChannel::RunAnswers answers(w.ctx().channel);
  ReadStructure(w.ctx(), *w.run, "1000");

  // The failure is sent and reported at each of P2's three occurrences, as
  // without the replay; what succeeded is asked once.
  EXPECT_EQ(host.CommandsStartingWith("FetchByUid 1006 T"), Lines(3, "FetchByUid 1006 T"));
  EXPECT_EQ(host.CommandsStartingWith("FetchByUid 1005 T"), Lines{"FetchByUid 1005 T"});
  EXPECT_EQ(std::count(w.wizard.ui.messages.begin(), w.wizard.ui.messages.end(), "Error in command: FetchByUid 1006 T"),
            3);
  const TreeView& tree1 = w.ctx().form.AsmTree1;
  ASSERT_EQ(tree1.NodeCount(), 22u);
  for (std::size_t i : {7u, 13u, 19u}) {
    EXPECT_EQ(tree1.Node(i).text, "P2.SLDPRT") << i;
    EXPECT_EQ(tree1.Node(i).image, "") << i;
  }
  for (std::size_t i : {5u, 8u, 11u, 14u, 15u, 16u, 22u}) EXPECT_NE(tree1.Node(i).image, "") << i;
}

TEST(StructureReader, AsksEachShownDocumentsNameAndKindOnceALevelAtATime) {
  StructureWizard w(kReuseManifest, "1000");
  test::HostCommandRecorder host(w.wizard.platform);
  ReadStructure(w.ctx(), *w.run, "1000");

  // A level's names, then its kinds, so that the host's answers of one field
  // follow one another; the top's name first, and never its kind, nor
  // anything of NOTE (kind "G"), NOROW (no row) or HIDDEN (only NOTE holds it).
  const Lines names = [] {
    Lines fetched;
    for (const char* level : {"1001 1004", "1002 1005 1006 1007", "1003"}) {
      std::istringstream uids(level);
      Lines batch;
      for (std::string uid; uids >> uid;) batch.push_back(uid);
      for (const char* field : {"FILE_NAME", "T"})
        for (const std::string& uid : batch) fetched.push_back("FetchByUid " + uid + " " + field);
    }
    fetched.insert(fetched.begin(), "FetchByUid 1000 FILE_NAME");
    return fetched;
  }();
  EXPECT_EQ(host.CommandsStartingWith("FetchByUid"), names);
  // The tree is the one the walk shows, in walk order.
  EXPECT_EQ(w.ctx().form.AsmTree1.NodeCount(), 22u);
  EXPECT_EQ(w.ctx().form.AsmTree1.Node(4).text, "Q.SLDPRT");
  EXPECT_EQ(w.ctx().form.AsmTree1.Node(4).image, "P");
}

TEST(StructureReader, ASecondReadSeesAStructureChangedSinceTheFirst) {
  StructureWizard w(kReuseManifest, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");
  w.run->Execute("INSERT INTO PARENT_CHILD (PARENT_UNIQUE_ID, CHILD_UNIQUE_ID, LINK_INDEX) VALUES (?, ?, ?)",
                 {std::int64_t{1007}, std::int64_t{1003}, std::int64_t{1}});
  ReadStructure(w.ctx(), *w.run, "1000");
  // Q now stands under each of T's three occurrences, after its two P1.
  const TreeView& tree1 = w.ctx().form.AsmTree1;
  // S's subtree grows from six nodes to seven, and 4 + 3 * 7 = 25. T now stands at 8, 15 and 22,
  // with its Q three nodes later; node 4 is still the Q under B.
  ASSERT_EQ(tree1.NodeCount(), 25u);
  for (std::size_t i : {11u, 18u, 25u}) {
    EXPECT_EQ(tree1.Node(i).text, "Q.SLDPRT") << i;
    EXPECT_EQ(tree1.Node(tree1.Node(i).parent).text, "T.SLDASM") << i;
  }
}

TEST(StructureReader, ATopUidThatIsNoNumberNeverReachesAStatement) {
  // The start itself refuses a selection that names no document.
  StructureWizard w(test::kWalkManifest, "1000");
  test::RecordingConnection recording(*w.run);
  ReadStructure(w.ctx(), recording, "1000 OR 1=1");
  EXPECT_EQ(recording.statements, Lines{});
  EXPECT_EQ(w.ctx().form.AsmTree1.NodeCount(), 1u);
  EXPECT_EQ(w.ctx().StructureUids.Size(), 0u);
}

// Reading TOP (1000) fails with the cycle named by chain.
void ExpectCycle(const std::string& manifest, const std::string& chain) {
  StructureWizard w(manifest, "1000");
  try {
    // Returning normally is recorded as a failure by the next line; an exception of another type
    // is not caught here, and gtest reports it as a failure of the test.
    ReadStructure(w.ctx(), *w.run, "1000");
    ADD_FAILURE() << "no StructureCycle for " << chain;
  } catch (const StructureCycle& cycle) {
    EXPECT_EQ(std::string(cycle.what()), "The assembly structure is circular: " + chain +
                                             ". The structure cannot be duplicated until the circular reference "
                                             "is removed.");
  }
}

TEST(StructureReader, ACycleFailsTheReadNamingItsDocuments) {
  struct Case {
    const char* links;
    const char* chain;
  };
  const Case cases[] = {
      {R"({"parent": 1002, "child": 1000})",
       "TOP.SLDASM (1000) contains A.SLDASM (1001) contains B.SLDASM (1002) contains TOP.SLDASM (1000)"},
      {R"({"parent": 1002, "child": 1001})", "A.SLDASM (1001) contains B.SLDASM (1002) contains A.SLDASM (1001)"},
      {R"({"parent": 1001, "child": 1001, "index": 2})", "A.SLDASM (1001) contains A.SLDASM (1001)"},
  };
  for (const Case& c : cases) {
    const std::string manifest = std::string(R"json({"documents": [
        {"uid": 1000, "id": "TOP", "path": "C:\\W\\TOP.SLDASM", "components": ["C:\\W\\A.SLDASM"]},
        {"uid": 1001, "id": "A", "path": "C:\\W\\A.SLDASM", "components": ["C:\\W\\B.SLDASM"]},
        {"uid": 1002, "id": "B", "path": "C:\\W\\B.SLDASM"}],
      "links": [)json") + c.links +
                                 "]}";
    ExpectCycle(manifest, c.chain);
  }
}

TEST(StructureReader, ACycleThroughAReusedSubAssemblyIsFound) {
  // TOP uses S through A and through B; B's sibling order puts S before Z.
  struct Case {
    const char* links;
    const char* chain;
  };
  const Case cases[] = {
      // S holds A: found in S's first subtree, below A.
      {R"({"parent": 1003, "child": 1001})", "A.SLDASM (1001) contains S.SLDASM (1003) contains A.SLDASM (1001)"},
      // Z holds B: found after S was replayed under B.
      {R"({"parent": 1004, "child": 1002})", "B.SLDASM (1002) contains Z.SLDASM (1004) contains B.SLDASM (1002)"},
      // P, inside S, holds TOP.
      {R"({"parent": 1005, "child": 1000})",
       "TOP.SLDASM (1000) contains A.SLDASM (1001) contains S.SLDASM (1003) contains P.SLDPRT (1005) contains "
       "TOP.SLDASM (1000)"},
  };
  for (const Case& c : cases) {
    const std::string manifest = std::string(R"json({"documents": [
        {"uid": 1000, "id": "TOP", "path": "C:\\W\\TOP.SLDASM", "components": ["C:\\W\\A.SLDASM", "C:\\W\\B.SLDASM"]},
        {"uid": 1001, "id": "A", "path": "C:\\W\\A.SLDASM", "components": ["C:\\W\\S.SLDASM"]},
        {"uid": 1002, "id": "B", "path": "C:\\W\\B.SLDASM", "components": ["C:\\W\\Z.SLDASM", "C:\\W\\S.SLDASM"]},
        {"uid": 1003, "id": "S", "path": "C:\\W\\S.SLDASM", "components": ["C:\\W\\P.SLDPRT"]},
        {"uid": 1004, "id": "Z", "path": "C:\\W\\Z.SLDASM"},
        {"uid": 1005, "id": "P", "path": "C:\\W\\P.SLDPRT"}],
      "links": [)json") + c.links +
                                 "]}";
    ExpectCycle(manifest, c.chain);
  }
}

}  // namespace
}  // namespace velmora
