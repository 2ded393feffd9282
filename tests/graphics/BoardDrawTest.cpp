/*
 * Draws small sheets of palette indices onto RGB565 boards and compares the resulting pixels with
 * values worked out by hand. The usual sheet is a 32 x 16 grid of 8 x 8 pieces holding indices 1
 * to 8, so a wrong offset, clip or scale shows up as the wrong piece number. Opacity, Transparent
 * and brightness stay on the sheet between draws, so tests that reuse a sheet set them again
 * before the draw that depends on them. Boards reused for a second picture are cleared or refilled
 * first. The wide-blit tests also flip the SetVectorBlits switch, which outlives a single draw,
 * and turn it back on at the end.
 */
#include <gtest/gtest.h>

#include "graphics/BlitPath.h"
#include "graphics/Board.h"
#include "graphics/Sheet.h"
#include "tests/support/PieceSheet.h"

namespace quorin {
namespace {

using test::ExpectBoard;
using test::Grey;
using test::MakePieceSheet;
using FilledList = std::vector<test::TFilled>;

// X, Y is the board position of Source's top-left corner, even when that corner lies outside the
// sheet. Rectangles are left, top, right, bottom, with right and bottom exclusive. Expected pairs
// a board rectangle with the index that fills it.
struct TDrawCase {
  const char* Name;
  int X, Y;
  TRect Source;
  FilledList Expected;
};

TEST(BoardDraw, ClipsAgainstSheetAndBoard) {
  // Clipping one side must move the other by the same amount. With the draw at (2, 1) and a source
  // from (-4, -2), sheet pixel (0, 0) lands on board (6, 3), not on (2, 1). With the draw at (-5,
  // -3), piece 1 covers columns -5 to 3 and keeps just 0 to 3.
  const TDrawCase cases[] = {
      {"inside",
       4,
       2,
       {6, 4, 18, 12},
       {{{4, 2, 6, 6}, 1},
        {{6, 2, 14, 6}, 2},
        {{14, 2, 16, 6}, 3},
        {{4, 6, 6, 10}, 5},
        {{6, 6, 14, 10}, 6},
        {{14, 6, 16, 10}, 7}}},
      {"source starts before the sheet",
       2,
       1,
       {-4, -2, 10, 6},
       {{{6, 3, 14, 9}, 1}, {{14, 3, 16, 9}, 2}}},
      {"destination starts before the board",
       -5,
       -3,
       {0, 0, 32, 16},
       {{{0, 0, 3, 5}, 1},
        {{3, 0, 11, 5}, 2},
        {{11, 0, 16, 5}, 3},
        {{0, 5, 3, 12}, 5},
        {{3, 5, 11, 12}, 6},
        {{11, 5, 16, 12}, 7}}},
      {"source runs past the sheet", 0, 0, {28, 12, 40, 20}, {{{0, 0, 4, 4}, 8}}},
      {"source wholly outside", 0, 0, {32, 0, 40, 8}, {}},
      {"destination wholly outside", 16, 0, {0, 0, 8, 8}, {}},
      {"empty source", 0, 0, {8, 8, 8, 16}, {}},
  };
  for (const TDrawCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKireloBoard board(16, 12);
    TKireloSheet sheet = MakePieceSheet();
    board.Draw(c.X, c.Y, sheet, c.Source);
    ExpectBoard(board, c.Expected);
  }
}

// Unlike the plain draw, both rectangles have a size here, and the scale is the ratio between the
// two before any clipping.
struct TStretchCase {
  const char* Name;
  TRect Dest;
  TRect Source;
  FilledList Expected;
};

TEST(BoardDraw, StretchDrawMapsAndClips) {
  // The mapping uses the uncut rectangles. For the destination starting at -8, board column 0 is
  // column 8 of 16, which reads source column 4 + 8 * 8 / 16 = 8, the first of piece 2. Clipping
  // first and scaling afterwards would change the ratio and show the wrong columns.
  const TStretchCase cases[] = {
      {"same size is a plain draw", {2, 2, 10, 10}, {8, 0, 16, 8}, {{{2, 2, 10, 10}, 2}}},
      {"twice the size", {0, 0, 16, 8}, {4, 4, 12, 8}, {{{0, 0, 8, 8}, 1}, {{8, 0, 16, 8}, 2}}},
      {"a quarter of the size",
       {0, 0, 8, 4},
       {0, 0, 32, 16},
       {{{0, 0, 2, 2}, 1},
        {{2, 0, 4, 2}, 2},
        {{4, 0, 6, 2}, 3},
        {{6, 0, 8, 2}, 4},
        {{0, 2, 2, 4}, 5},
        {{2, 2, 4, 4}, 6},
        {{4, 2, 6, 4}, 7},
        {{6, 2, 8, 4}, 8}}},
      {"destination starts before the board", {-8, 0, 8, 8}, {4, 0, 12, 4}, {{{0, 0, 8, 8}, 2}}},
      // Columns 0 and 1 map to source column -1, which is not drawn.
      {"source starts before the sheet", {0, 0, 4, 2}, {-1, 0, 2, 1}, {{{2, 0, 4, 2}, 1}}},
      {"source runs past the sheet", {0, 0, 8, 2}, {28, 0, 36, 1}, {{{0, 0, 4, 2}, 4}}},
      {"source cut to nothing at the sheet's edge", {0, 0, 8, 8}, {32, 0, 36, 4}, {}},
      {"inverted destination", {8, 8, 0, 0}, {0, 0, 4, 4}, {}},
  };
  for (const TStretchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TKireloBoard board(16, 12);
    TKireloSheet sheet = MakePieceSheet();
    board.StretchDraw(c.Dest, sheet, c.Source);
    ExpectBoard(board, c.Expected);
  }
}

TEST(BoardDraw, TransparentSkipsIndexZeroAlsoWhenBlending) {
  TKireloSheet sheet = MakePieceSheet();
  sheet.FillRect({0, 0, 4, 8}, 0);  // left half of piece 1 becomes index 0
  for (int opacity : {255, 128}) {
    SCOPED_TRACE(opacity);
    TKireloBoard board(8, 8);
    board.FillRect(board.GetRect(), 0, 0, 248);  // blue 31
    sheet.Opacity = opacity;
    sheet.Transparent = false;
    board.Draw(0, 0, sheet, {0, 0, 8, 8});
    EXPECT_EQ(board.Pixel(0, 0), opacity == 255 ? Grey(0) : 15);  // 129*0 + 128*31 >> 8
    // The draw above has overwritten the blue, so the board is filled again; otherwise the skipped
    // pixels would show that earlier result, and blending would start from it.
    board.FillRect(board.GetRect(), 0, 0, 248);
    sheet.Transparent = true;
    board.Draw(0, 0, sheet, {0, 0, 8, 8});
    EXPECT_EQ(board.Pixel(3, 5), 31);  // untouched blue
    // Column 4 is the first one still holding index 1, so it is drawn right beside the skipped
    // column 3.
    EXPECT_EQ(board.Pixel(4, 5),
              opacity == 255 ? Grey(1) : 0x0010);  // blue (129 + 128*31) >> 8 = 16
  }
}

// The source weighs opacity + 1 and the board 256 - opacity; the weighted sum is shifted right by
// 8 for each channel. The weights add up to 257, not 256.
TEST(BoardDraw, OpacityWeights) {
  struct TCase {
    int Opacity;
    uint16_t Source, Dest, Expected;
  };
  const TCase cases[] = {
      {255, 0xFFFF, 0x0000, 0xFFFF},
      {254, 0xFFFF, 0x0000, 0xF7DE},  // 255*31>>8 = 30, 255*63>>8 = 62
      {128, 0xF800, 0x001F, 0x780F},  // red 129*31>>8 = 15, blue 128*31>>8 = 15
      {0, 0xFFFF, 0x5285, 0x5285},    // weight 1 of 257 cannot move 10, 20, 5
      {-40, 0xFFFF, 0x5285, 0x5285},  // below 0 is 0
      {300, 0x1234, 0xFFFF, 0x1234},  // above 255 is opaque
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Opacity);
    // The one pixel is never set and shows palette entry 0. This relies on a new sheet having
    // Transparent off, since a keyed draw would skip index 0 and leave c.Dest in place.
    TKireloSheet sheet(1, 1);
    // Widens the 565 channels to the 8-bit values the palette takes; packing drops the same low
    // bits again. For 0x1234, channels 2, 17 and 20 become 16, 68 and 160 and pack back to 0x1234.
    sheet.SetPaletteEntry(0, static_cast<uint8_t>((c.Source >> 11) << 3),
                          static_cast<uint8_t>(((c.Source >> 5) & 63) << 2),
                          static_cast<uint8_t>((c.Source & 31) << 3));
    sheet.UpdateColors();
    sheet.Opacity = c.Opacity;
    TKireloBoard board(1, 1);
    board.ScanLine(0)[0] = c.Dest;
    board.Draw(0, 0, sheet, sheet.GetRect());
    EXPECT_EQ(board.Pixel(0, 0), c.Expected);
  }
}

TEST(BoardDraw, BrightnessIsHandedToTheSheet) {
  TKireloSheet sheet = MakePieceSheet();
  TKireloBoard board(8, 8);
  board.SetBrightness(0);
  board.Draw(0, 0, sheet, {24, 0, 32, 8});
  EXPECT_EQ(board.Pixel(0, 0), 0);
  // Above 100 the colour moves towards white instead of being multiplied: doubling index 4 would
  // give 8 per channel, while 200 gives full white.
  board.SetBrightness(200);
  board.Draw(0, 0, sheet, {24, 0, 32, 8});
  EXPECT_EQ(board.Pixel(0, 0), 0xFFFF);
  board.SetBrightness(50);
  board.Draw(0, 0, sheet, {24, 0, 32, 8});  // index 4: 4 * 50 / 100 = 2 per channel
  EXPECT_EQ(board.Pixel(0, 0), Grey(2));
  // The value stays on the sheet after the draw, so the next draw has to hand over its own, as
  // StretchDraw does with 100 below.
  EXPECT_EQ(sheet.Brightness(), 50);
  board.SetBrightness(100);
  board.StretchDraw({0, 0, 4, 4}, sheet, {24, 0, 32, 8});
  // The original grey returns after brightness 0 and 200, so scaling has to start from the
  // unscaled palette; colours already turned black or white could not be recovered.
  EXPECT_EQ(board.Pixel(0, 0), Grey(4));
}

TEST(BoardDraw, FillRectAppliesBrightnessAndClips) {
  TKireloBoard board(4, 4);
  // Cut to columns and rows 0 and 1, so (1, 1) is the last pixel filled and (2, 2) stays
  // untouched.
  board.FillRect({-2, -2, 2, 2}, 255, 128, 8);
  EXPECT_EQ(board.Pixel(1, 1), PackRgb565(31, 32, 1));
  EXPECT_EQ(board.Pixel(2, 2), 0);
  board.SetBrightness(50);
  board.FillRect({2, 2, 9, 9}, 255, 128, 8);  // 127, 64, 4
  EXPECT_EQ(board.Pixel(3, 3), PackRgb565(15, 16, 0));
  board.SetBrightness(150);
  // At 150 each channel goes half of its remaining way to 255: 100 + 155 * 50 / 100 = 177, which
  // packs to green 177 >> 2 = 44.
  board.FillRect({0, 2, 1, 3}, 0, 100, 255);  // 127, 177, 255
  EXPECT_EQ(board.Pixel(0, 2), PackRgb565(15, 44, 31));
}

TEST(BoardDraw, CopyBoardClipsAndHandlesOverlap) {
  TKireloBoard source(4, 4);
  // Numbers the pixels 1 to 16, so a value names its source position and 0 means nothing was
  // copied.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) source.ScanLine(y)[x] = static_cast<uint16_t>(y * 4 + x + 1);
  TKireloBoard board(4, 4);
  // The row above the board is dropped, so board (2, 0) takes source (0, 1), which is 5, and board
  // (3, 2) takes source (1, 3), which is 14.
  board.CopyBoard(2, -1, {0, 0, 4, 4}, source);
  EXPECT_EQ(board.Pixel(2, 0), 5);
  EXPECT_EQ(board.Pixel(3, 2), 14);
  EXPECT_EQ(board.Pixel(1, 0), 0);
  // Source and target are the same board. Copying rows from the top down would read rows already
  // overwritten and repeat row 0, leaving 4 at (3, 3) instead of row 2's 12.
  source.CopyBoard(0, 1, {0, 0, 4, 3}, source);  // shift down by one row
  EXPECT_EQ(source.Pixel(0, 1), 1);
  EXPECT_EQ(source.Pixel(3, 3), 12);
}

TEST(BoardZoom, ZoomOneDrawsAtPivotOffsetAndZoomTwoDoubles) {
  TKireloSheet sheet = MakePieceSheet();
  TKireloBoard board(32, 32);
  // The pivot, given after the source rectangle, lands on the board point, and the zoom scales
  // around it. The left edge is 16 - 16 * 1.0 = 0 and the top 16 - 8 * 1.0 = 8. In the zoom 2 call
  // below, 16 - 8 * 2 and 16 - 4 * 2 give the same corner.
  board.ZoomDraw(16, 16, sheet, {0, 0, 32, 16}, 16, 8, 1.0);
  ExpectBoard(board, {{{0, 8, 8, 16}, 1},
                      {{8, 8, 16, 16}, 2},
                      {{16, 8, 24, 16}, 3},
                      {{24, 8, 32, 16}, 4},
                      {{0, 16, 8, 24}, 5},
                      {{8, 16, 16, 24}, 6},
                      {{16, 16, 24, 24}, 7},
                      {{24, 16, 32, 24}, 8}});
  board.Clear();
  board.ZoomDraw(16, 16, sheet, {0, 0, 16, 8}, 8, 4, 2.0);
  ExpectBoard(board, {{{0, 8, 16, 24}, 1}, {{16, 8, 32, 24}, 2}});
  // The next picture covers far less of the board, so pieces from the last one would remain around
  // it.
  board.Clear();
  // Corners 5.5 and 14.5 round to the even neighbours 6 and 14.
  board.ZoomDraw(10, 10, sheet, {0, 0, 6, 6}, 3, 3, 1.5);
  ExpectBoard(board, {{{6, 6, 14, 14}, 1}});
}

// Angles count 256 to a full turn, clockwise when positive, so 64 is a quarter. The pivot comes
// before the angle and the zoom comes last.
TEST(BoardRotate, QuarterTurnsAndNoTurn) {
  TKireloSheet sheet = MakePieceSheet();  // source 16 x 16: 1 2 / 5 6
  TKireloBoard board(32, 32);
  board.RotateDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 0, 1.0);
  ExpectBoard(
      board,
      {{{8, 8, 16, 16}, 1}, {{16, 8, 24, 16}, 2}, {{8, 16, 16, 24}, 5}, {{16, 16, 24, 24}, 6}});

