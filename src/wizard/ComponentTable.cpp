#include "wizard/ComponentTable.h"

#include "text/UpperCaseKey.h"
#include "pdm/SqlIdentifier.h"

namespace velmora {

void UidIndex::Add(std::string_view uid) {
  if (const auto number = UniqueIdValue(uid)) numbers_.insert(*number);
}

bool UidIndex::Contains(std::string_view uid) const {
  const auto number = UniqueIdValue(uid);
  return number && numbers_.contains(*number);
}

void UpperCaseIndex::Add(std::string_view name) { names_.insert(UpperCaseKey(name)); }

bool UpperCaseIndex::Contains(std::string_view name) const { return names_.contains(UpperCaseKey(name)); }

void ResetComponentTable(ComponentTable& table) {
  table.KeptUids.Clear();
  table.FilteredUids.Clear();
  table.InContextUids.Clear();
  table.InContextPaths.Clear();
  table.NewPaths.Clear();
  table.SourceFileNames.Clear();
  table.DrawingUids.Clear();
  table.DrawingNewPaths.Clear();
  table.DrawingModelUids.Clear();
}

}  // namespace velmora
