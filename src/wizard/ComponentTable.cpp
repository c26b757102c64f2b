#include "wizard/ComponentTable.h"

#include "text/UpperCaseKey.h"
#include "pdm/SqlIdentifier.h"
#include "text/TrimBlanks.h"

namespace velmora {

std::optional<std::int32_t> UidNumber(std::string_view uid) { return UniqueIdValue(TrimBlanks(uid)); }

void UidIndex::Add(std::string_view uid) {
  if (const auto number = UidNumber(uid)) numbers_.insert(*number);
}

bool UidIndex::Contains(std::string_view uid) const {
  const auto number = UidNumber(uid);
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
}

}  // namespace velmora