  // A quarter turn clockwise: 5 1 / 6 2. The cosine of a quarter turn is
  // 6.1e-17, not 0, so the top edge truncates to row 7 and the corner
  // mapping leaves row 7 and column 8 empty.
  board.Clear();
  // The pivot is the source's bottom-left corner, which a clockwise quarter turn makes the
  // top-left one, so the picture extends right and down from (8, 8). The turn back below uses the
  // top-right corner for the same reason.
  board.RotateDraw(8, 8, sheet, {0, 0, 16, 16}, 0, 16, 64, 1.0);
  ExpectBoard(
      board,
      {{{9, 8, 17, 16}, 5}, {{17, 8, 24, 16}, 1}, {{9, 16, 17, 23}, 6}, {{17, 16, 24, 23}, 2}});

  // A quarter turn back: 2 6 / 1 5; -64 is the same angle as 192.
  const FilledList back = {
      {{8, 9, 16, 17}, 2}, {{16, 9, 24, 17}, 6}, {{8, 17, 16, 24}, 1}, {{16, 17, 24, 24}, 5}};
  for (int angle : {-64, 192}) {
    SCOPED_TRACE(angle);
    board.Clear();
    board.RotateDraw(8, 8, sheet, {0, 0, 16, 16}, 16, 0, angle, 1.0);
    ExpectBoard(board, back);
  }

