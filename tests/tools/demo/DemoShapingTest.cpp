#include "tools/demo/DemoShaping.h"

#include <gtest/gtest.h>

namespace quorin::demo {
namespace {

TEST(DemoShaping, ShapeOfCanonicalMasks) {
  EXPECT_EQ(ShapeOf(0), 0);
  EXPECT_EQ(ShapeOf(16), 16);       // only the left neighbour differs
  EXPECT_EQ(ShapeOf(255), 46);      // all eight differ
  EXPECT_EQ(ShapeOf(16 | 32), 34);  // left and above: canonical mask 59
}

TEST(DemoShaping, AutotilesTakeTheirEdgesFromDifferentNeighbours) {
  TLayerShaper s(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) s.Set(x, y, 5000);
  s.Set(1, 1, 4050);  // autotile 1 alone on plain ground
  std::vector<int16_t> out = s.Shape({});
  EXPECT_EQ(out[4], 4050 + 46);
  EXPECT_EQ(out[0], 5000);  // plain tiles stay as they are
}

TEST(DemoShaping, DeepWaterAmongShallowGetsAllFourCorners) {
  TLayerShaper s(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) s.Set(x, y, 0);
  s.Set(1, 1, 2000);
  std::vector<int16_t> out = s.Shape({});
  EXPECT_EQ(out[4], 2000 + 15 * 50);
  // The shallow cell above has deep water below it but not below-left and
  // below-right together with a side, so no corner.
  EXPECT_EQ(out[1], 0);
}

}  // namespace
}  // namespace quorin::demo
