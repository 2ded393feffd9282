/*
 * Checks the small functions that turn directions into steps, edges and turns, and the rounding
 * helpers for coordinates. The tests are tables of inputs and results, since several numberings of
 * the same four directions exist side by side and are easily mixed up.
 */
#include "world/Directions.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(Directions, CharacterDirectionSteps) {
  struct Case {
    int d, dx, dy;
    bool diagonal;
  };
  // Clockwise from up, 0 to 3 are the straight directions; 4 to 7 are the diagonals clockwise from
  // up and right. 8 is no direction and gives no step.
  const Case cases[] = {{0, 0, -1, false}, {1, 1, 0, false},  {2, 0, 1, false},
                        {3, -1, 0, false}, {4, 1, -1, true},  {5, 1, 1, true},
                        {6, -1, 1, true},  {7, -1, -1, true}, {8, 0, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionDx(c.d), c.dx) << c.d;
    EXPECT_EQ(DirectionDy(c.d), c.dy) << c.d;
    EXPECT_EQ(IsDiagonal(c.d), c.diagonal) << c.d;
  }
}

// Edges count down, left, right, up from 0, unlike directions, which count up, right, down, left.
// 4 means no edge.
TEST(Directions, PassabilityEdges) {
  // Leaving toward a neighbour, and the edge a straight direction leaves by.
  EXPECT_EQ(EdgeToward(0, 1), 0);   // down
  EXPECT_EQ(EdgeToward(-1, 0), 1);  // left
  EXPECT_EQ(EdgeToward(1, 0), 2);   // right
  EXPECT_EQ(EdgeToward(0, -1), 3);  // up
  EXPECT_EQ(EdgeToward(1, 1), 4);   // not neighbours on one axis
  EXPECT_EQ(EdgeToward(0, 0), 4);
  EXPECT_EQ(EdgeOfDirection(0), 3);  // up leaves by the upper edge
  EXPECT_EQ(EdgeOfDirection(1), 2);
  EXPECT_EQ(EdgeOfDirection(2), 0);
  EXPECT_EQ(EdgeOfDirection(3), 1);
  EXPECT_EQ(EdgeOfDirection(5), 4);
}

TEST(Directions, KeypadAndTransferNumberings) {
  const int keypad[][2] = {{0, -1}, {2, 2}, {4, 3}, {6, 1}, {8, 0}, {5, -1}};
  for (const auto& k : keypad) EXPECT_EQ(DirectionFromKeypad(k[0]), k[1]) << k[0];
  // Both numberings give -1 where they name no direction. A transfer direction is the character
  // direction plus 1.
  const int transfer[][2] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, -1}};
  for (const auto& t : transfer) EXPECT_EQ(DirectionFromTransfer(t[0]), t[1]) << t[0];
}

TEST(Directions, Turns) {
  const int right[] = {1, 2, 3, 0}, left[] = {3, 0, 1, 2}, around[] = {2, 3, 0, 1};
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(TurnRight(d), right[d]);
    EXPECT_EQ(TurnLeft(d), left[d]);
    EXPECT_EQ(TurnAround(d), around[d]);
  }
  // Anything else becomes down for all three.
  EXPECT_EQ(TurnRight(5), 2);
  EXPECT_EQ(TurnLeft(7), 2);
  EXPECT_EQ(TurnAround(-1), 2);
}

TEST(Directions, FloorArithmetic) {
  EXPECT_EQ(FloorDiv(-1, 16), -1);
  EXPECT_EQ(FloorDiv(-16, 16), -1);
  EXPECT_EQ(FloorDiv(-17, 16), -2);
  EXPECT_EQ(FloorDiv(17, 16), 1);
  EXPECT_EQ(FloorMod(-1, 16), 15);
  // One tile left of 0 on a loop of 20 tiles: 5120 - 256 = 4864, where a plain remainder would be
  // negative.
  EXPECT_EQ(FloorMod(-256, 5120), 4864);
  EXPECT_EQ(FloorMod(33, 16), 1);
  EXPECT_EQ(RoundHalfEvenDiv(384, 256), 2);  // 1.5 -> 2
  EXPECT_EQ(RoundHalfEvenDiv(640, 256), 2);  // 2.5 -> 2
  EXPECT_EQ(RoundHalfEvenDiv(641, 256), 3);
  EXPECT_EQ(RoundHalfEvenDiv(-128, 256), 0);  // -0.5 -> 0
  EXPECT_EQ(RoundHalfEvenDiv(-384, 256), -2);
}

}  // namespace
}  // namespace quorin