  board.Clear();
  // At zoom 0 the picture has no extent, and the call must leave the board empty.
  board.RotateDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 10, 0.0);
  ExpectBoard(board, {});
}

TEST(BoardRotate, ReadsOnlyInsideTheSheet) {
  // The pivot counts from the source rectangle's corner, not from the sheet's. Pivot (0, 0) puts
  // source corner (-8, -8) on board (0, 0), so the sheet itself begins at (8, 8).
  TKireloSheet sheet = MakePieceSheet(1, 1);  // 8 x 8, index 1
  TKireloBoard board(32, 32);
  // The source rectangle reaches far beyond the sheet; only the sheet shows.
  board.RotateDraw(0, 0, sheet, {-8, -8, 24, 24}, 0, 0, 0, 1.0);
  ExpectBoard(board, {{{8, 8, 16, 16}, 1}});
}

TEST(BoardWave, AmplitudeZeroIsAZoomAndPeriodZeroDrawsNothing) {
  TKireloSheet sheet = MakePieceSheet();
  TKireloBoard board(32, 32);
  // After the pivot come amplitude, period, phase and zoom. With amplitude 0 no row shifts,
  // whatever the period.
  board.WaveDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 0, 32, 0, 1.0);
  ExpectBoard(
      board,
      {{{8, 8, 16, 16}, 1}, {{16, 8, 24, 16}, 2}, {{8, 16, 16, 24}, 5}, {{16, 16, 24, 24}, 6}});
  board.Clear();
  // The angle advances 256 / period per row, which is 8 for period 32. Period 0 has no such step,
  // so nothing may be drawn even though the amplitude is 2.
  board.WaveDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 2, 0, 0, 1.0);
  ExpectBoard(board, {});
}

