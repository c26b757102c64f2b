/*
 * Keeps the lookup indexes of the component table's lists, empties the table and gathers the
 * conflicts of its plan. Both indexes reduce an element to a number, and a lookup must reduce its
 * text the same way to find it. The unique ID index answers from that number alone, while the name
 * index goes back to the list to confirm a hit.
 */
#include "wizard/ComponentTable.h"

#include "pdm/SqlIdentifier.h"
#include "text/UpperCaseKey.h"

namespace velmora {

void UidIndex::Add(const std::vector<std::string>& elements, std::size_t i) {
  // A text that is no unique ID number is skipped, so Contains never finds it.
  if (const auto number = UniqueIdValue(elements[i])) numbers_.Insert(*number);
}

bool UidIndex::Contains(const std::vector<std::string>&, std::string_view uid) const {
  const auto number = UniqueIdValue(uid);
  return number && numbers_.Contains(*number);
}

namespace {

// FNV-1a of the name in upper case.
std::uint64_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) {
    // Folds as EqualsIgnoreCase does; otherwise names equal to it could hash apart and be missed.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

void UpperCaseIndex::Add(const std::vector<std::string>& elements, std::size_t i) {
  // Only the position is kept, so elements must not move while indexed.
  numbers_.emplace(FoldedHash(elements[i]), static_cast<std::uint32_t>(i));
}

bool UpperCaseIndex::Contains(const std::vector<std::string>& elements, std::string_view name) const {
  const auto [from, to] = numbers_.equal_range(FoldedHash(name));
  // Different names can share a hash, so each candidate is compared in full.
  for (auto it = from; it != to; ++it)
    if (EqualsIgnoreCase(elements[it->second], name)) return true;
  return false;
}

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

// PlanConflicts reads these rows, so row conflicts must be gathered before this call.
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
      // Counts rows without a conflict too, and runs on into the drawings: after 3 components, the
      // second drawing is row 5. Row 0 is left for whole-plan conflicts.
      ++row;
      if (!planned.conflict.empty()) conflicts.push_back({row, planned.newPath, planned.conflict});
    }
  }
  for (const std::string& message : table.WholePlanConflicts) conflicts.push_back({0, "", message});
  return conflicts;
}

}  // namespace velmora
