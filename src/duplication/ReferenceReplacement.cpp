#include "duplication/ReferenceReplacement.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "naming/NewStructureTree.h"
#include "naming/ResultLists.h"
#include "pdm/DocumentQueries.h"
#include "startup/WizardContext.h"

namespace velmora {

namespace {

constexpr const char* kAssembliesAndParts = "'A','P'";
constexpr const char* kAssembliesDrawingsAndParts = "'A','D','P'";

}  // namespace

bool ReplaceReferences(WizardContext& ctx, DatabaseConnection& run, bool simulate) {
  if (!simulate) {
    // The copy run brings the duplication mode: the replacement of each
    // parent's reference in its copy (existing copies only, read-only
    // cleared) and of the in-context documents' references, with the
    // command errors switched off around the in-context query.
    throw std::logic_error("ReplaceReferences: the duplication mode is not available yet");
  }
  const PhysicalNames& names = ctx.physicalNames;
  const ComponentTable& table = ctx.ComponentTable;
  std::string missingParents;
  bool result = true;

  // In simulation only assemblies and parts count as parents, unless the
  // duplication starts from a drawing.
  std::string parentTypes = simulate ? kAssembliesAndParts : kAssembliesDrawingsAndParts;
  const std::string topFileName = ctx.channel.FetchByUid(ctx.TopDocumentUid, names.fieldFileName);
  if (DocumentLetter(ctx, topFileName) == "D") parentTypes = kAssembliesDrawingsAndParts;

  // A parent can only be left out while part of the structure is not copied.
  const bool partialCopy = ctx.Settings.GLOBALCOPYCOMPLETE == 1 || !table.FilteredUids.empty();
  const std::size_t n = table.KeptUids.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::string uid = table.KeptUids[k];
    std::string lastParentUid;
    int count = 0;
    std::vector<std::string> parents;
    GetDocumentParents(run, names, uid, parentTypes, lastParentUid, count, parents);
    const std::string fileName = ctx.channel.FetchByUid(uid, names.fieldFileName);
    // The source path, whose references the duplication mode replaces.
    [[maybe_unused]] const std::string oldPath = ctx.channel.FetchByUid(uid, names.fieldFileDirectory) + fileName;

    // In simulation no parent's copy is changed: each parent leads to the
    // check, so a missing parent is named once for every parent row. The
    // check of one component gives the same marks and names every time, so
    // it runs once and its names are repeated for the further parents.
    std::string namesOfComponent;
    int missing = 0;
    for (int j = 1; j <= count && partialCopy; ++j) {
      if (j == 1) {
        missing = MarkParentsOfComponent(ctx, fileName, namesOfComponent);
      }
      missingParents += namesOfComponent;
      if (missing == 1) {
        result = false;
        ctx.RunMessage = missingParents + " must be added to the selection";
      }
    }
    ctx.form.AdvanceProgress(k, n);
  }
  return result;
}

}  // namespace velmora
