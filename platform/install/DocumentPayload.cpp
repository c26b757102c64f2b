/*
 * Builds repeatable content of an exact size: a readable first line, then generated bytes seeded
 * from the uid and the length of the copy name.
 */
#include "install/DocumentPayload.h"

#include <fmt/core.h>

namespace velmora::install {

std::string DocumentPayload(std::int32_t uid, std::string_view copy, std::size_t size) {
  std::string payload = fmt::format("VELMORA FIXTURE {} {}\n", uid, copy);
  // A small size cuts the line: 4 leaves "VELM".
  payload.resize(std::min(payload.size(), size));
  payload.reserve(size);
  std::uint32_t state = static_cast<std::uint32_t>(uid) * 2654435761u + static_cast<std::uint32_t>(copy.size());
  while (payload.size() < size) {
    state = state * 1103515245u + 12345u;
    payload.push_back(static_cast<char>(state >> 24));
  }
  return payload;
}

}  // namespace velmora::install
