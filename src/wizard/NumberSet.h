#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace velmora {

// A set of 32-bit numbers in one array (open addressing, at most half full):
// four to eight bytes a number where a node-based set takes forty, for the
// unique IDs of structures of hundreds of thousands of documents.
class NumberSet {
 public:
  // Adds number; false when it was there already.
  bool Insert(std::int32_t number) {
    if (number == kEmpty) return !std::exchange(hasEmptyValue_, true);
    if (2 * (count_ + 1) > slots_.size()) Grow();
    std::int32_t& slot = slots_[Slot(slots_, number)];
    if (slot == number) return false;
    slot = number;
    ++count_;
    return true;
  }
  bool Contains(std::int32_t number) const {
    if (number == kEmpty) return hasEmptyValue_;
    return !slots_.empty() && slots_[Slot(slots_, number)] == number;
  }
  void Clear() {
    std::vector<std::int32_t>().swap(slots_);
    count_ = 0;
    hasEmptyValue_ = false;
  }

 private:
  static constexpr std::int32_t kEmpty = std::numeric_limits<std::int32_t>::min();

  // The slot number is in, or the empty slot where it would go.
  static std::size_t Slot(const std::vector<std::int32_t>& table, std::int32_t number) {
    const std::size_t mask = table.size() - 1;
    // Every bit of the number reaches the low bits that pick the slot, so
    // IDs a power of two apart do not all meet in one slot.
    std::uint64_t hash = static_cast<std::uint32_t>(number) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 32;
    std::size_t at = static_cast<std::size_t>(hash) & mask;
    while (table[at] != kEmpty && table[at] != number) at = (at + 1) & mask;
    return at;
  }

  void Grow() {
    std::vector<std::int32_t> grown(slots_.empty() ? 16 : 2 * slots_.size(), kEmpty);
    for (std::int32_t number : slots_)
      if (number != kEmpty) grown[Slot(grown, number)] = number;
    slots_ = std::move(grown);
  }

  std::vector<std::int32_t> slots_;  // a power of two long, kEmpty where free
  std::size_t count_ = 0;
  bool hasEmptyValue_ = false;
};

}  // namespace velmora
