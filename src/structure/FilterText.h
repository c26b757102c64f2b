#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The filter patterns of a pattern text: one entry a line, split at every line end
// (CR LF, or LF as a window on this platform types it). Lines are kept as
// they are, blanks included; an empty line is an empty entry and a text that
// ends with a line end gives an empty last entry. The empty text gives no line.
std::vector<std::string> SplitFilterText(std::string_view text);

}  // namespace velmora
