/*
 * Pads ID lists for IN statements, whose placeholder count must be the padded size.
 */
#include "pdm/BoundIdList.h"

namespace velmora {

std::vector<SqlValue> BoundIds(const std::vector<std::int32_t>& ids) {
  // Five IDs give eight parameters; the repeated fifth does not change what IN matches.
  std::size_t bound = 1;
  while (bound < ids.size()) bound *= 2;
  std::vector<SqlValue> params;
  params.reserve(bound);
  for (std::int32_t id : ids) params.emplace_back(std::int64_t{id});
  while (params.size() < bound) params.push_back(params.back());
  return params;
}

std::string IdListMarks(std::size_t count) {
  std::string marks;
  marks.reserve(count * 2);
  for (std::size_t k = 0; k < count; ++k) marks += k == 0 ? "?" : ",?";
  return marks;
}

}  // namespace velmora
