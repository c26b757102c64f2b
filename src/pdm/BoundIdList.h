#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdm/Database.h"

namespace velmora {

// A list of unique IDs bound as the parameters of one "IN (...)" statement,
// for reading many documents at once. kMostBoundIds is well below the fewest
// bound parameters a back end takes (999 for SQLite builds before 3.32); a
// list is padded to a power of two by repeating its last ID, so that a run
// prepares a handful of statement texts however its lists are sized.
inline constexpr std::size_t kMostBoundIds = 512;

// The parameters for ids (at most kMostBoundIds, at least one): a power of
// two of them, the last repeated.
std::vector<SqlValue> BoundIds(const std::vector<std::int32_t>& ids);
// "?,?,...": count placeholders.
std::string IdListMarks(std::size_t count);

// Calls read(batch) for ids in batches of at most kMostBoundIds, in order.
template <typename Read>
void InIdBatches(const std::vector<std::int32_t>& ids, Read read) {
  for (std::size_t first = 0; first < ids.size(); first += kMostBoundIds) {
    const std::size_t last = ids.size() - first > kMostBoundIds ? first + kMostBoundIds : ids.size();
    read(std::vector<std::int32_t>(ids.begin() + static_cast<std::ptrdiff_t>(first),
                                   ids.begin() + static_cast<std::ptrdiff_t>(last)));
  }
}

}  // namespace velmora
