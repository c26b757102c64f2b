/*
 * Keeps, for each text, the numbers listed under it in ascending order. A map entry is either the
 * key's one number or, with the top bit set, the place of a list in more_. Add goes from the first
 * form to the second at a key's second listing, and Remove goes back when one number is left, so a
 * list in use holds at least two. Numbers must lie above 0, which First returns for an unknown
 * key, and below kMany.
 */
#include "form/RowIndex.h"

#include <algorithm>

namespace velmora {

void RowIndex::Add(const std::string& key, std::size_t number) {
  const auto [at, added] = numbers_.try_emplace(key, number);
  if (added) return;
  std::size_t& held = at->second;
  // A key holding 5 that gets 3 first becomes the list {5}, then {3, 5}.
  if ((held & kMany) == 0) {
    std::size_t place = more_.size();
    if (!freeMore_.empty()) {
      place = freeMore_.back();
      freeMore_.pop_back();
    } else {
      more_.emplace_back();
    }
    more_[place] = {held};
    held = kMany | place;
  }
  // Taken only now, because emplace_back may have moved the lists.
  auto& numbers = more_[held & ~kMany];
  // Rows are mostly appended, so the new number is mostly the highest.
  if (numbers.back() <= number) {
    numbers.push_back(number);
  } else {
    numbers.insert(std::upper_bound(numbers.begin(), numbers.end(), number), number);
  }
}

void RowIndex::Remove(const std::string& key, std::size_t number) {
  auto it = numbers_.find(key);
  if (it == numbers_.end()) return;
  std::size_t& held = it->second;
  if ((held & kMany) == 0) {
    if (held == number) numbers_.erase(it);
    return;
  }
  const std::size_t place = held & ~kMany;
  auto& numbers = more_[place];
  auto at = std::lower_bound(numbers.begin(), numbers.end(), number);
  if (at == numbers.end() || *at != number) return;
  numbers.erase(at);
  if (numbers.size() == 1) {
    held = numbers.front();
    // The swap gives the memory back, which erasing alone would not.
    std::vector<std::size_t>().swap(numbers);
    freeMore_.push_back(place);
  }
}

std::size_t RowIndex::First(const std::string& key) const {
  auto it = numbers_.find(key);
  if (it == numbers_.end()) return 0;
  return (it->second & kMany) == 0 ? it->second : more_[it->second & ~kMany].front();
}

std::vector<std::size_t> RowIndex::All(const std::string& key) const {
  auto it = numbers_.find(key);
  if (it == numbers_.end()) return {};
  if ((it->second & kMany) == 0) return {it->second};
  return more_[it->second & ~kMany];
}

void RowIndex::Clear() {
  numbers_.clear();
  more_.clear();
  freeMore_.clear();
}

}  // namespace velmora
