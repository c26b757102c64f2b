#pragma once

#include <string>

#include "ReportPictures.h"
#include "form/TreeView.h"

namespace velmora::dupwiz {

// The new document structure on a page, under title with its node count: a
// legend of the icons it shows (copied, kept, parent to add) and the nodes as
// nested lists in the ul with id "AsmTree1", one li a node. A node with
// children is a details element that opens and closes with a click and needs
// no script; the page opens the nodes the window has expanded, level by
// level from the top, while the rows shown stay within a few thousand, so a
// tree of 50,000 nodes costs the browser no more than parsing.
void AppendTree(std::string& html, const std::string& title, const TreeView& tree, const ReportPictures& pictures);

}  // namespace velmora::dupwiz
