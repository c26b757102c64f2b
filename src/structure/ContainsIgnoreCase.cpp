/*
 * Searches a list for a text regardless of letter case, stopping at the first equal element; an
 * empty list gives false.
 */
#include "structure/ContainsIgnoreCase.h"

#include <algorithm>

#include "text/UpperCaseKey.h"

namespace velmora {

bool ContainsIgnoreCase(std::string_view text, const std::vector<std::string>& list) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& element) { return EqualsIgnoreCase(element, text); });
}

}  // namespace velmora