TEST(BoardWave, RowsShiftBySine) {
  TKireloSheet sheet = MakePieceSheet();
  TKireloBoard board(32, 32);
  // Row q takes angle 64 + 8q: row 0 sin 1 (shift 2), row 8 sin(pi) ~ 0
  // (shift 0), row 12 sin(5/4 pi) = -0.707 (shift trunc(-1.41) = -1).
  board.WaveDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 2, 32, 64, 1.0);
  // Takes the row first, the reverse of Pixel's order.
  auto row = [&](int y, int x) { return board.Pixel(x, y); };
  EXPECT_EQ(row(8, 9), 0);
  EXPECT_EQ(row(8, 10), Grey(1));
  EXPECT_EQ(row(8, 17), Grey(1));
  EXPECT_EQ(row(8, 18), Grey(2));
  EXPECT_EQ(row(8, 25), Grey(2));
  EXPECT_EQ(row(16, 7), 0);
  EXPECT_EQ(row(16, 8), Grey(5));
  EXPECT_EQ(row(16, 23), Grey(6));
  EXPECT_EQ(row(16, 24), 0);
  EXPECT_EQ(row(20, 7), Grey(5));
  EXPECT_EQ(row(20, 15), Grey(6));
  // Tells truncation from rounding down: a shift of -2 would end the row at column 21 and leave
  // this pixel empty.
  EXPECT_EQ(row(20, 22), Grey(6));
  EXPECT_EQ(row(20, 23), 0);
  // A negative phase wraps: phase -192 is phase 64.
  TKireloBoard again(32, 32);
  again.WaveDraw(16, 16, sheet, {0, 0, 16, 16}, 8, 8, 2, 32, -192, 1.0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(again.Pixel(x, y), board.Pixel(x, y)) << x << "," << y;
}

