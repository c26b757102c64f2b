/*
 * Feeds a NumberSet from a std::set, which removes duplicates and serves as the reference for what
 * must be held.
 */
#include "wizard/NumberSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace velmora {
namespace {

TEST(NumberSet, HoldsEveryNumberOnceThroughGrowthAndClear) {
  NumberSet set;
  std::set<std::int32_t> expected;
  // Consecutive IDs, IDs a power of two apart, negatives and both ends of the range.
  for (std::int32_t i = 0; i < 5000; ++i) expected.insert(i);
  // Multiples of 65536 agree in their low 16 bits, which strains a table that picks slots by low
  // bits; the largest, 2999 * 65536, still fits 32 bits.
  for (std::int32_t i = 0; i < 3000; ++i) expected.insert(i * 65536);
  for (std::int32_t i = 1; i < 500; ++i) expected.insert(-i * 7);
  expected.insert(std::numeric_limits<std::int32_t>::min());
  expected.insert(std::numeric_limits<std::int32_t>::max());
  for (std::int32_t number : expected) EXPECT_TRUE(set.Insert(number)) << number;
  for (std::int32_t number : expected) EXPECT_FALSE(set.Insert(number)) << "added twice: " << number;
  for (std::int32_t number : expected) EXPECT_TRUE(set.Contains(number)) << number;
  // Near misses: 65537 is one past a stored multiple, and -1 is no multiple of 7.
  for (std::int32_t number : {5001, 65537, -1, 3000 * 65536}) EXPECT_FALSE(set.Contains(number)) << number;

  set.Clear();
  EXPECT_FALSE(set.Contains(0));
  EXPECT_FALSE(set.Contains(std::numeric_limits<std::int32_t>::min()));
  EXPECT_TRUE(set.Insert(0));
}

}  // namespace
}  // namespace velmora
