#include "PlanText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ResultLists.h"
#include "TerminalText.h"
#include "TextTable.h"

namespace velmora::dupwiz {
namespace {

// A row as the list shows it: the text, then the sub-items under the columns.
std::vector<std::string> Cells(const ListRow& row, std::size_t columns) {
  std::vector<std::string> cells{row.text};
  for (std::size_t n = 0; n + 1 < columns; ++n) cells.push_back(n < row.subItems.size() ? row.subItems[n] : "");
  return cells;
}

void PrintList(const std::string& title, const ListView& list, std::ostream& out) {
  out << '\n' << title << " (" << list.RowCount() << ")\n";
  if (list.RowCount() == 0) return;
  const std::vector<std::string>& headers = list.Columns();
  const std::size_t columns = std::max<std::size_t>(headers.size(), 1);
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> head(headers.begin(), headers.end());
  head.resize(columns);
  table.push_back(head);
  for (const ListRow& row : list.Rows()) table.push_back(Cells(row, columns));
  PrintTable(table, out);
}

void PrintTree(const std::string& title, const TreeView& tree, std::ostream& out) {
  out << '\n' << title << '\n';
  // Nodes are numbered in insertion order, so a parent comes before its
  // children and every depth is known when its node is reached.
  std::vector<std::size_t> depth(tree.NodeCount() + 1, 0);
  std::vector<std::vector<std::size_t>> children(tree.NodeCount() + 1);
  for (const TreeNode& node : tree.Nodes()) children[node.parent].push_back(node.index);
  std::vector<std::size_t> pending(children[0].rbegin(), children[0].rend());
  while (!pending.empty()) {
    const TreeNode& node = tree.Node(pending.back());
    pending.pop_back();
    depth[node.index] = node.parent == 0 ? 0 : depth[node.parent] + 1;
    out << std::string(2 + 2 * depth[node.index], ' ') << node.text;
    if (!node.image.empty()) out << "  (" << node.image << ')';
    out << '\n';
    const auto& below = children[node.index];
    pending.insert(pending.end(), below.rbegin(), below.rend());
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
