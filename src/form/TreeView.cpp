/*
 * Holds the tree as a flat list in which node i sits at position i - 1 and names its parent by
 * number. Changes go through the numbered setters, which return without a notification when
 * nothing changes. The first look-up by text builds an index of upper-case keys, and from then on
 * adding or renaming a node must update it too, until Clear drops it.
 */
#include "form/TreeView.h"

#include <fmt/format.h>

#include <stdexcept>

#include "text/UpperCaseKey.h"

namespace velmora {

const TreeNode& TreeView::Node(std::size_t i) const {
  if (i == 0 || i > nodes_.size()) {
    throw std::out_of_range(fmt::format("{}: no node {} (the tree holds {})", Name(), i, nodes_.size()));
  }
  return nodes_[i - 1];
}

TreeNode& TreeView::MutableNode(std::size_t i) { return const_cast<TreeNode&>(Node(i)); }

std::size_t TreeView::AddNode(std::size_t parent, std::string text, std::string tag, std::string image) {
  // Only a node already in the tree can be a parent, so a parent's number is lower than its
  // child's; 0 passes and makes a root.
  if (parent > nodes_.size()) {
    throw std::out_of_range(
        fmt::format("{}: no node {} to add a child to (the tree holds {})", Name(), parent, nodes_.size()));
  }
  const std::size_t index = nodes_.size() + 1;
  // The key is made before text is moved into the node.
  if (textsIndexed_) byText_.Add(UpperCaseKey(text), index);
  nodes_.push_back(TreeNode{index, parent, std::move(text), std::move(tag), std::move(image), false});
  Notify(Aspect::NodeAdded, index);
  return index;
}

void TreeView::SetNodeText(std::size_t i, std::string text) {
  auto& node = MutableNode(i);
  if (node.text == text) return;
  // The old listing has to go while node.text still holds the old text, as the key is computed
  // from it.
  if (textsIndexed_) byText_.Remove(UpperCaseKey(node.text), i);
  node.text = std::move(text);
  if (textsIndexed_) byText_.Add(UpperCaseKey(node.text), i);
  Notify(Aspect::NodeChanged, i);
}

void TreeView::SetNodeImage(std::size_t i, std::string image) {
  auto& node = MutableNode(i);
  if (node.image == image) return;
  node.image = std::move(image);
  Notify(Aspect::NodeChanged, i);
}

void TreeView::SetExpanded(std::size_t i, bool expanded) {
  auto& node = MutableNode(i);
  if (node.expanded == expanded) return;
  node.expanded = expanded;
  Notify(Aspect::NodeChanged, i);
}

void TreeView::Clear() {
  if (nodes_.empty()) return;
  nodes_.clear();
  byText_.Clear();
  textsIndexed_ = false;
  selected_ = 0;
  Notify(Aspect::NodesCleared);
}

std::vector<std::size_t> TreeView::NodesWithText(const std::string& text) const {
  if (!textsIndexed_) {
    for (const TreeNode& node : nodes_) byText_.Add(UpperCaseKey(node.text), node.index);
    textsIndexed_ = true;
  }
  return byText_.All(UpperCaseKey(text));
}

void TreeView::SelectNode(std::size_t i) {
  // Unlike Node, this accepts 0, which clears the selection.
  if (i > nodes_.size()) {
    throw std::out_of_range(fmt::format("{}: no node {} to select (the tree holds {})", Name(), i, nodes_.size()));
  }
  if (i == selected_) return;
  selected_ = i;
  Notify(Aspect::Selection, i);
}

bool TreeView::ClickNode(std::size_t i) {
  if (!TakesInput() || i == 0 || i > nodes_.size()) return false;
  // The selection is set first, so an onClick handler reads the clicked node from SelectedIndex.
  SelectNode(i);
  Raise(onClick);
  return true;
}

void TreeView::SetImageListName(std::string name) {
  if (name == imageList_) return;
  imageList_ = std::move(name);
  Notify(Aspect::ImageList);
}

}  // namespace velmora
