#include "duplication/ReferenceReplacement.h"

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "files/FileOperations.h"
#include "files/PathParts.h"
#include "form/WizardForm.h"
#include "naming/InContextChildren.h"
#include "naming/ReferenceWalk.h"
#include "naming/ResultLists.h"
#include "pdm/QuietCommands.h"
#include "text/UpperCaseKey.h"
#include "wizard/WizardContext.h"

namespace velmora {

namespace {

// A reference change the CAD application refused; it ends the walk.
class ReplacementRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CopyReferences {
 public:
  explicit CopyReferences(WizardContext& ctx) : ctx_(ctx), list_(ctx.form.ListViewSel) {
    // The copy of a document by the path a reference to it holds; the first
    // row of a source wins, as the list's own look-ups do.
    for (const ListRow& row : list_.Rows()) {
      if (row.subItems.size() < 3) continue;
      copiesBySource_.emplace(UpperCaseKey(row.subItems[1] + row.subItems[2]), row.text);
    }
    // The copies this run has just made are there: only the run has written
    // to them since.
    for (const CopiedDocument& copy : ctx.Duplication.copies) madeByRun_.insert(copy.newPath);
  }

  // Every parent of component that is duplicated gets its reference to the
  // component's source pointed at the component's copy; a parent that is not
  // duplicated goes to the missing-parent check.
  void ReplaceInParents(const WalkedComponent& component, MissingParentCheck& check) {
    const std::string& newX = list_.Row(component.index + 1).text;
    for (const std::string& parent : component.parents) {
      const std::size_t row = list_.FindByTag(parent);
      const std::string newY = row == 0 ? std::string() : list_.Row(row).text;
      if (newY.empty()) {
        check.ParentNotDuplicated(component);
        continue;
      }
      if (!CopyExists(newY)) continue;
      Replace(newY, component.oldPath, newX);
      // Registration writes the parent-child row of this link; it is told when it could not.
      if (linked_.insert(UpperCaseKey(newY) + '\0' + UpperCaseKey(newX)).second)
        ctx_.Duplication.links.push_back({newY, newX});
    }
  }

  // The documents the component references in context: the copy of each is
  // pointed at the component's copy, and the component's copy at the copy of
  // each.
  void ReplaceInContext(const WalkedComponent& component) {
    const std::string& newX = list_.Row(component.index + 1).text;
    for (const std::string& child : InContextChildren(component.oldPath)) {
      if (child.empty()) continue;  // an empty entry names no document
      const std::size_t row = list_.FindBySubItem(FileNamePart(child));
      const std::string newC = row == 0 ? std::string() : list_.Row(row).text;
      if (!newC.empty() && CopyExists(newX)) Replace(newC, component.oldPath, newX);
      RedirectToCopy(newX, child);
    }
  }

  // A drawing's copy, like a component's, names the copies of the documents
  // it references in context.
  void ReplaceInContextOfDrawings() {
    const std::size_t components = ctx_.ComponentTable.KeptUids.size();
    for (std::size_t k = components + 1; k <= list_.RowCount(); ++k) {
      const std::string source = SourcePathOfRow(list_, k);
      const std::string newD = list_.Row(k).text;
      for (const std::string& child : InContextChildren(source)) RedirectToCopy(newD, child);
    }
  }

 private:
  // The host's failures for this query are the wizard's own matter.
  std::vector<std::string> InContextChildren(const std::string& path) {
    std::vector<std::string> children;
    QuietCommands quiet(ctx_.channel);
    if (!QueryInContextChildren(ctx_, path, children)) children.clear();
    return children;
  }

  bool CopyExists(const std::string& copy) {
    return madeByRun_.contains(copy) || FileExists(ctx_.services.files, copy);
  }

  // In copy, the reference to the document at referenced becomes its copy,
  // when it has one.
  void RedirectToCopy(const std::string& copy, const std::string& referenced) {
    if (referenced.empty()) return;
    const auto found = copiesBySource_.find(UpperCaseKey(referenced));
    if (found == copiesBySource_.end() || !CopyExists(copy)) return;
    Replace(copy, referenced, found->second);
  }

  void Replace(const std::string& copy, const std::string& referenced, const std::string& newReference) {
    // The run's copies are made writable; once made writable, a copy stays
    // so: the run alone changes it.
    if (!madeByRun_.contains(copy) && writable_.insert(copy).second) ClearReadOnly(ctx_.services.files, copy);
    CadApplication& cad = *ctx_.CadApplication;
    if (cad.ReplaceReferencedDocument(copy, referenced, newReference)) return;
    std::string reason = cad.LastFailure();
    if (reason.empty()) reason = "the CAD application gave no reason";
    throw ReplacementRefused("The reference to " + referenced + " in " + copy + " could not be changed to " +
                             newReference + " : " + reason);
  }

  WizardContext& ctx_;
  const ListView& list_;
  std::unordered_map<std::string, std::string> copiesBySource_;
  std::unordered_set<std::string> madeByRun_;
  std::unordered_set<std::string> writable_;
  std::unordered_set<std::string> linked_;  // parent copy, NUL, child copy, in upper case
};

bool PointCopiesAtCopies(WizardContext& ctx, DatabaseConnection& run) {
  if (!ctx.CadApplication) throw std::logic_error("The CAD application is not attached");
  MissingParentCheck check(ctx);
  CopyReferences references(ctx);
  const auto replace = [&](const WalkedComponent& component) {
    references.ReplaceInParents(component, check);
    references.ReplaceInContext(component);
  };
  try {
    // The copies were made from the sources the rows name: the walk takes
    // them from there instead of asking the host again.
    WalkKeptComponents(ctx, run, ReferenceParentTypes(ctx, false), ComponentNames::FromRows, replace);
    references.ReplaceInContextOfDrawings();
  } catch (const ReplacementRefused& refused) {
    ctx.RunMessage = refused.what();
    return false;
  }
  return check.Result();
}

}  // namespace

bool ReplaceReferences(WizardContext& ctx, DatabaseConnection& run, bool simulate) {
  if (simulate) return CheckParentsDuplicated(ctx, run);
  return PointCopiesAtCopies(ctx, run);
}

}  // namespace velmora
