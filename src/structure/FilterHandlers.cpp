/*
 * Turns edits of the filter text and clicks in the component tree into ctx.Settings.filterPatterns
 * and ctx.SelectionList. A node's image code records its state, and a click changes image and
 * selection together so that the two agree. A change that takes effect ends by invalidating the
 * simulation, whose result rests on the earlier input.
 */
#include "structure/FilterHandlers.h"

#include "files/DocumentType.h"
#include "form/UiServices.h"
#include "form/WizardForm.h"
#include "structure/ComponentFilter.h"
#include "structure/FilterText.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr const char* kFilterActive = "Filter Active: Components not duplicated";

bool IsMarkedMissing(const std::string& image) { return image == "AR" || image == "PR"; }
bool IsMarkedForCopy(const std::string& image) { return image == "AB" || image == "PB"; }

void RefuseFilteredComponent(WizardContext& ctx, const std::string& text) {
  WizardForm& form = ctx.form;
  ctx.services.ui.Beep();
  form.ErrorBox.SetText("Duplcation error  :\r\nThe component " + text +
                        "\r\nwill be filtered , check the filter rules");
  form.ErrorBox.SetForeColour(colours::Red);
  form.InvalidateSimulation();
  form.testcopy.SetBackColour(colours::Green);
  form.MultiPage1.SetValue(1);
  form.MultiPage2.SetValue(1);
}

}  // namespace

void FilterEditBox_Change(WizardContext& ctx) {
  WizardForm& form = ctx.form;
  const std::string& text = form.FilterEditBox.Text();
  if (!text.empty()) {
    ctx.Settings.filterPatterns = SplitFilterText(text);
    form.FilterTitle.SetVisible(true);
    form.FilterTitle.SetCaption(kFilterActive);
  } else {
    ctx.Settings.filterPatterns.clear();
    form.FilterTitle.SetVisible(false);
  }
  form.InvalidateSimulation();
}

void AsmTree1_Click(WizardContext& ctx) {
  TreeView& tree = ctx.form.AsmTree1;
  const std::size_t index = tree.SelectedIndex();
  if (index == 0) return;
  // Copies: a handler below may change the node.
  const TreeNode node = tree.Node(index);
  if (node.tag == ctx.TopDocumentUid) return;

  if (IsMarkedMissing(node.image)) {
    // FindByTag gives 0 when no row has the tag, so any other result means the filters removed
    // this component and the click is refused before the selection changes.
    if (ctx.form.ListViewRem.FindByTag(node.tag) != 0) {
      RefuseFilteredComponent(ctx, node.text);
      return;
    }
    ctx.SelectionList.push_back(node.tag);
    // For a type code of "A", an "AR" node becomes "AB" here; a later click takes it back to plain
    // "A" while only selected components are copied.
    tree.SetNodeImage(index, GetDocumentType(node.text, ctx.channel).code + "B");
  } else if (ctx.Settings.copyScope == CopyScope::SelectedComponents && IsMarkedForCopy(node.image)) {
    tree.SetNodeImage(index, GetDocumentType(node.text, ctx.channel).code);
    // Entries are compared as numbers, so one written "01000" goes with the tag "1000".
    RemoveFromSelection(ctx, node.tag);
  } else {
    return;
  }
  ctx.form.InvalidateSimulation();
}

}  // namespace velmora
