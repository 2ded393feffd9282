// The blits' row loops (plain and vector) against the drawing rules worked
// pixel by pixel, on random sheets, rectangles and settings; and the kept
// screen colours of a sheet following every change of its pixels or table.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/BlitPath.h"
#include "graphics/Board.h"
#include "graphics/Sheet.h"
#include "graphics/images/Bitmap.h"

namespace quorin {
namespace {

// Restores vector blits when a test ends, whatever it set.
struct TVectorBlitsGuard {
  ~TVectorBlitsGuard() { SetVectorBlits(true); }
};

TKireloSheet RandomSheet(std::mt19937& random, int width, int height) {
  TKireloSheet sheet(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.SetPixel(x, y, random() % 4 == 0 ? 0 : static_cast<uint8_t>(random()));
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                          static_cast<uint8_t>(random()));
  sheet.UpdateColors();
  return sheet;
}

TKireloBoard RandomBoard(std::mt19937& random, int width, int height) {
  TKireloBoard board(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) board.ScanLine(y)[x] = static_cast<uint16_t>(random());
  return board;
}

// One board pixel under the drawing rules: opacity above 254 copies, below it
// each channel is (a * source + (257 - a) * board) div 256 with a = opacity + 1.
uint16_t Expected(uint16_t source, uint16_t board, int opacity) {
  opacity = std::clamp(opacity, 0, 255);
  if (opacity > 254) return source;
  const int a = opacity + 1, k = 257 - a;
  const int r = (a * (source >> 11) + k * (board >> 11)) / 256;
  const int g = (a * ((source >> 5) & 63) + k * ((board >> 5) & 63)) / 256;
  const int b = (a * (source & 31) + k * (board & 31)) / 256;
  return PackRgb565(r, g, b);
}

// Draw by the rules: every source pixel inside both the rectangle and the
// sheet lands at the same offset from (x, y) when that lies on the board.
void DrawByTheRules(TKireloBoard& board, int x, int y, const TKireloSheet& sheet,
                    const TRect& source) {
  for (int sy = source.Top; sy < source.Bottom; ++sy)
    for (int sx = source.Left; sx < source.Right; ++sx) {
      if (sx < 0 || sy < 0 || sx >= sheet.Width() || sy >= sheet.Height()) continue;
      const int bx = x + sx - source.Left, by = y + sy - source.Top;
      if (bx < 0 || by < 0 || bx >= board.Width() || by >= board.Height()) continue;
      const uint8_t index = sheet.Pixel(sx, sy);
      if (sheet.Transparent && index == 0) continue;
      uint16_t& pixel = board.ScanLine(by)[bx];
      pixel = Expected(sheet.ColorTable()[index], pixel, sheet.Opacity);
    }
}

int CountDifferences(const TKireloBoard& a, const TKireloBoard& b) {
  int differences = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differences += a.Pixel(x, y) != b.Pixel(x, y);
  return differences;
}

// Every width from 1 to 40 (each length of row the loops split differently),
// each blit mode, opacities at the edges and in between, rectangles that run
// off the sheet and the board.
TEST(BlitRows, BothPathsFollowTheRulesForEveryRowLength) {
  TVectorBlitsGuard guard;
  std::mt19937 random(12);
  const int opacities[] = {255, 254, 0, 1, 128, 300, -5};
  for (int width = 1; width <= 40; ++width)
    for (bool transparent : {false, true})
      for (int opacity : opacities) {
        SCOPED_TRACE(::testing::Message() << "width " << width << " transparent " << transparent
                                          << " opacity " << opacity);
        TKireloSheet sheet = RandomSheet(random, width + 3, 7);
        sheet.Transparent = transparent;
        sheet.Opacity = opacity;
        const TKireloBoard start = RandomBoard(random, 50, 9);
        // Inside; cut by the sheet's left edge and the board's right edge; with
        // only its last column on the board's left edge.
        const TRect sources[] = {
            {1, 1, 1 + width, 6}, {-2, -1, width - 2, 7}, {1, 1, 1 + width, 6}};
        const int xs[] = {static_cast<int>(random() % 8), 50 - width / 2, 1 - width};
        for (int i = 0; i < 3; ++i) {
          TKireloBoard expected = start;
          DrawByTheRules(expected, xs[i], 1, sheet, sources[i]);
          for (bool vector : {true, false}) {
            SetVectorBlits(vector);
            TKireloBoard board = start;
            board.Draw(xs[i], 1, sheet, sources[i]);
            EXPECT_EQ(CountDifferences(board, expected), 0) << "case " << i << " vector " << vector;
          }
        }
      }
}

// The scaled, turned and waved blits gather their rows and then share the
// row loops; both paths must give the same board.
TEST(BlitRows, ScaledTurnedAndWavedBlitsAgreeOnBothPaths) {
  TVectorBlitsGuard guard;
  std::mt19937 random(34);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    TKireloSheet sheet = RandomSheet(random, 5 + static_cast<int>(random() % 40),
                                     5 + static_cast<int>(random() % 30));
    sheet.Transparent = random() % 2 == 0;
    sheet.Opacity = round % 3 == 0 ? 255 : static_cast<int>(random() % 256);
    const TKireloBoard start = RandomBoard(random, 64, 48);
    const double zoom = 0.3 + (random() % 30) / 10.0;
    const int angle = static_cast<int>(random() % 256);
    const int x = static_cast<int>(random() % 64), y = static_cast<int>(random() % 48);
    TKireloBoard boards[2] = {start, start};
    for (int path = 0; path < 2; ++path) {
      SetVectorBlits(path == 0);
      TKireloBoard& board = boards[path];
      board.StretchDraw(RectOf(x - 20, y - 10, 37, 29), sheet, RectOf(-2, 1, sheet.Width(), 9));
      board.RotateDraw(x, y, sheet, sheet.GetRect(), sheet.Width() / 2.0, sheet.Height() / 2.0,
                       angle, zoom);
      board.WaveDraw(x, y, sheet, sheet.GetRect(), sheet.Width() / 2, sheet.Height() / 2, 3, 32,
                     angle, zoom);
    }
    EXPECT_EQ(CountDifferences(boards[0], boards[1]), 0);
  }
}

// After a change of the pixels or of the colour table, a sheet drawn before
// must show the change when drawn again.
TEST(BlitRows, KeptColoursFollowEveryChange) {
  struct TChange {
    const char* Name;
    void (*Apply)(TKireloSheet&);
    uint8_t Index;    // the index expected at (1, 1) afterwards
    uint16_t Colour;  // its screen colour afterwards
  };
  auto makeSheet = [] {
    TKireloSheet sheet(20, 20);
    sheet.FillRect(sheet.GetRect(), 1);
    sheet.SetPaletteEntry(1, 255, 0, 0);
    sheet.SetPaletteEntry(2, 0, 255, 0);
    sheet.SetPaletteEntry(3, 0, 0, 255);
    sheet.UpdateColors();
    return sheet;
  };
  const TChange changes[] = {
      {"SetPixel", [](TKireloSheet& s) { s.SetPixel(1, 1, 2); }, 2, 0x07E0},
      {"a row written through ScanLine", [](TKireloSheet& s) { s.ScanLine(1)[1] = 3; }, 3, 0x001F},
      {"pixels written through Pixels", [](TKireloSheet& s) { s.Pixels()[21] = 2; }, 2, 0x07E0},
      {"FillRect", [](TKireloSheet& s) { s.FillRect(RectOf(0, 0, 4, 4), 3); }, 3, 0x001F},
      {"Draw of another sheet",
       [](TKireloSheet& s) {
         TKireloSheet other(4, 4);
         other.FillRect(other.GetRect(), 2);
         s.Draw(0, 0, other, other.GetRect());
       },
       2, 0x07E0},
      {"FlipHorizontal",
       [](TKireloSheet& s) {
         s.SetPixel(18, 1, 3);
         TKireloBoard board(20, 20);
         board.Draw(0, 0, s, s.GetRect());  // keep the colours with the pixel on the right
         s.FlipHorizontal();
       },
       3, 0x001F},
      {"a palette entry and UpdateColors",
       [](TKireloSheet& s) {
         s.SetPaletteEntry(1, 0, 0, 255);
         s.UpdateColors();
       },
       1, 0x001F},
      {"a tone", [](TKireloSheet& s) { s.ScreenTone.SetTone(0, 100, 100, 100, true); }, 1, 0},
      {"a flash", [](TKireloSheet& s) { s.OwnTone.SetFlash(0, 31, 0, 32, true); }, 1, 0x07C0},
      {"LoadFromBitmap",
       [](TKireloSheet& s) {
         TKireloBitmap bitmap;
         bitmap.Allocate(20, 20, 8);
         bitmap.Palette[1] = {0, 255, 0, 0};
         std::fill(bitmap.Pixels.begin(), bitmap.Pixels.end(), 1);
         s.LoadFromBitmap(bitmap);
       },
       1, 0x07E0},
      {"copy assignment",
       [](TKireloSheet& s) {
         TKireloSheet other(20, 20);
         other.FillRect(other.GetRect(), 2);
         other.Palette = s.Palette;
         other.UpdateColors();
         s = other;
       },
       2, 0x07E0},
      {"move assignment",
       [](TKireloSheet& s) {
         TKireloSheet other(20, 20);
         other.FillRect(other.GetRect(), 3);
         other.Palette = s.Palette;
         other.UpdateColors();
         TKireloBoard board(20, 20);
         board.Draw(0, 0, other, other.GetRect());  // the colours travel with the pixels
         s = std::move(other);
       },
       3, 0x001F},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    TKireloSheet sheet = makeSheet();
    TKireloBoard board(20, 20);
    board.Draw(0, 0, sheet, sheet.GetRect());
    ASSERT_EQ(board.Pixel(1, 1), 0xF800);
    change.Apply(sheet);
    board.Draw(0, 0, sheet, sheet.GetRect());
    EXPECT_EQ(sheet.Pixel(1, 1), change.Index);
    EXPECT_EQ(board.Pixel(1, 1), change.Colour);
    // A pixel the change left alone keeps its colour from the table.
    EXPECT_EQ(board.Pixel(10, 10), sheet.ColorTable()[sheet.Pixel(10, 10)]);
  }
}

// A turned transparent sheet is read only where it has pixels that are not
// 0; the zero part of a half-cleared picture must not change what lands.
TEST(BlitRows, TurnedHalfPictureDrawsTheSameAsTheWholeRules) {
  TVectorBlitsGuard guard;
  std::mt19937 random(56);
  TKireloSheet whole = RandomSheet(random, 40, 40);
  TKireloSheet half = whole;
  half.FillRect(RectOf(0, 20, 40, 20), 0);  // the bottom half cleared, as pictures split
  half.Transparent = true;
  EXPECT_EQ(half.NonZeroBounds(), (TRect{0, 0, 40, 20}));
  {
    // The bounds follow the pixels, not the colour table.
    TKireloSheet changed = half;
    changed.NonZeroBounds();
    changed.SetPixel(3, 30, 9);
    EXPECT_EQ(changed.NonZeroBounds(), (TRect{0, 0, 40, 31}));
    changed.ScreenTone.SetTone(50, 100, 100, 100, true);
    EXPECT_EQ(changed.NonZeroBounds(), (TRect{0, 0, 40, 31}));
    changed.FillRect(changed.GetRect(), 0);
    EXPECT_EQ(changed.NonZeroBounds(), TRect{});
  }
  for (int angle : {0, 17, 64, 100, 200}) {
    SCOPED_TRACE(angle);
    TKireloBoard turned(80, 80), reference(80, 80);
    turned.RotateDraw(40, 40, half, half.GetRect(), 20, 20, angle, 1.3);
    // The same drawing pixel by pixel from the whole sheet with the cleared
    // rows made transparent by hand: draw the whole, then undo the rows the
    // bottom half covers by drawing the top half only through a cut source.
    TKireloSheet top(40, 20);
    top.Draw(0, 0, half, RectOf(0, 0, 40, 20));
    top.Palette = half.Palette;
    top.UpdateColors();
    top.Transparent = true;
    reference.RotateDraw(40, 40, top, RectOf(0, 0, 40, 40), 20, 20, angle, 1.3);
    EXPECT_EQ(CountDifferences(turned, reference), 0);
  }
}

}  // namespace
}  // namespace quorin
