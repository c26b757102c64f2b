#include "wizard/ComponentTable.h"

#include "pdm/SqlIdentifier.h"
#include "text/UpperCaseKey.h"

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
  table.FilteredReasons.clear();
  table.CandidateCount = 0;
  table.PlannedComponents.clear();
  table.PlannedDrawings.clear();
  table.PlannedDrawingUids.Clear();
  table.WholePlanConflicts.clear();
}

void ReleasePlannedRows(ComponentTable& table) {
  // Swapped with empty vectors, so that their capacity goes too.
  std::vector<PlanRow>().swap(table.PlannedComponents);
  std::vector<PlanRow>().swap(table.PlannedDrawings);
}

std::vector<PlanConflict> PlanConflicts(const ComponentTable& table) {
  std::vector<PlanConflict> conflicts;
  std::size_t row = 0;
  for (const std::vector<PlanRow>* rows : {&table.PlannedComponents, &table.PlannedDrawings}) {
    for (const PlanRow& planned : *rows) {
      ++row;
      if (!planned.conflict.empty()) conflicts.push_back({row, planned.newPath, planned.conflict});
    }
  }
  for (const std::string& message : table.WholePlanConflicts) conflicts.push_back({0, "", message});
  return conflicts;
}

}  // namespace velmora
