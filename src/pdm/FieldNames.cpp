#include "pdm/FieldNames.h"

#include "text/TrimBlanks.h"

namespace velmora {

// NOLINTNEXTLINE(performance-unnecessary-value-param): both are moved into the map; clang-tidy 14 misses the move.
bool FieldNames::Add(std::string key, std::string value) {
  // try_emplace leaves a held entry untouched.
  return entries_.try_emplace(std::move(key), std::move(value)).second;
}

bool FieldNames::Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::string FieldNames::Lookup(std::string_view key) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return {};
  return std::string(TrimBlanks(entry->second));
}

}  // namespace velmora
