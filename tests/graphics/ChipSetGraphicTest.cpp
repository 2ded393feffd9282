// Tile drawing on a tile set whose every 8 x 8 piece carries its own
// position, so the board shows which piece landed in which quarter.
#include <gtest/gtest.h>

#include <ostream>

#include "graphics/ChipSetGraphic.h"
#include "tests/support/TilesTestSupport.h"

namespace quorin {

std::ostream& operator<<(std::ostream& out, const TPiece& p) {
  return out << "(" << int(p.X) << ", " << int(p.Y) << ")";
}

namespace {

using testing::MakePieceSheet;
using testing::PieceAt;

class ChipSetGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chips.SetChipSet(&record);  // water motion only: the record names no file
    chips.AdoptSheet(MakePieceSheet(), "pieces");
  }
  // The four quarters drawn for a tile at (0, 0).
  TQuarterSet Draw(int tileId, int counter = 0) {
    board.Clear();
    chips.DrawTile(board, 0, 0, 16, tileId, counter);
    return {PieceAt(board, 0, 0), PieceAt(board, 8, 0), PieceAt(board, 0, 8), PieceAt(board, 8, 8)};
  }

  TLcfChipSetItem record;
  TLcfChipSetGraphic chips;
  TKireloBoard board{32, 32};
};

TQuarterSet Q(TPiece a, TPiece b, TPiece c, TPiece d) {
  return {a, b, c, d};
}

TEST_F(ChipSetGraphicTest, AutotileQuarters) {
  // Variant 0 of autotile 0 (block at (0, 16)): the centre tile, one piece.
  EXPECT_EQ(Draw(4000), Q({2, 20}, {3, 20}, {2, 21}, {3, 21}));
  // Variant 46, an isolated patch: four different quarters.
  EXPECT_EQ(Draw(4046), Q({0, 18}, {5, 18}, {0, 23}, {5, 23}));
  // 4051: autotile 1 (block at (6, 16)) variant 1: inner corner top-left.
  EXPECT_EQ(Draw(4051), Q({10, 16}, {9, 20}, {8, 21}, {9, 21}));
  // Autotile 11 (block at (18, 24)) variant 49.
  EXPECT_EQ(Draw(4599), Q({18, 24}, {19, 24}, {18, 25}, {19, 25}));
}

TEST_F(ChipSetGraphicTest, WaterShapesAndDeepCorners) {
  // Water A variant 0 with corner bit 0: deep-corner piece top-left.
  EXPECT_EQ(Draw(50), Q({0, 10}, {1, 8}, {0, 9}, {1, 9}));
  // Slow ping-pong water at counter 24: everything 16 pixels right.
  EXPECT_EQ(Draw(50, 24), Q({2, 10}, {3, 8}, {2, 9}, {3, 9}));
  // Water B variant 49 uses the substitute column at x 48.
  EXPECT_EQ(Draw(1049), Q({6, 0}, {7, 0}, {6, 1}, {7, 1}));
  // Deep water variant 0 with corner bit 3.
  EXPECT_EQ(Draw(2400), Q({0, 14}, {1, 14}, {0, 15}, {1, 13}));
  // Water A variant 46 with all four corner bits.
  EXPECT_EQ(Draw(46 + 50 * 15), Q({0, 10}, {1, 10}, {0, 11}, {1, 11}));
}

TEST_F(ChipSetGraphicTest, WaterAnimationCounters) {
  struct Case {
    int speed, animation;
    int counters[5];
    int firstX[5];  // x of the top-left piece of water A variant 49 (0, 0)
  };
  const Case cases[] = {
      {0, 0, {0, 24, 48, 72, 96}, {0, 2, 4, 2, 0}},
      {0, 1, {0, 24, 48, 72, 96}, {0, 2, 4, 0, 2}},
      {1, 0, {0, 12, 24, 36, 11}, {0, 2, 4, 2, 0}},
      {1, 1, {0, 12, 24, 36, 23}, {0, 2, 4, 0, 2}},
  };
  for (const Case& c : cases) {
    record.WaterSpeed = c.speed;
    record.WaterAnimation = c.animation;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Draw(49, c.counters[i])[0], (TPiece{uint8_t(c.firstX[i]), 0}))
          << "speed " << c.speed << " animation " << c.animation << " counter " << c.counters[i];
    }
  }
}

TEST_F(ChipSetGraphicTest, AnimatedTilesStepEverySixFrames) {
  // Animated tile 1 sits at (8, 8); frames go 16 pixels down.
  const int counters[] = {0, 5, 6, 12, 18, 23, 24};
  const int pieceY[] = {8, 8, 10, 12, 14, 14, 8};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Draw(3050, counters[i]), Q({8, uint8_t(pieceY[i])}, {9, uint8_t(pieceY[i])},
                                         {8, uint8_t(pieceY[i] + 1)}, {9, uint8_t(pieceY[i] + 1)}))
        << counters[i];
  }
}

