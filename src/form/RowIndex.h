#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

// Text to the numbers (from 1) of the rows or nodes holding it, ascending, so
// that "the first in list order" is a look-up. A number may be listed twice
// when it holds the text twice (two sub-items of one row).
class RowIndex {
 public:
  void Add(const std::string& key, std::size_t number);
  // Removes one listing of number under key; nothing when it is not listed.
  void Remove(const std::string& key, std::size_t number);
  // The lowest number listed under key, or 0.
  std::size_t First(const std::string& key) const;
  // Every number listed under key, ascending (duplicates kept).
  const std::vector<std::size_t>& All(const std::string& key) const;
  void Clear() { numbers_.clear(); }

 private:
  std::unordered_map<std::string, std::vector<std::size_t>> numbers_;
};

}  // namespace velmora