TEST(BoardWave, ClipsAtTheBoardEdges) {
  TKireloSheet sheet = MakePieceSheet();
  TKireloBoard board(8, 8);
  // Shifted 2 to the right, rows above the board cut off.
  board.WaveDraw(4, 0, sheet, {0, 0, 16, 16}, 8, 8, 2, 32, 64, 1.0);
  // Board row 0 is row q = 8 (shift 0) and starts at source column 4; board
  // row 7 is q = 15 (angle 184, shift -1).
  EXPECT_EQ(board.Pixel(0, 0), Grey(5));
  // The source corner lies at (-4, -8), so column 7 reads source column 11, in piece 6. On row 7
  // the shift of -1 makes that 12, still piece 6.
  EXPECT_EQ(board.Pixel(7, 0), Grey(6));
  EXPECT_EQ(board.Pixel(0, 7), Grey(5));
  EXPECT_EQ(board.Pixel(7, 7), Grey(6));
}

// Wide blits take the eight-pixels-at-a-time path where the processor has
// one; results must be those of the single-pixel rules.
TEST(BoardDraw, WideBlitsFollowTheSameRules) {
  // A width of 67 is eight groups of eight with three pixels left over, while the 40 used below
  // divides evenly.
  TKireloSheet sheet(67, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 67; ++x) sheet.SetPixel(x, y, static_cast<uint8_t>((x + y) % 3));
  sheet.SetPaletteEntry(1, 255, 255, 255);  // index 1 white, 2 red, 0 black
  sheet.SetPaletteEntry(2, 255, 0, 0);
  sheet.UpdateColors();
  struct TCase {
    bool Transparent;
    int Opacity;
    uint16_t Index0, Index1, Index2;  // expected over a blue board
  };
  const TCase cases[] = {
      {false, 255, 0x0000, 0xFFFF, 0xF800},
      {true, 255, 0x001F, 0xFFFF, 0xF800},
      // 254: white 30, 62, (255*31 + 2*31) >> 8 = 31; red 30, 0, 2*31 >> 8 = 0.
      {false, 254, 0x0000, 0xF7DF, 0xF000},
      {true, 254, 0x001F, 0xF7DF, 0xF000},
      // 100: a 101, k 156. black over blue: 156*31 >> 8 = 18; white: 12, 24, 31; red 12, 0, 18.
      {false, 100, 0x0012, PackRgb565(12, 24, 31), PackRgb565(12, 0, 18)},
      {true, 100, 0x001F, PackRgb565(12, 24, 31), PackRgb565(12, 0, 18)},
  };
  // Widths of 67 and 40 take different wide paths on processors with them;
  // the plain row loops must agree.
  for (bool vector : {true, false})
    for (int width : {67, 40})
      for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << vector << " " << width << " " << c.Transparent << " " << c.Opacity);
        SetVectorBlits(vector);
        sheet.Transparent = c.Transparent;
        sheet.Opacity = c.Opacity;
        TKireloBoard board(80, 48);
        board.FillRect(board.GetRect(), 0, 0, 255);
        board.Draw(3, 2, sheet, {0, 0, width, 40});
        int failures = 0;
        for (int y = 0; y < 48; ++y)
          for (int x = 0; x < 80; ++x) {
            uint16_t expected = 0x001F;
            // Pixels outside the drawn rectangle must still be blue, which catches a wide write
            // that runs past the end of a row.
            if (x >= 3 && x < 3 + width && y >= 2 && y < 42) {
              // Takes the draw offset (3, 2) off again and repeats the sheet's pattern: board (3,
              // 3) is sheet (0, 1), index 1.
              const int index = (x - 3 + y - 2) % 3;
              expected = index == 0 ? c.Index0 : index == 1 ? c.Index1 : c.Index2;
            }
            // The count rises on mismatches alone, so a broken path reports three pixels per case,
            // not thousands.
            if (board.Pixel(x, y) != expected && failures++ < 3)
              ADD_FAILURE() << x << "," << y << ": " << board.Pixel(x, y) << " != " << expected;
          }
      }
  // The loops end with the switch off; without this, later tests in the same process would run on
  // the plain row loops.
  SetVectorBlits(true);
}

