#include "PlanEdits.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "FormChoices.h"
#include "form/WizardForm.h"
#include "text/UpperCaseKey.h"

namespace velmora::dupwiz {
namespace {

// The row of the list whose text is path (letter case aside, as Windows
// compares paths), first in list order; 0 for none.
std::size_t RowWithText(const ListView& list, std::string_view path) {
  for (std::size_t k = 1; k <= list.RowCount(); ++k) {
    if (EqualsIgnoreCase(list.Row(k).text, path)) return k;
  }
  return 0;
}

void Rename(ListView& list, const std::string& rename) {
  for (std::size_t equals = rename.find('='); equals != std::string::npos; equals = rename.find('=', equals + 1)) {
    const std::size_t row = RowWithText(list, std::string_view(rename).substr(0, equals));
    if (row == 0) continue;
    if (!list.EditLabel(row, rename.substr(equals + 1))) {
      throw FormChoiceError("--rename " + rename + ": the list of the plan takes no edit");
    }
    return;
  }
  if (rename.find('=') == std::string::npos) {
    throw FormChoiceError("--rename " + rename + ": give the rename as OLD_PATH=NEW_PATH");
  }
  throw FormChoiceError("--rename " + rename + ": no row of the plan has the path \"" +
                        rename.substr(0, rename.find('=')) + "\"");
}

// The first node whose text is text, letter case aside; 0 for none.
std::size_t NodeWithText(const TreeView& tree, std::string_view text) {
  for (const TreeNode& node : tree.Nodes()) {
    if (EqualsIgnoreCase(node.text, text)) return node.index;
  }
  return 0;
}

// The texts the tree shows, each once, in node order.
std::vector<std::string> ShownTexts(const TreeView& tree) {
  std::vector<std::string> texts;
  for (const TreeNode& node : tree.Nodes()) {
    bool seen = false;
    for (const std::string& text : texts) seen = seen || EqualsIgnoreCase(text, node.text);
    if (!seen) texts.push_back(node.text);
  }
  return texts;
}

}  // namespace

void RenameRows(ListView& list, const std::vector<std::string>& renames) {
  for (const std::string& rename : renames) Rename(list, rename);
}

bool ClickTreeNodes(WizardContext& ctx, const ConsoleUi& ui, const std::vector<std::string>& texts) {
  TreeView& tree = ctx.form.AsmTree1;
  for (const std::string& text : texts) {
    const std::size_t node = NodeWithText(tree, text);
    if (node == 0) {
      const std::vector<std::string> shown = ShownTexts(tree);
      throw FormChoiceError(fmt::format("--click-node {}: no node of \"{}\" shows \"{}\"; it shows: {}", text,
                                        ctx.form.NewStructureLabel.Caption(), text,
                                        shown.empty() ? "nothing" : fmt::format("{}", fmt::join(shown, ", "))));
    }
    const int beeps = ui.Beeps();
    tree.ClickNode(node);
    // A refused click beeps and tells why in the report box.
    if (ui.Beeps() != beeps) return false;
  }
  return true;
}

}  // namespace velmora::dupwiz
