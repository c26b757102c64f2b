/*
 * Maps a text to a sorted vector of numbers, so the first holder of a text is the vector's front.
 * Add keeps the order on insertion, and Remove drops a key together with its last number.
 */
#include "form/RowIndex.h"

#include <algorithm>

namespace velmora {

void RowIndex::Add(const std::string& key, std::size_t number) {
  auto& numbers = numbers_[key];
  // Rows are mostly appended, so the new number is mostly the highest.
  if (numbers.empty() || numbers.back() <= number) {
    numbers.push_back(number);
  } else {
    // Goes in after equal numbers: 3 added to {2, 5} gives {2, 3, 5}.
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
  }
}

void RowIndex::Remove(const std::string& key, std::size_t number) {
  auto it = numbers_.find(key);
  if (it == numbers_.end()) return;
  auto& numbers = it->second;
  auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
  if (at == numbers.end() || *at != number) return;
  numbers.erase(at);
  // First calls front() on whatever vector it finds, so an empty one must not stay in the map.
  if (numbers.empty()) numbers_.erase(it);
}

std::size_t RowIndex::First(const std::string& key) const {
  auto it = numbers_.find(key);
  return it == numbers_.end() ? 0 : it->second.front();
}

const std::vector<std::size_t>& RowIndex::All(const std::string& key) const {
  // A shared empty vector lets a missing key return a reference without adding an entry.
  static const std::vector<std::size_t> none;
  auto it = numbers_.find(key);
  return it == numbers_.end() ? none : it->second;
}

}  // namespace velmora
