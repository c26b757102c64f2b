#include "structure/ContainsIgnoreCase.h"

#include "form/UpperCaseKey.h"

namespace velmora {

bool ContainsIgnoreCase(std::string_view text, const std::vector<std::string>& list) {
  const std::string key = UpperCaseKey(text);
  for (const std::string& element : list) {
    if (UpperCaseKey(element) == key) return true;
  }
  return false;
}

}  // namespace velmora
