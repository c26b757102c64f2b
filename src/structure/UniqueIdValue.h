#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pdm/SqlIdentifier.h"

namespace velmora {

// A unique ID text as the number it stands for ("+12" and "0012" are 12), or
// nothing when it is not a unique ID number.
inline std::optional<std::int32_t> UniqueIdValue(std::string_view text) {
  if (!IsUniqueIdNumber(text)) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace velmora
