#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "form/Control.h"
#include "form/RowIndex.h"

namespace velmora {

struct TreeNode {
  std::size_t index = 0;   // from 1, in insertion order
  std::size_t parent = 0;  // 0 for a root
  std::string text;
  std::string tag;    // "" for a node without a tag
  std::string image;  // an image key; "" for none
  bool expanded = false;
};

// A tree whose nodes are numbered from 1 in the order they were added. A node
// is added as the last child of its parent, or as the last root, so the order
// of siblings is their order of insertion.
class TreeView : public Control {
 public:
  explicit TreeView(std::string name) : Control(std::move(name), ControlKind::TreeView) {}

  std::size_t NodeCount() const { return nodes_.size(); }
  // Node i, from 1; a number outside the tree throws std::out_of_range.
  const TreeNode& Node(std::size_t i) const;
  // All nodes in insertion order; element 0 is node 1.
  const std::vector<TreeNode>& Nodes() const { return nodes_; }

  // Adds a node as last child of parent (0: as a root) and returns its number.
  // A parent that is not in the tree throws std::out_of_range.
  std::size_t AddNode(std::size_t parent, std::string text, std::string tag = "", std::string image = "");
  void SetNodeText(std::size_t i, std::string text);
  void SetNodeImage(std::size_t i, std::string image);
  void SetExpanded(std::size_t i, bool expanded);
  // Removes every node; numbering starts at 1 again.
  void Clear();

  // The numbers of the nodes whose text equals text without regard to letter
  // case (ASCII letters), ascending.
  std::vector<std::size_t> NodesWithText(const std::string& text) const;

  // The selected node, 0 for none.
  std::size_t SelectedIndex() const { return selected_; }
  void SelectNode(std::size_t i);
  // The user clicks node i: it becomes the selected node, then onClick fires.
  // False when the tree takes no input or i names no node.
  bool ClickNode(std::size_t i);

  const std::string& ImageListName() const { return imageList_; }
  void SetImageListName(std::string name);

 private:
  TreeNode& MutableNode(std::size_t i);
  std::vector<TreeNode> nodes_;
  // The index of the texts is made at the first look-up and kept up to date
  // from then on: a tree that is only filled and shown (a structure of tens
  // of thousands of nodes) never pays for it.
  mutable RowIndex byText_;
  mutable bool textsIndexed_ = false;
  std::size_t selected_ = 0;
  std::string imageList_;
};

}  // namespace velmora
