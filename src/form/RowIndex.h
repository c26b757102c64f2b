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
  std::vector<std::size_t> All(const std::string& key) const;
  void Clear();

 private:
  // A key listed once holds its number; a key listed more often holds kMany
  // plus the place of its numbers in more_. Nearly every key of a large list
  // (a unique ID, a path) is listed once, and a vector of its own for each
  // would cost more than the key.
  static constexpr std::size_t kMany = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
  std::unordered_map<std::string, std::size_t> numbers_;
  std::vector<std::vector<std::size_t>> more_;
  std::vector<std::size_t> freeMore_;  // places of more_ no key holds
};

}  // namespace velmora
