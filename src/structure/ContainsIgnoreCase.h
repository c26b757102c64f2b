#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace velmora {

// Whether an element of list equals text once both are in upper case (ASCII
// letters, as the form's trees fold them).
bool ContainsIgnoreCase(std::string_view text, const std::vector<std::string>& list);

// The same question asked many times of one growing list: the upper-cased
// elements in a set.
class IgnoreCaseSet {
 public:
  void Add(std::string_view text);
  bool Contains(std::string_view text) const;
  void Clear() { keys_.clear(); }

 private:
  std::unordered_set<std::string> keys_;
};

}  // namespace velmora
