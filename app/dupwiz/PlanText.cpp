#include "PlanText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ResultLists.h"
#include "TerminalText.h"
#include "TextTable.h"

namespace velmora::dupwiz {
namespace {

// The list as it shows: its headers, then each row's text and its
// sub-items under the columns, read from the list itself.
void PrintList(const std::string& title, const ListView& list, std::ostream& out) {
  out << '\n' << title << " (" << list.RowCount() << ")\n";
  if (list.RowCount() == 0) return;
  const std::vector<std::string>& headers = list.Columns();
  const std::size_t columns = std::max<std::size_t>(headers.size(), 1);
  const auto cell = [&](std::size_t row, std::size_t column) -> std::string_view {
    if (row == 0) return column < headers.size() ? std::string_view(headers[column]) : std::string_view();
    const ListRow& shown = list.Rows()[row - 1];
    if (column == 0) return shown.text;
    return column - 1 < shown.subItems.size() ? std::string_view(shown.subItems[column - 1]) : std::string_view();
  };
  PrintTable(
      list.RowCount() + 1, [columns](std::size_t) { return columns; }, cell, out);
}

void PrintTree(const std::string& title, const TreeView& tree, std::ostream& out) {
  out << '\n' << title << '\n';
  // Nodes are numbered in insertion order, so a parent comes before its
  // children, every depth is known when its node is reached, and siblings
  // lie in their order: each node's first child and next sibling are all
  // the walk needs, not a list of children a node.
  const std::size_t count = tree.NodeCount();
  std::vector<std::uint32_t> firstChild(count + 1, 0), nextSibling(count + 1, 0), depth(count + 1, 0);
  for (std::size_t i = count; i >= 1; --i) {
    const std::size_t parent = tree.Node(i).parent;
    nextSibling[i] = firstChild[parent];
    firstChild[parent] = static_cast<std::uint32_t>(i);
  }
  std::vector<std::uint32_t> pending;
  if (firstChild[0] != 0) pending.push_back(firstChild[0]);
  while (!pending.empty()) {
    const TreeNode& node = tree.Node(pending.back());
    pending.pop_back();
    depth[node.index] = node.parent == 0 ? 0 : depth[node.parent] + 1;
    out << std::string(2 + 2 * depth[node.index], ' ') << node.text;
    if (!node.image.empty()) out << "  (" << node.image << ')';
    out << '\n';
    // The next sibling waits below the node's own subtree.
    if (nextSibling[node.index] != 0) pending.push_back(nextSibling[node.index]);
    if (firstChild[node.index] != 0) pending.push_back(firstChild[node.index]);
  }
}

}  // namespace

void PrintPlan(const WizardContext& ctx, std::ostream& out) {
  const WizardForm& form = ctx.form;
  out << TerminalText(form.ErrorBox.Text()) << '\n';
  for (const ResultList& result : ResultLists(form)) PrintList(result.title, result.list, out);
  PrintTree(form.NewStructureLabel.Caption(), form.AsmTree1, out);
}

}  // namespace velmora::dupwiz
