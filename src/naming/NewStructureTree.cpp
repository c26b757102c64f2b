#include "naming/NewStructureTree.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/PathParts.h"
#include "form/WizardForm.h"
#include "naming/CopyChecks.h"
#include "naming/NewNames.h"
#include "naming/ResultLists.h"
#include "pdm/DocumentQueries.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// The nodes below the root of AsmTree whose text is name: a copy of the tree's
// index, since the callers change node texts of AsmTree1 while they walk.
std::vector<std::size_t> OccurrencesBelowRoot(const TreeView& tree, const std::string& name) {
  std::vector<std::size_t> nodes;
  for (std::size_t i : tree.NodesWithText(name)) {
    if (i >= 2 && tree.Node(i).parent != 0) nodes.push_back(i);
  }
  return nodes;
}

// The nodes below the root of AsmTree by their own and their parent's old
// names, so that the edges of a whole plan are renamed without walking every
// occurrence of a shared part once for each of its parents. Each node is held
// as a hash of the two names beside its number, sorted: a plan of hundreds of
// thousands of nodes would otherwise hold both names again for every node;
// the tree's own texts tell the nodes of one hash apart.
class EdgeIndex {
 public:
  explicit EdgeIndex(const TreeView& tree) : tree_(tree) {
    for (const TreeNode& node : tree.Nodes()) {
      if (node.index < 2 || node.parent == 0) continue;
      edges_.push_back({Hash(node.text, tree.Node(node.parent).text), node.index});
    }
    std::sort(edges_.begin(), edges_.end());
  }
  // The nodes named child under a parent named parent, ascending.
  std::vector<std::size_t> Nodes(const std::string& child, const std::string& parent) const {
    std::vector<std::size_t> nodes;
    const std::uint64_t hash = Hash(child, parent);
    auto it = std::lower_bound(edges_.begin(), edges_.end(), Edge{hash, 0});
    for (; it != edges_.end() && it->hash == hash; ++it) {
      const TreeNode& node = tree_.Node(it->node);
      if (EqualsIgnoreCase(node.text, child) && EqualsIgnoreCase(tree_.Node(node.parent).text, parent))
        nodes.push_back(it->node);
    }
    return nodes;
  }

 private:
  struct Edge {
    std::uint64_t hash;
    std::size_t node;
    bool operator<(const Edge& other) const { return hash != other.hash ? hash < other.hash : node < other.node; }
  };
  // FNV-1a of both names in upper case, a line feed between them.
  static std::uint64_t Hash(std::string_view child, std::string_view parent) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](char c) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    };
    for (char c : child) add(c);
    add('\n');
    for (char c : parent) add(c);
    return hash;
  }
  const TreeView& tree_;
  std::vector<Edge> edges_;
};

// Nodes i of AsmTree1 take the child's new name and their parents the
// parent's new name, both with the "B" keys; the parents are expanded.
void RenameEdgeNodes(WizardContext& ctx, const std::vector<std::size_t>& nodes, const std::string& childNew,
                     const std::string& parentNew) {
  if (nodes.empty()) return;
  const TreeView& tree = ctx.form.AsmTree;
  TreeView& newTree = ctx.form.AsmTree1;
  const std::string childKey = DocumentLetter(ctx.channel, childNew) + "B";
  const std::string parentKey = DocumentLetter(ctx.channel, parentNew) + "B";
  for (std::size_t i : nodes) {
    const std::size_t p = tree.Node(i).parent;
    newTree.SetNodeText(i, childNew);
    newTree.SetNodeImage(i, childKey);
    newTree.SetNodeText(p, parentNew);
    newTree.SetNodeImage(p, parentKey);
    newTree.SetExpanded(p, true);
  }
}

}  // namespace

void ShowNewRootName(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  if (form.ListViewSel.RowCount() == 0 || form.AsmTree1.NodeCount() == 0) return;
  const std::string& newPath = form.ListViewSel.Row(1).text;
  form.AsmTree1.SetNodeText(1, FileNamePart(newPath));
  form.AsmTree1.SetNodeImage(1, DocumentLetter(ctx.channel, newPath) + "B");
}

int MarkParentsOfComponent(WizardContext& ctx, const std::string& fileName, std::string& parentList) {
  const TreeView& tree = ctx.form.AsmTree;
  TreeView& newTree = ctx.form.AsmTree1;
  int result = 0;
  const std::string componentKey = DocumentLetter(ctx.channel, fileName) + "B";
  for (std::size_t i : OccurrencesBelowRoot(tree, fileName)) {
    const std::size_t p = tree.Node(i).parent;
    const std::string parentOld = tree.Node(p).text;
    newTree.SetNodeImage(i, componentKey);
    if (ctx.ComponentTable.SourceFileNames.ContainsIgnoreCase(parentOld)) {
      newTree.SetNodeImage(p, DocumentLetter(ctx.channel, parentOld) + "B");
    } else {
      // This parent would keep its reference to the old document.
      newTree.SetNodeImage(p, DocumentLetter(ctx.channel, parentOld) + "R");
      parentList += parentOld + "\r\n";
      result = 1;
    }
    newTree.SetExpanded(p, true);
  }
  return result;
}

