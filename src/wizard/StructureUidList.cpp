/*
 * Keeps an ordered list and a set in step, the set deciding whether a text is new.
 */
#include "wizard/StructureUidList.h"

#include "pdm/SqlIdentifier.h"

namespace velmora {

void StructureUidList::Clear() {
  items_.clear();
  present_.clear();
}

void AddStructureUid(StructureUidList& uids, const std::string& uidText) {
  if (!IsUniqueIdNumber(uidText)) return;
  // Texts are compared, not numbers: "12" and "0012" become two entries.
  if (!uids.present_.insert(uidText).second) return;
  uids.items_.push_back(uidText);
}

bool ContainsStructureUid(const StructureUidList& uids, std::string_view uidText) {
  return uids.present_.find(std::string(uidText)) != uids.present_.end();
}

}  // namespace velmora
