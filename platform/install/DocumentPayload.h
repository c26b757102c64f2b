#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::install {

// The payload of a fixture document: size bytes that are the same on every run.
// They begin with a line naming the document and the copy ("vault", "shared",
// "local"), so a test can tell from which file a copy was made, and go on
// through every byte value, so that a damaged payload shows.
std::string DocumentPayload(std::int32_t uid, std::string_view copy, std::size_t size);

}  // namespace velmora::install
