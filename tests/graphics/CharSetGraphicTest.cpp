// Character frames: which frame is cut out, bush depth, translucency, grey,
// and the cache's used marks and purge.
#include <gtest/gtest.h>

#include <string>

#include "base/Errors.h"
#include "graphics/CharSetGraphic.h"
#include "tests/support/TilesTestSupport.h"

namespace quorin {
namespace {

using testing::IndexOfColour;
using testing::SetIndexPalette;

// Frame (character c, direction d, pattern p) filled with index
// 1 + 12c + 3d + p.
void FillFrames(TKireloSheet& sheet, const std::string&) {
  for (int c = 0; c < 8; ++c)
    for (int d = 0; d < 4; ++d)
      for (int p = 0; p < 3; ++p)
        sheet.FillRect(RectOf(72 * (c % 4) + 24 * p, 128 * (c / 4) + 32 * d, 24, 32),
                       static_cast<uint8_t>(1 + 12 * c + 3 * d + p));
  SetIndexPalette(sheet);
}

// Every pixel index 1, white.
void FillWhite(TKireloSheet& sheet, const std::string&) {
  sheet.FillRect(sheet.GetRect(), 1);
  sheet.SetPaletteEntry(1, 255, 255, 255);
  sheet.UpdateColors();
}

TEST(CharSetGraphic, CutsTheFrameOutAndDrawsPatternThreeAsOne) {
  TLcfCharSetGraphic chars;
  chars.SetLoader(FillFrames);
  TKireloBoard board(64, 64);
  const int sheet = chars.Acquire("hero");
  // Character 5, direction 2, pattern 2: index 1 + 60 + 6 + 2.
  chars.DrawCharacter(board, 30, 40, sheet, 5, 2, 2, 0);
  EXPECT_EQ(IndexOfColour(board.Pixel(18, 8)), 69);   // top-left at (x - 12, y - 32)
  EXPECT_EQ(IndexOfColour(board.Pixel(41, 39)), 69);  // bottom-right at (x + 11, y - 1)
  EXPECT_EQ(board.Pixel(17, 8), 0);
  EXPECT_EQ(board.Pixel(18, 40), 0);
  // Pattern 3 is pattern 1; a direction outside 0..3 uses row 0.
  chars.DrawCharacter(board, 30, 40, sheet, 0, 1, 3, 0);
  EXPECT_EQ(IndexOfColour(board.Pixel(20, 20)), 1 + 3 + 1);
  chars.DrawCharacter(board, 30, 40, sheet, 0, 7, 0, 0);
  EXPECT_EQ(IndexOfColour(board.Pixel(20, 20)), 1);
}

TEST(CharSetGraphic, BushModesAndTranslucency) {
  // White on black: opacity o gives channel (o + 1) * max div 256.
  const uint16_t white = 0xFFFF;
  const uint16_t half = (15 << 11) | (31 << 5) | 15;        // opacity 127
  const uint16_t level1 = (27 << 11) | (55 << 5) | 27;      // opacity 225
  const uint16_t level1Half = (13 << 11) | (27 << 5) | 13;  // opacity 112
  struct Case {
    int mode, level;
    uint16_t top, bottom;  // rows 0 and 31 of the frame
    uint16_t row20, row21;
  };
  const Case cases[] = {
      {0, 0, white, white, white, white},
      {1, 0, white, half, white, half},
      {2, 0, white, half, half, half},
      {3, 0, half, half, half, half},
      {0, 1, level1, level1, level1, level1},
      {2, 1, level1, level1Half, level1Half, level1Half},
      {4, 0, 0, 0, 0, 0},
  };
  TLcfCharSetGraphic chars;
  chars.SetLoader(FillWhite);
  const int sheet = chars.Acquire("white");
  for (const Case& c : cases) {
    TKireloBoard board(64, 64);
    chars.TranslucentLevel = c.level;
    chars.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, c.mode);
    EXPECT_EQ(board.Pixel(0, 0), c.top) << c.mode << "/" << c.level;
    EXPECT_EQ(board.Pixel(23, 31), c.bottom) << c.mode << "/" << c.level;
    EXPECT_EQ(board.Pixel(5, 20), c.row20) << c.mode << "/" << c.level;
    EXPECT_EQ(board.Pixel(5, 21), c.row21) << c.mode << "/" << c.level;
  }
}

TEST(CharSetGraphic, GreyDrawsWithoutColour) {
  TLcfCharSetGraphic chars;
  chars.SetLoader([](TKireloSheet& sheet, const std::string&) {
    sheet.FillRect(sheet.GetRect(), 1);
    sheet.SetPaletteEntry(1, 255, 0, 0);
    sheet.UpdateColors();
  });
  const int sheet = chars.Acquire("red");
  TKireloBoard board(32, 32);
  chars.Grey = true;
  chars.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, 0);
  // Grey of (31, 0, 0) is 9 (and 18 in green's six bits).
  EXPECT_EQ(board.Pixel(0, 0), (9 << 11) | (18 << 5) | 9);
  chars.Grey = false;
  chars.DrawCharacter(board, 12, 32, sheet, 0, 0, 0, 0);
  EXPECT_EQ(board.Pixel(0, 0), 31 << 11);
}

TEST(CharSetGraphic, AcquireMarksAndPurgeKeepsTwenty) {
  TLcfCharSetGraphic chars;
  int loads = 0;
  chars.SetLoader([&](TKireloSheet&, const std::string& name) {
    if (name == "missing") throw EQuorinError("no such image");
    ++loads;
  });
  for (int i = 0; i < 25; ++i) chars.Acquire("c" + std::to_string(i));
  EXPECT_EQ(chars.Acquire("c3"), 3);
  EXPECT_EQ(loads, 25);
  EXPECT_THROW(chars.Acquire("missing"), EQuorinError);
  EXPECT_EQ(chars.Count(), 25);

  // Ten sheets without the mark, at 0..4 and 10..14: the first five drop,
  // then the cache is at twenty and the walk stops.
  chars.ClearUsedMarks();
  for (int i = 0; i < 25; ++i)
    if (!(i < 5 || (i >= 10 && i < 15))) chars.Acquire("c" + std::to_string(i));
  chars.Purge();
  EXPECT_EQ(chars.Count(), 20);
  EXPECT_EQ(chars.Name(0), "c5");
  EXPECT_EQ(chars.IndexOf("c10"), 5);
  EXPECT_EQ(chars.IndexOf("c0"), -1);

  // With only the last entry unmarked nothing goes.
  TLcfCharSetGraphic few;
  few.SetLoader([](TKireloSheet&, const std::string&) {});
  for (int i = 0; i < 22; ++i) few.Acquire("c" + std::to_string(i));
  few.ClearUsedMarks();
  for (int i = 0; i < 21; ++i) few.Acquire("c" + std::to_string(i));
  few.Purge();
  EXPECT_EQ(few.Count(), 22);

  few.ClearAll();
  EXPECT_EQ(few.Count(), 0);
  EXPECT_EQ(few.IndexOf("c0"), -1);
}

}  // namespace
}  // namespace quorin
