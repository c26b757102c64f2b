/*
 * Pins down how a TreeView numbers its nodes, finds them by text, and reports clicks and changes.
 * Node numbers start at 1, and 0 as the parent makes a root. Each test builds its own tree and
 * writes node numbers as literals, so adding or moving an AddNode call shifts the expectations
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/TreeView.h"

namespace velmora {
namespace {

TEST(TreeView, NodesAreNumberedInInsertionOrderAndAddedAsLastChild) {
  TreeView tree("AsmTree1");
  // A depth-first walk: top, sub (with its part), then a second part of top.
  EXPECT_EQ(tree.AddNode(0, "top.SLDASM", "1000", "A"), 1u);
  EXPECT_EQ(tree.AddNode(1, "sub.SLDASM", "1001", "A"), 2u);
  EXPECT_EQ(tree.AddNode(2, "bolt.SLDPRT", "1002", "P"), 3u);
  EXPECT_EQ(tree.AddNode(1, "nut.SLDPRT", "1003", "P"), 4u);
  EXPECT_EQ(tree.AddNode(0, "second root"), 5u);

  // parents[i - 1] belongs to node i: node 4 hangs under node 1 because parents[3] is 1.
  const std::vector<std::size_t> parents = {0, 1, 2, 1, 0};
  for (std::size_t i = 1; i <= tree.NodeCount(); ++i) {
    EXPECT_EQ(tree.Node(i).index, i);
    EXPECT_EQ(tree.Node(i).parent, parents[i - 1]) << "node " << i;
    EXPECT_FALSE(tree.Node(i).expanded);
  }
  EXPECT_EQ(tree.Node(5).tag, "");
  // Only five nodes exist, so 9 is no parent. 0 is accepted by AddNode as a parent but is not a
  // node that Node() can return.
  EXPECT_THROW(tree.AddNode(9, "orphan"), std::out_of_range);
  EXPECT_THROW(tree.Node(0), std::out_of_range);

  tree.Clear();
  EXPECT_EQ(tree.NodeCount(), 0u);
  // Clear also restarts the numbering, so numbers kept from before it must not be reused.
  EXPECT_EQ(tree.AddNode(0, "again"), 1u);
}

TEST(TreeView, NodesWithTextIgnoreLetterCaseAndFollowRenames) {
  TreeView tree("AsmTree");
  tree.AddNode(0, "top.SLDASM");
  tree.AddNode(1, "Bolt.SLDPRT");
  tree.AddNode(1, "sub.SLDASM");
  tree.AddNode(3, "BOLT.sldprt");
  // Matches come in ascending node order, whatever their parents: 2 lies under node 1, 4 under
  // node 3.
  EXPECT_EQ(tree.NodesWithText("bolt.SLDPRT"), (std::vector<std::size_t>{2, 4}));

  tree.SetNodeText(2, "bolt_B.SLDPRT");
  EXPECT_EQ(tree.NodesWithText("bolt.sldprt"), (std::vector<std::size_t>{4}));
  EXPECT_EQ(tree.NodesWithText("BOLT_B.SLDPRT"), (std::vector<std::size_t>{2}));
  EXPECT_TRUE(tree.NodesWithText("missing").empty());
  tree.AddNode(3, "Bolt_b.SLDPRT");
  EXPECT_EQ(tree.NodesWithText("BOLT_B.SLDPRT"), (std::vector<std::size_t>{2, 5})) << "a node added after a look-up";
  tree.Clear();
  EXPECT_TRUE(tree.NodesWithText("top.SLDASM").empty());

  // Texts set before the first look-up are found as they are then.
  tree.AddNode(0, "top.SLDASM");
  tree.AddNode(1, "nut.SLDPRT");
  tree.AddNode(1, "nut.SLDPRT");
  tree.SetNodeText(2, "nut_B.SLDPRT");
  EXPECT_EQ(tree.NodesWithText("NUT.SLDPRT"), (std::vector<std::size_t>{3}));
  EXPECT_EQ(tree.NodesWithText("nut_b.sldprt"), (std::vector<std::size_t>{2}));
}

TEST(TreeView, ClickingANodeSelectsItBeforeTheClickFires) {
  TreeView tree("AsmTree1");
  tree.AddNode(0, "top.SLDASM", "1000", "AB");
  tree.AddNode(1, "bolt.SLDPRT", "1001", "PR");
  // 0 is no node number, so the check below also fails if the handler never runs.
  std::size_t selectedAtClick = 0;
  tree.onClick = [&] { selectedAtClick = tree.SelectedIndex(); };
  EXPECT_TRUE(tree.ClickNode(2));
  EXPECT_EQ(selectedAtClick, 2u);
  // A click on a node that does not exist is refused by returning false, not by throwing.
  EXPECT_FALSE(tree.ClickNode(3));

  tree.SetVisible(false);  // as AsmTree, never shown
  EXPECT_FALSE(tree.ClickNode(1));
  EXPECT_EQ(tree.SelectedIndex(), 2u);
}

TEST(TreeView, NodeChangesReachTheObserverWithTheNodeNumber) {
  TreeView tree("AsmTree1");
  std::vector<std::pair<Aspect, std::size_t>> seen;
  tree.SetObserver([&](const ControlChange& change) { seen.emplace_back(change.aspect, change.index); });
  tree.AddNode(0, "top.SLDASM");
  tree.SetNodeImage(1, "AB");
  tree.SetNodeImage(1, "AB");  // unchanged: no report
  tree.SetExpanded(1, true);
  tree.Clear();
  // The two NodeChanged entries come from the first SetNodeImage and from SetExpanded. Clear
  // concerns no single node and reports 0.
  const std::vector<std::pair<Aspect, std::size_t>> expected = {
      {Aspect::NodeAdded, 1}, {Aspect::NodeChanged, 1}, {Aspect::NodeChanged, 1}, {Aspect::NodesCleared, 0}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace velmora