void UpdateNewStructureTree(WizardContext& ctx, DatabaseConnection& run) {
  const PhysicalNames& names = ctx.physicalNames;
  const ListView& selected = ctx.form.ListViewSel;
  const std::string topFileName = ctx.channel.FetchByUid(ctx.TopDocumentUid, names.fieldFileName);
  const std::string parentTypes = DocumentLetter(ctx.channel, topFileName) == "D" ? "'A','P','D'" : "'A','P'";

  const EdgeIndex edges(ctx.form.AsmTree);
  const UidSequence& kept = ctx.ComponentTable.KeptUids;
  DocumentParentsQuery parentsOf(names, parentTypes);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    std::string lastParentUid;
    int count = 0;
    std::vector<std::string> parents;
    parentsOf.Get(run, kept[k], lastParentUid, count, parents);
    const std::string childOld = ctx.channel.FetchByUid(kept[k], names.fieldFileName);
    const std::string childNew = FileNamePart(selected.Row(k + 1).text);
    for (int j = 1; j <= count; ++j) {
      const std::size_t row = selected.FindByTag(parents[static_cast<std::size_t>(j)]);
      if (row == 0) continue;  // the parent is not duplicated
      // Only the child's nodes directly below this parent: those under another parent stay.
      const std::string& parentOld = selected.SubItem(row, 3);
      RenameEdgeNodes(ctx, edges.Nodes(childOld, parentOld), childNew, FileNamePart(selected.Row(row).text));
    }
  }
}

void RenameInNewTree(WizardContext& ctx, const std::string& oldName, const std::string& newName) {
  TreeView& newTree = ctx.form.AsmTree1;
  const std::string key = DocumentLetter(ctx.channel, oldName) + "B";
  const std::vector<std::size_t> nodes = newTree.NodesWithText(oldName);
  for (std::size_t i : nodes) {
    if (newTree.Node(i).image == key) newTree.SetNodeText(i, newName);
  }
}

namespace {

// The drawings of the component at row whose planned name came from the
// component's take its new base name; the drawing keeps its directory and
// extension.
void DrawingsFollowModel(WizardContext& ctx, std::size_t row, const std::string& current, const std::string& newText) {
  const ComponentTable& table = ctx.ComponentTable;
  ListView& list = ctx.form.ListViewSel;
  if (row == 0 || row > table.KeptUids.size()) return;
  const std::string oldBase = FileBaseName(current);
  const std::string newBase = FileBaseName(newText);
  if (oldBase == newBase) return;
  const std::string& model = table.KeptUids[row - 1];
  const std::string sourceBase = FileBaseName(list.SubItem(row, 3));
  for (std::size_t d = 0; d < table.DrawingUids.size() && d < table.DrawingModelUids.size(); ++d) {
    if (table.DrawingModelUids[d] != model) continue;
    const std::size_t drawingRow = list.FindByTag(table.DrawingUids[d]);
    if (drawingRow == 0) continue;
    const std::string drawing = list.Row(drawingRow).text;
    const std::string drawingName = FileNamePart(drawing);
    const std::string drawingBase = FileBaseName(drawing);
    if (!EqualsIgnoreCase(drawingBase, oldBase) ||
        !EqualsIgnoreCase(FileBaseName(list.SubItem(drawingRow, 3)), sourceBase))
      continue;
    const std::string renamed = newBase + drawingName.substr(drawingBase.size());
    RenameInNewTree(ctx, drawingName, renamed);
    list.SetRowText(drawingRow, DirectoryPart(drawing) + renamed);
  }
}

}  // namespace

void ListViewSel_AfterLabelEdit(WizardContext& ctx, std::size_t row, bool& cancel, std::string& newText) {
  if (cancel) return;
  // The row keeps the path Windows makes of the text: "C:/NEW/X.SLDPRT" is C:\NEW\X.SLDPRT.
  newText = NormalNewPath(newText);
  const std::string current = ctx.form.ListViewSel.Row(row).text;
  if (EqualsIgnoreCase(current, newText)) return;
  RenameInNewTree(ctx, FileNamePart(current), FileNamePart(newText));
  DrawingsFollowModel(ctx, row, current, newText);
}

}  // namespace velmora
