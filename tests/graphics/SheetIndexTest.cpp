/*
 * Exercises the operations that work on a sheet's pixel indices: resizing, filling, drawing,
 * flipping and querying rectangles. Small sheets are compared whole, so a stray write outside the
 * clipped area shows up too. Drawing moves indices only and leaves the target's palette alone.
 */
#include <gtest/gtest.h>

#include "graphics/Sheet.h"
#include "tests/support/PieceSheet.h"

namespace quorin {
namespace {

// Row by row from the top: on a 4 wide sheet, pixel (x, y) is element 4 * y + x.
std::vector<uint8_t> Indices(const TKireloSheet& s) {
  return std::vector<uint8_t>(s.Pixels(), s.Pixels() + s.Width() * s.Height());
}

TEST(SheetIndices, SizeClearAndFree) {
  TKireloSheet sheet(3, 2);
  sheet.FillRect(sheet.GetRect(), 4);
  sheet.SetSize(3, 2);  // unchanged: keeps the pixels
  EXPECT_EQ(sheet.Pixel(2, 1), 4);
  sheet.SetPaletteEntry(4, 255, 255, 255);
  // Fills the table entry, so the 0 after Clear proves a reset.
  sheet.UpdateColors();
  sheet.Clear();
  EXPECT_EQ(Indices(sheet), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(sheet.Palette[4], TKireloPaletteEntry{});
  EXPECT_EQ(sheet.ColorTable()[4], 0);
  sheet.FillRect(sheet.GetRect(), 4);
  sheet.SetSize(2, 2);
  EXPECT_EQ(Indices(sheet), std::vector<uint8_t>(4, 0));
  sheet.FreeImage();
  EXPECT_EQ(sheet.GetRect(), (TRect{0, 0, 0, 0}));
}

TEST(SheetIndices, FillRectClipsAndDrawCopiesIndices) {
  TKireloSheet sheet(4, 3);
  // Right and bottom are exclusive; clipping leaves columns 0 and 1 of rows 1 and 2.
  sheet.FillRect({-2, 1, 2, 9}, 7);
  EXPECT_EQ(Indices(sheet), (std::vector<uint8_t>{0, 0, 0, 0, 7, 7, 0, 0, 7, 7, 0, 0}));

  TKireloSheet stamp(2, 2);
  stamp.SetPixel(0, 0, 3);
  stamp.SetPixel(1, 1, 5);
  stamp.SetPaletteEntry(3, 1, 2, 3);
  sheet.Draw(1, 0, stamp, stamp.GetRect());  // opaque: zeros are copied too
  EXPECT_EQ(Indices(sheet), (std::vector<uint8_t>{0, 3, 0, 0, 7, 0, 5, 0, 7, 7, 0, 0}));
  EXPECT_EQ(sheet.Palette[3], TKireloPaletteEntry{});  // palettes untouched
  stamp.Transparent = true;
  sheet.Draw(-1, 1, stamp, stamp.GetRect());  // clipped on the left; zeros skipped
  EXPECT_EQ(Indices(sheet), (std::vector<uint8_t>{0, 3, 0, 0, 7, 0, 5, 0, 5, 7, 0, 0}));
  // The source is cut to the stamp and the target to its last pixel, so only index 3 lands.
  sheet.Draw(3, 2, stamp, {0, 0, 9, 9});
  EXPECT_EQ(sheet.Pixel(3, 2), 3);
}

TEST(SheetIndices, DrawOntoItselfUsesTheOldPixels) {
  TKireloSheet sheet(4, 1);
  for (int x = 0; x < 4; ++x) sheet.SetPixel(x, 0, static_cast<uint8_t>(x + 1));
  // Copying in place from left to right would smear the first pixel into 1 1 1 1.
  sheet.Draw(1, 0, sheet, {0, 0, 3, 1});
  EXPECT_EQ(Indices(sheet), (std::vector<uint8_t>{1, 1, 2, 3}));
}

TEST(SheetIndices, FlipAndRectQueries) {
  TKireloSheet sheet = test::MakePieceSheet();  // 1 2 3 4 / 5 6 7 8
  sheet.FlipHorizontal();
  EXPECT_EQ(sheet.Pixel(0, 0), 4);
  EXPECT_EQ(sheet.Pixel(31, 15), 5);
  EXPECT_TRUE(sheet.SameRect({0, 0, 4, 4}, {4, 4, 8, 8}));
  // Column 8 already belongs to the next piece.
  EXPECT_FALSE(sheet.SameRect({0, 0, 8, 8}, {1, 0, 9, 8}));
  EXPECT_FALSE(sheet.SameRect({0, 0, 8, 8}, {0, 0, 8, 7}));
  sheet.FillRect({8, 0, 16, 8}, 0);
  EXPECT_TRUE(sheet.IsRectEmpty({8, 0, 16, 8}));
  EXPECT_FALSE(sheet.IsRectEmpty({7, 0, 16, 8}));
  // A rectangle without width counts as empty.
  EXPECT_TRUE(sheet.IsRectEmpty({5, 5, 5, 9}));
  EXPECT_TRUE(sheet.IsRectFull({0, 0, 8, 16}));
  // Column 8 was just filled with 0.
  EXPECT_FALSE(sheet.IsRectFull({0, 0, 9, 1}));
}

}  // namespace
}  // namespace quorin
