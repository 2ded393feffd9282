#include "maps/AutotileShaping.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorin {
namespace {

constexpr uint16_t kPlain = 5000;
constexpr uint16_t kGrass = 4000;  // autotile block 6
constexpr uint16_t kPath = 4050;   // autotile block 7

TLcfMapLayer Field(int w, int h, uint16_t code) {
  TLcfMapLayer layer(0);
  layer.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) layer.SetCell(x, y, code);
  return layer;
}

TEST(AutotileShaping, ShapeOfTakesTheCanonicalMask) {
  struct TCase {
    int Mask, Shape;
  };
  // Left alone is canonical 25; above is 32 + both upper corners = 35;
  // left and above 16 + 32 + 1 + 2 + 8 = 59; a lone corner keeps its bit.
  for (const TCase c : {TCase{0, 0},
                        {kEdgeLeft, 16},
                        {kEdgeAbove, 20},
                        {kEdgeLeft | kEdgeAbove, 34},
                        {kEdgeBelowRight, 4},
                        {kEdgeBelow, 28},
                        {255, 46}}) {
    EXPECT_EQ(ShapeOf(c.Mask), c.Shape) << "mask " << c.Mask;
    EXPECT_EQ(CanonicalMask(ShapeOf(c.Mask)) & c.Mask, c.Mask) << "mask " << c.Mask;
  }
  EXPECT_EQ(CanonicalMask(47), 0);
}

TEST(AutotileShaping, BlockIndexAndBaseCodeOfEveryRange) {
  struct TCase {
    int32_t Code;
    int Block;
    int32_t Base;
  };
  for (const TCase c : {TCase{-1, -1, 0},
                        {0, 0, 0},
                        {1999, 1, 1000},
                        {2750, 2, 2000},
                        {3000, 3, 3000},
                        {3149, 5, 3100},
                        {4000, 6, 4000},
                        {4599, 17, 4550},
                        {5000, 18, 5000},
                        {5143, 161, 5143}}) {
    EXPECT_EQ(BlockIndex(c.Code), c.Block) << c.Code;
    if (c.Block >= 0) {
      EXPECT_EQ(BaseCode(c.Block), c.Base) << c.Code;
    }
  }
}

TEST(AutotileShaping, AutotileAmongPlainTilesTakesEveryEdgeAndPlainTilesStay) {
  TLcfMapLayer layer = Field(3, 3, kPlain);
  PaintTile(layer, 1, 1, kGrass, {});
  EXPECT_EQ(layer.CellAt(1, 1), kGrass + 46);
  EXPECT_EQ(layer.CellAt(0, 0), kPlain);
  // A second grass cell to the right: the first loses its right edge only
  // (255 - 64 = 191, shape 43); the new one has plain above, below and the
  // left corners, and the map's outside on its right (169, canonical 175).
  PaintTile(layer, 2, 1, kGrass, {});
  EXPECT_EQ(layer.CellAt(1, 1), kGrass + 43);
  EXPECT_EQ(layer.CellAt(2, 1), kGrass + 33);
}

TEST(AutotileShaping, NeighboursAreShapedOnlyTowardThePaintedCell) {
  TLcfMapLayer layer = Field(3, 3, kPlain);
  PaintTile(layer, 1, 1, kGrass, {});
  // Grass put in without shaping: (1, 1) does not see it yet ...
  layer.SetCell(2, 1, kGrass);
  // ... and painting the cell above re-reads only the bits facing it, so the
  // right edge of (1, 1) stays as it was.
  PaintTile(layer, 1, 0, kPlain, {});
  EXPECT_EQ(layer.CellAt(1, 1), kGrass + 46);
  PaintTile(layer, 2, 1, kGrass, {});
  EXPECT_EQ(layer.CellAt(1, 1), kGrass + 43);
}

