#include "wizard/StructureUidList.h"

#include <optional>

#include "pdm/SqlIdentifier.h"

namespace velmora {

namespace {

// The number uidText writes as std::to_string would write it, or none: two
// such texts are equal exactly when their numbers are.
std::optional<std::int32_t> WrittenNumber(std::string_view uidText) {
  const std::optional<std::int32_t> number = UniqueIdValue(uidText);
  if (!number || std::to_string(*number) != uidText) return std::nullopt;
  return number;
}

}  // namespace

void StructureUidList::Clear() {
  items_.clear();
  presentNumbers_.Clear();
  presentTexts_.clear();
}

void AddStructureUid(StructureUidList& uids, const std::string& uidText) {
  if (!IsUniqueIdNumber(uidText)) return;
  const std::optional<std::int32_t> number = WrittenNumber(uidText);
  const bool added = number ? uids.presentNumbers_.Insert(*number) : uids.presentTexts_.insert(uidText).second;
  if (added) uids.items_.push_back(uidText);
}

bool ContainsStructureUid(const StructureUidList& uids, std::string_view uidText) {
  if (const std::optional<std::int32_t> number = WrittenNumber(uidText)) return uids.presentNumbers_.Contains(*number);
  return uids.presentTexts_.count(std::string(uidText)) != 0;
}

}  // namespace velmora
