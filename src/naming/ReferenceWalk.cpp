#include "naming/ReferenceWalk.h"

#include "form/WizardForm.h"
#include "naming/NewStructureTree.h"
#include "naming/ResultLists.h"
#include "pdm/DocumentQueries.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

constexpr const char* kAssembliesAndParts = "'A','P'";
constexpr const char* kAssembliesDrawingsAndParts = "'A','D','P'";

}  // namespace

std::string ReferenceParentTypes(WizardContext& ctx, bool simulate) {
  if (!simulate) return kAssembliesDrawingsAndParts;  // the top document's kind does not matter
  const std::string topFileName = ctx.channel.FetchByUid(ctx.TopDocumentUid, ctx.physicalNames.fieldFileName);
  if (DocumentLetter(ctx.channel, topFileName) == "D") return kAssembliesDrawingsAndParts;
  return kAssembliesAndParts;
}

void WalkKeptComponents(WizardContext& ctx, DatabaseConnection& run, std::string_view parentTypes, ComponentNames from,
                        const std::function<void(const WalkedComponent&)>& visit) {
  const PhysicalNames& names = ctx.physicalNames;
  const ListView& rows = ctx.form.ListViewSel;
  const auto& kept = ctx.ComponentTable.KeptUids;
  const std::size_t n = kept.size();
  DocumentParentsQuery parentsOf(names, parentTypes);
  for (std::size_t k = 0; k < n; ++k) {
    WalkedComponent component;
    component.index = k;
    component.uid = kept[k];
    std::string lastParentUid;
    int count = 0;
    std::vector<std::string> list;
    parentsOf.Get(run, component.uid, lastParentUid, count, list);
    // The query leaves position 0 of its list unwritten.
    if (count > 0) component.parents.assign(list.begin() + 1, list.begin() + 1 + count);
    if (from == ComponentNames::FromRows) {
      component.fileName = rows.SubItem(k + 1, 3);
      component.oldPath = SourcePathOfRow(rows, k + 1);
    } else {
      component.fileName = ctx.channel.FetchByUid(component.uid, names.fieldFileName);
      component.oldPath = ctx.channel.FetchByUid(component.uid, names.fieldFileDirectory) + component.fileName;
    }
    visit(component);
    ctx.form.AdvanceProgress(k, n);
  }
}

MissingParentCheck::MissingParentCheck(WizardContext& ctx)
    : ctx_(ctx),
      partialCopy_(ctx.Settings.copyScope == CopyScope::SelectedComponents ||
                   !ctx.ComponentTable.FilteredUids.empty()) {}

void MissingParentCheck::ParentNotDuplicated(const WalkedComponent& component) {
  if (!partialCopy_) return;
  // markedIndex_ starts at the largest size_t, which no component's index reaches, so the first
  // component is marked too.
  if (markedIndex_ != component.index) {
    markedIndex_ = component.index;
    namesOfComponent_.clear();
    missing_ = MarkParentsOfComponent(ctx_, component.fileName, namesOfComponent_);
  }
  missingParents_ += namesOfComponent_;
  // The message is rebuilt from all names gathered so far, so the last one set is complete.
  if (missing_ == 1) {
    result_ = false;
    ctx_.RunMessage = missingParents_ + " must be added to the selection";
  }
}

bool CheckParentsDuplicated(WizardContext& ctx, DatabaseConnection& run) {
  MissingParentCheck check(ctx);
  // In simulation no parent's copy is changed: each parent leads to the check,
  // so a missing parent is named once for every parent row.
  const auto checkParents = [&](const WalkedComponent& component) {
    // A component without parents never reaches the check.
    for (std::size_t j = 0; j < component.parents.size(); ++j) check.ParentNotDuplicated(component);
  };
  WalkKeptComponents(ctx, run, ReferenceParentTypes(ctx, true), ComponentNames::FromHost, checkParents);
  return check.Result();
}

}  // namespace velmora
