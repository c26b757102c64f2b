#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "wizard/NumberSet.h"

namespace velmora {

// StructureUids: the distinct unique IDs of the structure read last, as text,
// the top document first and then every document in the order the walk first
// reached it. Only numeric texts enter it. A set stands beside the ordered
// list so that asking for one stays cheap on large structures: the numbers
// of the texts that are a number as it is written, which is nearly every
// one, and the few others as text.
class StructureUidList {
 public:
  const std::vector<std::string>& Items() const { return items_; }
  std::size_t Size() const { return items_.size(); }
  void Clear();

 private:
  friend void AddStructureUid(StructureUidList& uids, const std::string& uidText);
  friend bool ContainsStructureUid(const StructureUidList& uids, std::string_view uidText);

  std::vector<std::string> items_;
  NumberSet presentNumbers_;
  std::unordered_set<std::string> presentTexts_;
};

// Appends uidText unless it is not a unique ID number or is listed already.
void AddStructureUid(StructureUidList& uids, const std::string& uidText);
// Whether an entry equals uidText exactly, as text.
bool ContainsStructureUid(const StructureUidList& uids, std::string_view uidText);

}  // namespace velmora