// Every index 0..255 in wide rows: an opaque draw shows each index's
// colour-table entry, a keyed one leaves the board where the index is 0.
TEST(BoardDraw, WideBlitsLookUpEveryIndex) {
  // The casts wrap: in row 0, columns 256 to 260 hold 0 to 4 again, and row 1 runs downwards.
  // Index 0 therefore occurs at columns 0, 255 and 256, in different places within a group of
  // eight.
  TKireloSheet sheet(256 + 5, 2);
  for (int x = 0; x < sheet.Width(); ++x) {
    sheet.SetPixel(x, 0, static_cast<uint8_t>(x));
    sheet.SetPixel(x, 1, static_cast<uint8_t>(255 - x));
  }
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 37));
  sheet.UpdateColors();
  for (bool vector : {true, false})
    for (bool keyed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << vector << " " << keyed);
      SetVectorBlits(vector);
      sheet.Transparent = keyed;
      TKireloBoard board(300, 2);
      // No palette entry packs to this colour: red 1 needs an index from 8 to 15, green 1 one from
      // 248 to 251. A pixel wrongly left undrawn cannot pass for a drawn one.
      board.FillRect(board.GetRect(), 8, 4, 8);  // 0x0821
      board.Draw(1, 0, sheet, sheet.GetRect());
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < sheet.Width(); ++x) {
          const uint8_t index = sheet.Pixel(x, y);
          const uint16_t expected = keyed && index == 0 ? 0x0821 : sheet.ColorTable()[index];
          ASSERT_EQ(board.Pixel(x + 1, y), expected) << x << "," << y;
        }
      // The draw covers columns 1 to 261; this pixel and the next one checked are the neighbours
      // just outside it.
      EXPECT_EQ(board.Pixel(0, 0), 0x0821);
      EXPECT_EQ(board.Pixel(262, 1), 0x0821);
    }
  SetVectorBlits(true);
  // The loops compare the board with the table itself, so one entry is checked against a value
  // worked out separately.
  EXPECT_EQ(sheet.ColorTable()[200], PackRgb565(25, 13, 29));  // (200, 55, 200*37 & 255 = 232)
}

TEST(BoardDraw, DrawToStretchesTheWholeBoard) {
  TKireloBoard small(2, 2);
  small.ScanLine(0)[0] = 1, small.ScanLine(0)[1] = 2;
  small.ScanLine(1)[0] = 3, small.ScanLine(1)[1] = 4;
  TKireloBoard big(5, 5);
  // Each small pixel becomes 2 x 2. The column cut off on the left is the first of the two showing
  // 1 and 3, so those appear once per row, while 2 and 4 appear twice and column 3 stays empty.
  small.DrawTo(big, {-1, 1, 3, 5});  // 4 x 4, one column off the left edge
  const uint16_t expected[5][5] = {
      {0, 0, 0, 0, 0}, {1, 2, 2, 0, 0}, {1, 2, 2, 0, 0}, {3, 4, 4, 0, 0}, {3, 4, 4, 0, 0}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(big.Pixel(x, y), expected[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace quorin
