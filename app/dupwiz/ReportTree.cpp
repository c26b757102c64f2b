#include "ReportTree.h"

#include <map>
#include <string_view>
#include <vector>

#include "HtmlText.h"

namespace velmora::dupwiz {
namespace {

// The most tree rows the page shows open: a browser lays out a few thousand
// rows in no time, fifty thousand in seconds. A closed node's children cost
// no layout until it is opened.
constexpr std::size_t kOpenRows = 2000;

using Children = std::vector<std::vector<std::size_t>>;

void AppendLegend(std::string& html, const TreeView& tree, const ReportPictures& pictures) {
  std::map<std::string, std::size_t, std::less<>> keys;
  for (const TreeNode& node : tree.Nodes()) {
    if (!node.image.empty()) ++keys[node.image];
  }
  if (keys.empty()) return;
  html += "<table class=\"legend\">\n";
  for (const auto& [key, count] : keys) {
    html += "<tr><td>";
    AppendIcon(html, pictures, key);
    html += "</td><td>";
    AppendHtml(html, ImageMeaning(key));
    html += "</td><td>" + std::to_string(count) + (count == 1 ? " node" : " nodes") + "</td></tr>\n";
  }
  html += "</table>\n";
}

// The nodes the page opens: those the window has expanded, level by level
// from the top, while the rows they show stay within kOpenRows.
std::vector<bool> OpenNodes(const TreeView& tree, const Children& children) {
  std::vector<bool> open(tree.NodeCount() + 1, false);
  std::size_t shown = children[0].size();
  std::vector<std::size_t> level = children[0];
  for (std::size_t at = 0; at < level.size(); ++at) {
    const std::size_t index = level[at];
    const auto& below = children[index];
    if (below.empty() || !tree.Node(index).expanded || shown + below.size() > kOpenRows) continue;
    open[index] = true;
    shown += below.size();
    level.insert(level.end(), below.begin(), below.end());
  }
  return open;
}

}  // namespace

void AppendTree(std::string& html, const std::string& title, const TreeView& tree, const ReportPictures& pictures) {
  html += "<h2 id=\"section-tree\">";
  AppendHtml(html, title);
  html += " (" + std::to_string(tree.NodeCount()) + ")</h2>\n";
  AppendLegend(html, tree, pictures);
  // Nodes are numbered in insertion order, so every parent comes before its
  // children.
  Children children(tree.NodeCount() + 1);
  for (const TreeNode& node : tree.Nodes()) children[node.parent].push_back(node.index);
  const std::vector<bool> open = OpenNodes(tree, children);
  html += "<ul class=\"tree\" id=\"AsmTree1\">\n";
  // Each entry: a node still to write, or 0 for the end of a node's children.
  std::vector<std::size_t> pending(children[0].rbegin(), children[0].rend());
  while (!pending.empty()) {
    const std::size_t index = pending.back();
    pending.pop_back();
    if (index == 0) {
      html += "</ul></details></li>\n";
      continue;
    }
    const TreeNode& node = tree.Node(index);
    const auto& below = children[index];
    html += below.empty() ? "<li>" : open[index] ? "<li><details open><summary>" : "<li><details><summary>";
    AppendIcon(html, pictures, node.image);
    AppendHtml(html, node.text);
    if (below.empty()) {
      html += "</li>\n";
      continue;
    }
    html += "</summary><ul>\n";
    pending.push_back(0);
    pending.insert(pending.end(), below.rbegin(), below.rend());
  }
  html += "</ul>\n";
  if (tree.NodeCount() == 0) html += "<p class=\"none\">No structure was read.</p>\n";
}

}  // namespace velmora::dupwiz