TEST_F(ChipSetGraphicTest, LowerAndUpperTilePositions) {
  struct Case {
    int id;
    TPiece topLeft;
  };
  const Case cases[] = {
      {5000, {24, 0}},    // lower 0 at (192, 0)
      {5007, {26, 2}},    // lower 7 at (208, 16)
      {5100, {44, 0}},    // lower 100 at (352, 0)
      {5143, {46, 14}},   // lower 143 at (368, 112)
      {10000, {36, 16}},  // upper 0 at (288, 128)
      {10143, {58, 30}},  // upper 143 at (464, 240)
      {19999, {58, 30}},  // limited to upper 143
  };
  for (const Case& c : cases) {
    const TQuarterSet q = Draw(c.id);
    EXPECT_EQ(q[0], c.topLeft) << c.id;
    EXPECT_EQ(q[3], (TPiece{uint8_t(c.topLeft.X + 1), uint8_t(c.topLeft.Y + 1)})) << c.id;
  }
}

TEST_F(ChipSetGraphicTest, EmptyTilesAndBadIds) {
  TKireloSheet pieces = MakePieceSheet();
  pieces.FillRect(RectOf(192, 0, 16, 16), 0);    // lower tile 0
  pieces.FillRect(RectOf(288, 128, 16, 16), 0);  // upper tile 0
  chips.AdoptSheet(pieces, "holes");
  EXPECT_TRUE(chips.Block(18).Empty);
  EXPECT_TRUE(chips.Upper(0).Empty);
  EXPECT_FALSE(chips.Upper(1).Empty);

  board.FillRect(board.GetRect(), 0, 0, 255);
  const uint16_t blue = board.Pixel(0, 0);
  chips.SetTransparent(true);
  chips.DrawTile(board, 0, 0, 16, 5000, 0);
  chips.DrawTile(board, 16, 0, 16, 10000, 0);
  EXPECT_EQ(board.Pixel(0, 0), blue);
  EXPECT_EQ(board.Pixel(16, 0), blue);
  chips.SetTransparent(false);
  chips.DrawTile(board, 0, 0, 16, 5000, 0);
  EXPECT_EQ(board.Pixel(0, 0), 0);  // index 0 in its palette colour, black

  EXPECT_THROW(chips.DrawTile(board, 0, 0, 16, 5144, 0), EChipSetError);
  EXPECT_THROW(chips.IsTileOpaque(9999), EChipSetError);
  EXPECT_FALSE(chips.IsTileOpaque(-1));
  EXPECT_FALSE(chips.IsTileOpaque(100000));
  chips.DrawTile(board, 0, 0, 16, 20000, 0);  // nothing, no error
  chips.DrawTile(board, 0, 0, 16, -5, 0);
}

TEST_F(ChipSetGraphicTest, OpaqueBlocksAndLinkedAutotiles) {
  TKireloSheet pieces = MakePieceSheet();
  EXPECT_TRUE(chips.IsTileOpaque(0));
  EXPECT_TRUE(chips.IsTileOpaque(4100));
  EXPECT_TRUE(chips.IsTileOpaque(5143));
  for (int block = 6; block < 18; ++block) EXPECT_EQ(chips.LinkedAutotile(block), -1) << block;
  EXPECT_EQ(chips.LinkedAutotile(0), 0);
  EXPECT_EQ(chips.LinkedAutotile(18), -1);
  EXPECT_EQ(chips.LinkedAutotile(-1), -1);

  // Autotile 0's piece 16 pixels right of its origin (16, 128) repeats the
  // first piece of autotile 3 (block 9, origin (48, 192)).
  pieces.Draw(16, 128, TKireloSheet(pieces), RectOf(48, 192, 16, 16));
  pieces.SetPixel(100, 70, 0);  // autotile 6 (block 12 at (96, 64)) has a hole
  pieces.SetPixel(60, 100, 0);  // animated tile 0 column (48, 64, 16, 64)
  pieces.SetPixel(40, 70, 0);   // water area (0, 64, 48, 64)
  chips.AdoptSheet(pieces, "linked");
  EXPECT_EQ(chips.LinkedAutotile(6), 9);
  EXPECT_FALSE(chips.IsTileOpaque(4300));
  EXPECT_TRUE(chips.IsTileOpaque(4250));
  EXPECT_FALSE(chips.IsTileOpaque(3000));
  EXPECT_TRUE(chips.IsTileOpaque(3050));
  EXPECT_FALSE(chips.IsTileOpaque(1500));
}

TEST_F(ChipSetGraphicTest, DrawLayerPlacesCellsAndSkipsOffBoard) {
  const uint16_t cells[] = {5000, 5001, 5006, 5007};
  chips.DrawLayer(board, 0, 0, cells, 2, 2, 0);
  EXPECT_EQ(PieceAt(board, 0, 0), (TPiece{24, 0}));
  EXPECT_EQ(PieceAt(board, 16, 0), (TPiece{26, 0}));
  EXPECT_EQ(PieceAt(board, 0, 16), (TPiece{24, 2}));
  EXPECT_EQ(PieceAt(board, 16, 16), (TPiece{26, 2}));
  board.Clear();
  chips.DrawLayer(board, -16, 16, cells, 2, 2, 0);
  EXPECT_EQ(PieceAt(board, 0, 16), (TPiece{26, 0}));
  EXPECT_EQ(board.Pixel(16, 16), 0);
}

}  // namespace
}  // namespace quorin