TEST(AutotileShaping, EachNeighbourReshapesOnlyTheBitsFacingThePaintedCell) {
  // The centre of a grass field with plain corners has corner bits 15. Then
  // all eight neighbours are swapped without shaping (corners grass, sides
  // plain: 240 if seen) and one of them is painted again: the centre takes
  // the bits facing it from what it sees and keeps the others.
  struct TCase {
    int Dx, Dy, Shape;
  };
  const TCase cases[] = {
      {-1, -1, 14},  // bit 1 cleared
      {1, -1, 13},   // bit 2
      {1, 1, 11},    // bit 4
      {-1, 1, 7},    // bit 8
      {-1, 0, 19},   // 25: left seen, its corners cleared: 16 + 6, canonical 31
      {0, -1, 23},   // 35: 32 + 12, canonical 47
      {1, 0, 27},    // 70: 64 + 9, canonical 79
      {0, 1, 31},    // 140: 128 + 3, canonical 143
  };
  for (const TCase c : cases) {
    TLcfMapLayer layer = Field(5, 5, kGrass);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) PaintTile(layer, x, y, kGrass, {});
    for (const auto& [x, y] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}})
      PaintTile(layer, x, y, kPlain, {});
    ASSERT_EQ(layer.CellAt(2, 2), kGrass + 15);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx != 0 || dy != 0) layer.SetCell(2 + dx, 2 + dy, dx != 0 && dy != 0 ? kGrass : kPlain);
    PaintTile(layer, 2 + c.Dx, 2 + c.Dy, static_cast<uint16_t>(layer.CellAt(2 + c.Dx, 2 + c.Dy)),
              {});
    EXPECT_EQ(layer.CellAt(2, 2), kGrass + c.Shape) << c.Dx << "," << c.Dy;
  }
}

TEST(AutotileShaping, LinkedAutotileIsNoEdgeForTheBlockItLinksTo) {
  // Path links to grass: grass sees no edge toward path, path still sees
  // one toward grass.
  TLcfMapLayer layer = Field(2, 1, kGrass);
  TAutotileLinks links;
  links.Linked[7] = 6;
  PaintTile(layer, 0, 0, kGrass, links);
  PaintTile(layer, 1, 0, kPath, links);
  EXPECT_EQ(layer.CellAt(0, 0), kGrass + 0);
  EXPECT_EQ(layer.CellAt(1, 0), kPath + 16);
  // Without the link grass has path on its right (70: shape 24).
  PaintTile(layer, 1, 0, kPath, {});
  EXPECT_EQ(layer.CellAt(0, 0), kGrass + 24);
}

TEST(AutotileShaping, WaterMeetsWaterWithoutEdgesAndDeepWaterTakesItsCorners) {
  TLcfMapLayer layer = Field(3, 3, 0);
  PaintTile(layer, 1, 1, 2000, {});
  // Shallow on all eight sides: all four deep corners, no edge.
  EXPECT_EQ(layer.CellAt(1, 1), 2000 + 15 * 50);
  // The shallow cell above has deep water on one side only: no corner.
  EXPECT_EQ(layer.CellAt(1, 0), 0);

  // Shallow water with deep water above and left gets the upper-left corner
  // (above, left and the clear above-left bit all pass).
  TLcfMapLayer pool = Field(2, 2, 2000);
  PaintTile(pool, 1, 1, 0, {});
  EXPECT_EQ(pool.CellAt(1, 1), 0 + 1 * 50);
  // Outside the map counts as shallow for deep water: (0, 0) has outside
  // above, left and above-left (its upper-left corner) and deep water right
  // and below (no other corner).
  EXPECT_EQ(pool.CellAt(0, 0), 2000 + 1 * 50);

  // Deep water above and left but grass at the corner between them: the
  // corner is an edge of the shallow cell, so no deep corner there.
  TLcfMapLayer shore = Field(2, 2, 2000);
  shore.SetCell(0, 0, kGrass);
  PaintTile(shore, 1, 1, 0, {});
  EXPECT_EQ(shore.CellAt(1, 1), 0 + ShapeOf(kEdgeAboveLeft));
}

TEST(AutotileShaping, LoopingAxesWrapAndOutsideIsNoEdge) {
  // Grass at the left edge with plain ground on the far side.
  TLcfMapLayer open = Field(3, 3, kPlain);
  PaintTile(open, 0, 1, kGrass, {});
  // 255 less the three cells outside on the left: 230, canonical 239.
  EXPECT_EQ(open.CellAt(0, 1), kGrass + 45);

  TLcfMapLayer looping = Field(3, 3, kPlain);
  looping.LoopsHorizontally = true;
  PaintTile(looping, -3, 1, kGrass, {});  // wraps onto (0, 1)
  EXPECT_EQ(looping.CellAt(0, 1), kGrass + 46);
}

TEST(AutotileShaping, AnimatedTilesTakeEdgesOnlyFromAutotiles) {
  // Animated tiles are blocks 3 to 5: water-like blocks, so other water or
  // animated neighbours are no edge, autotiles and plain tiles are.
  TLcfMapLayer layer = Field(3, 1, 0);
  layer.SetCell(2, 0, kPlain);
  PaintTile(layer, 1, 0, 3050, {});
  EXPECT_EQ(layer.CellAt(1, 0), 3050 + 24);  // plain on the right: 70, shape 24
}

}  // namespace
}  // namespace quorin
