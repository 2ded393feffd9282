/*
 * Pins the random sequence to exact numbers, so a changed step or scaling shows at once.
 */
#include "base/Random.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(Random, FollowsTheGeneratorAndStaysInRange) {
  TRandom r(0);
  // seed 0 -> 1 -> 134775814; results are (seed * n) >> 32.
  EXPECT_EQ(r.Next(100), 0);
  EXPECT_EQ(r.SeedValue(), 1u);
  // Multiplying by 2^31 and shifting right by 32 halves the seed: 67387907.
  EXPECT_EQ(r.Next(1u << 31), 134775814 >> 1);
  EXPECT_EQ(r.Next(0), 0);
  TRandom big(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = big.Next(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
  }
}

TEST(Random, SeedFromTimeOfDay) {
  EXPECT_EQ(TRandom::SeedFromTime(0, 0, 0, 0), 0u);
  // Milliseconds since midnight: 86399 x 1000 + 999.
  EXPECT_EQ(TRandom::SeedFromTime(23, 59, 59, 999), 86399999u);
}

}  // namespace
}  // namespace quorin
