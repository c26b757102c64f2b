#include "structure/StructureReader.h"

#include <gtest/gtest.h>

#include "StructureFixture.h"
#include "WalkManifest.h"
#include "structure/StructureCycle.h"

namespace velmora {
namespace {

using test::StructureWizard;
using test::TreeLines;
using Lines = std::vector<std::string>;

// Node n of AsmTree stands for the document of node n of AsmTree1, without an
// image, and its root has no tag.
void ExpectTwin(const TreeView& tree, const TreeView& tree1) {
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
  EXPECT_EQ(TreeLines(w.ctx().form.AsmTree), Lines{"1 0 PIN.SLDPRT  "});
  EXPECT_EQ(w.ctx().StructureUids.Items(), Lines{"1007"});
}

TEST(StructureReader, ASecondReadStartsAfresh) {
  StructureWizard w(test::kWalkManifest, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");
  ReadStructure(w.ctx(), *w.run, "1000");
  EXPECT_EQ(w.ctx().form.AsmTree1.NodeCount(), std::size(test::kWalkTree1));
  EXPECT_EQ(w.ctx().form.AsmTree.NodeCount(), std::size(test::kWalkTree1));
  EXPECT_EQ(w.ctx().StructureUids.Size(), 6u);
}

TEST(StructureReader, RunsOneRowStatementInTheParentsLoopAndOneChildrenStatementAVisit) {
  StructureWizard w(test::kWalkManifest, "1002");
  test::RecordingConnection recording(*w.run);
  ReadStructure(w.ctx(), recording, "1002");

  const auto row = [](const char* uid) {
    return std::string("SELECT ID,DESCRIPTION,MATERIAL,T,CONFIGURATION,FILE_NAME,FILE_DIRECTORY FROM DOCUMENTS "
                       "WHERE UNIQUE_ID=? [") + uid + "]";
  };
  const auto children = [](const char* uid) {
    return std::string("SELECT CHILD_UNIQUE_ID,LINK_INDEX,COUNT(CHILD_UNIQUE_ID) AS QTY,ID FROM PARENT_CHILD,"
                       "DOCUMENTS WHERE PARENT_CHILD.CHILD_UNIQUE_ID=DOCUMENTS.UNIQUE_ID AND PARENT_UNIQUE_ID=?") +
           " GROUP BY CHILD_UNIQUE_ID,LINK_INDEX,ID ORDER BY ID [" + uid + "]";
  };
  EXPECT_EQ(recording.statements, (Lines{row("1002"), children("1002"),                      // SUB
                                         row("1007"), row("1007"), children("1007"),         // PIN, occurrence 1
                                         row("1007"), row("1007"), children("1007")}));      // PIN, occurrence 2
}

TEST(StructureReader, ATopUidThatIsNoNumberNeverReachesAStatement) {
  StructureWizard w(test::kWalkManifest, "1000 OR 1=1");
  test::RecordingConnection recording(*w.run);
  ReadStructure(w.ctx(), recording, "1000 OR 1=1");
  EXPECT_EQ(recording.statements, Lines{});
  EXPECT_EQ(w.ctx().form.AsmTree1.NodeCount(), 1u);
  EXPECT_EQ(w.ctx().StructureUids.Size(), 0u);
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
      "links": [)json") + c.links + "]}";
    StructureWizard w(manifest, "1000");
    try {
      ReadStructure(w.ctx(), *w.run, "1000");
      ADD_FAILURE() << "no StructureCycle for " << c.links;
    } catch (const StructureCycle& cycle) {
      EXPECT_EQ(std::string(cycle.what()),
                std::string("The assembly structure is circular: ") + c.chain +
                    ". The structure cannot be duplicated until the circular reference is removed.");
    }
  }
}

}  // namespace
}  // namespace velmora
