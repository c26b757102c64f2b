#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether an element of list equals text once both are in upper case (ASCII
// letters, as the form's trees fold them). It looks at every element: a caller
// that asks many times of one list keeps an index instead (the component
// table's file names do).
bool ContainsIgnoreCase(std::string_view text, const std::vector<std::string>& list);

}  // namespace velmora
