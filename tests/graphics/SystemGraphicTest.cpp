// The text renderer, window frame and timer on a code-made system graphic.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "graphics/SystemGraphic.h"
#include "graphics/images/Png.h"
#include "storage/FileData.h"
#include "tests/support/TilesTestSupport.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using testing::IndexOfColour;

constexpr uint8_t kShadow = 7;

// Frame pieces (32..63, 0..31) are solid 8 x 8 blocks of index
// 10 + column + 4 * row; timer digit d is index 30 + d, the colon 40; the
// text colour swatches hold 100 + 12 * row + column of their 12 x 12 pattern
// for colour 13, and 60 + colour elsewhere; the shadow index is 7.
void PaintSystemSheet(TKireloSheet& sheet) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      sheet.FillRect(RectOf(32 + 8 * col, 8 * row, 8, 8), static_cast<uint8_t>(10 + col + 4 * row));
  for (int d = 0; d < 10; ++d)
    sheet.FillRect(RectOf(32 + 8 * d, 32, 8, 16), static_cast<uint8_t>(30 + d));
  sheet.FillRect(RectOf(112, 32, 8, 16), 40);
  for (int c = 0; c < 20; ++c)
    sheet.FillRect(RectOf(16 * (c % 10), 48 + 16 * (c / 10), 16, 16), static_cast<uint8_t>(60 + c));
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      sheet.SetPixel(48 + 2 + j, 64 + 4 + i, static_cast<uint8_t>(100 + 12 * i + j));
  sheet.SetPixel(16, 32, kShadow);
  sheet.SetPixel(0, 32, 3);
  testing::SetIndexPalette(sheet);
}

class SystemGraphicTest : public ::testing::Test {
 protected:
  void SetUp() override { PaintSystemSheet(system.SystemSheet); }
  // Renders text into a fresh sheet of the given width.
  TKireloSheet Text(const std::string& text, int colour = 0, int width = 60, int x = 0, int y = 0) {
    TKireloSheet sheet(width, 20);
    system.DrawText(sheet, x, y, text, colour);
    return sheet;
  }

  platform::THeadlessFontSource fonts;  // ink at (0, 0) for every character but the space
  TLcfSystemGraphic system{fonts};
};

TEST_F(SystemGraphicTest, GlyphsSitTwoPixelsDownWithAShadow) {
  const TKireloSheet s = Text("Ab", 2);
  EXPECT_EQ(s.Pixel(0, 2), 62);       // colour 2's swatch
  EXPECT_EQ(s.Pixel(1, 3), kShadow);  // one right, one further down
  EXPECT_EQ(s.Pixel(6, 2), 62);       // next character 6 pixels on
  EXPECT_EQ(s.Pixel(0, 0), 0);
  // Colour 13 takes its pattern from the swatch at (48, 64).
  EXPECT_EQ(Text("A", 13).Pixel(0, 2), 100);
  // Code 1 advances 3 pixels; a space draws nothing.
  const TKireloSheet t = Text("\x01 B");
  EXPECT_EQ(t.Pixel(9, 2), 60);
  EXPECT_EQ(t.Pixel(3, 2), 0);
  // Without a shadow index no shadow is drawn.
  system.SystemSheet.SetPixel(16, 32, 0);
  EXPECT_EQ(Text("A").Pixel(1, 3), 0);
}

TEST_F(SystemGraphicTest, DollarCodes) {
  // "$A": the extra glyph, 12 pixels wide. Its rounded tile has ink at
  // (1, 2) and the letter cut out at (4, 3), where the shadow of (3, 2)
  // lands instead.
  const TKireloSheet a = Text("$Ab");
  EXPECT_EQ(a.Pixel(1, 4), 60);
  EXPECT_EQ(a.Pixel(0, 4), 0);
  EXPECT_EQ(a.Pixel(4, 5), kShadow);
  EXPECT_EQ(a.Pixel(12, 2), 60);  // "b" after 12 pixels
  // "$$" is one "$" of 6 pixels.
  const TKireloSheet d = Text("$$x");
  EXPECT_EQ(d.Pixel(0, 2), 60);
  EXPECT_EQ(d.Pixel(6, 2), 60);
  EXPECT_EQ(d.Pixel(12, 2), 0);
  // A trailing "$" and "$" before a non-letter draw "$".
  EXPECT_EQ(Text("a$").Pixel(6, 2), 60);
  const TKireloSheet n = Text("$1");
  EXPECT_EQ(n.Pixel(0, 2), 60);
  EXPECT_EQ(n.Pixel(6, 2), 60);
}

TEST_F(SystemGraphicTest, RightEdgeRule) {
  // Width 30: a one-byte character needs X < 18, a two-byte one X < 12;
  // "、" to "．" may also stand at X = 12.
  EXPECT_EQ(Text("a", 0, 30, 17).Pixel(17, 2), 60);
  EXPECT_EQ(Text("a", 0, 30, 18).Pixel(18, 2), 0);
  EXPECT_EQ(Text("\x82\xA0", 0, 30, 11).Pixel(11, 2), 60);
  EXPECT_EQ(Text("\x82\xA0", 0, 30, 12).Pixel(12, 2), 0);
  EXPECT_EQ(Text("\x81\x42", 0, 30, 12).Pixel(12, 2), 60);
  EXPECT_EQ(Text("\x81\x41", 0, 30, 12).Pixel(23, 2), 60);  // ink at (11, 0) too
  EXPECT_EQ(Text("\x81\x45", 0, 30, 12).Pixel(12, 2), 0);
  // The skipped character still advances: "ab" from 12 puts b at 18, not drawn.
  EXPECT_EQ(Text("ab", 0, 30, 12).Pixel(18, 2), 0);
}

TEST_F(SystemGraphicTest, DoubleByteCharactersAndStrayLeadBytes) {
  const TKireloSheet s = Text("\x82\xA0z");
  EXPECT_EQ(s.Pixel(0, 2), 60);
  EXPECT_EQ(s.Pixel(11, 2), 60);
  EXPECT_EQ(s.Pixel(12, 2), 60);  // "z" after 12 pixels
  // A lead byte without a trail is a half-width space.
  const TKireloSheet stray = Text("\x82 B");
  EXPECT_EQ(stray.Pixel(0, 2), 0);
  EXPECT_EQ(stray.Pixel(12, 2), 60);
  // In Windows-1252 the same bytes are three one-byte characters.
  system.SetCodePage(ECodePage::Windows1252);
  const TKireloSheet latin = Text("\x82\xA0z");
  EXPECT_EQ(latin.Pixel(6, 2), 60);
  EXPECT_EQ(latin.Pixel(11, 2), 0);
  // The second font comes from the second face.
  system.SetFont(true);
  EXPECT_EQ(Text("a").Pixel(0, 13), 60);
}

// Each double-byte page pairs bytes by its own lead and trail ranges. With
// the stand-in fonts a one-byte glyph has ink at its cell's (0, 0), a
// double-byte one at (0, 0) and (11, 0).
TEST_F(SystemGraphicTest, DoubleBytePagesPairBytesByTheirOwnRules) {
  const struct {
    ECodePage Page;
    std::string Text;
    std::vector<int> Ink, Blank;  // x of row 2
  } cases[] = {
      {ECodePage::Cp949, "\xB0\x41z", {0, 11, 12}, {6}},  // 0x41 is a trail
      {ECodePage::Cp949, "\xB0\x5Cz", {6, 12}, {0, 11}},  // 0x5C is not: a lone lead
      {ECodePage::Cp950, "\xA4\x40z", {0, 11, 12}, {6}},
      {ECodePage::Cp950, "\xA4\x80z", {6, 12}, {0}},      // 0x80 is no Big5 trail
      {ECodePage::Cp936, "\x81\x80z", {0, 11, 12}, {6}},  // but a GBK one
      {ECodePage::Cp932, "\xA0\xA0", {0, 6}, {11}},       // 0xA0 leads nothing
      {ECodePage::Windows1251, "\xC6\xE4", {0, 6}, {11}},
  };
  for (const auto& c : cases) {
    system.SetCodePage(c.Page);
    const TKireloSheet s = Text(c.Text);
    for (int x : c.Ink) EXPECT_EQ(s.Pixel(x, 2), 60) << CodePageNumber(c.Page) << " x " << x;
    for (int x : c.Blank) EXPECT_EQ(s.Pixel(x, 2), 0) << CodePageNumber(c.Page) << " x " << x;
  }
  // The full-width "。" of each page may use the last cell of a line.
  const struct {
    ECodePage Page;
    std::string Stop, Other;
  } stops[] = {
      {ECodePage::Cp936, "\xA1\xA3", "\xA1\xA4"},
      {ECodePage::Cp949, "\xA1\xA3", "\xA1\xA4"},
      {ECodePage::Cp950, "\xA1\x43", "\xA1\x45"},
  };
  for (const auto& c : stops) {
    system.SetCodePage(c.Page);
    EXPECT_EQ(Text(c.Stop, 0, 30, 12).Pixel(12, 2), 60) << CodePageNumber(c.Page);
    EXPECT_EQ(Text(c.Other, 0, 30, 12).Pixel(12, 2), 0) << CodePageNumber(c.Page);
  }
}

TEST_F(SystemGraphicTest, TextIsClippedToTheSheet) {
  // Half outside on the left and the bottom: only the inside pixels change.
  const TKireloSheet left = Text("a", 0, 60, -1);
  EXPECT_EQ(left.Pixel(0, 3), kShadow);
  TKireloSheet low(20, 4);
  system.DrawText(low, -30, -20, "abc", 0);
  system.DrawText(low, 0, 1, "a", 0);  // glyph at row 3, shadow at row 4 (outside)
  EXPECT_EQ(low.Pixel(0, 3), 60);
  system.DrawText(low, 500, 500, "\x82\xA0$A", 0);
  TKireloSheet tiny(1, 1);
  system.DrawText(tiny, 0, -2, "$A\x81\x42", 0);
}

TEST_F(SystemGraphicTest, WindowFrames) {
  TKireloSheet s(24, 24);
  system.DrawFrame(s, 0, 0, 16, 16);  // only the four corners
  EXPECT_EQ(s.Pixel(0, 0), 10);
  EXPECT_EQ(s.Pixel(8, 0), 13);
  EXPECT_EQ(s.Pixel(0, 8), 22);
  EXPECT_EQ(s.Pixel(15, 15), 25);

  TKireloSheet m(24, 24);
  system.DrawFrame(m, 0, 0, 24, 24);  // one edge piece per side, the odd one
  EXPECT_EQ(m.Pixel(8, 0), 12);       // top (48, 0)
  EXPECT_EQ(m.Pixel(8, 16), 24);      // bottom (48, 24)
  EXPECT_EQ(m.Pixel(0, 8), 18);       // left (32, 16)
  EXPECT_EQ(m.Pixel(16, 8), 21);      // right (56, 16)
  EXPECT_EQ(m.Pixel(16, 0), 13);
  EXPECT_EQ(m.Pixel(0, 16), 22);
  EXPECT_EQ(m.Pixel(8, 8), 0);

  TKireloSheet w(40, 16);
  system.DrawFrame(w, 0, 0, 40, 16);  // top pieces odd, even, odd
  EXPECT_EQ(w.Pixel(8, 0), 12);
  EXPECT_EQ(w.Pixel(16, 0), 11);
  EXPECT_EQ(w.Pixel(24, 0), 12);
  TKireloSheet none(8, 8);
  system.DrawFrame(none, 0, 0, 7, 16);
  EXPECT_EQ(none.Pixel(0, 0), 0);
}

TEST_F(SystemGraphicTest, CursorNineSlices) {
  // Cursor frame 1 (96..127, 0..31) in 8 x 8 pieces of index 150 + column + 4 row.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      system.SystemSheet.FillRect(RectOf(96 + 8 * col, 8 * row, 8, 8),
                                  static_cast<uint8_t>(150 + col + 4 * row));
  TKireloSheet small(40, 40);
  system.DrawCursor(small, RectOf(4, 4, 16, 16), 1);  // corners only
  EXPECT_EQ(small.Pixel(4, 4), 150);
  EXPECT_EQ(small.Pixel(12, 4), 153);
  EXPECT_EQ(small.Pixel(4, 12), 162);
  EXPECT_EQ(small.Pixel(19, 19), 165);
  TKireloSheet big(40, 40);
  system.DrawCursor(big, RectOf(0, 0, 24, 24), 1);
  EXPECT_EQ(big.Pixel(8, 8), 160);   // inner cell from (16, 16)
  EXPECT_EQ(big.Pixel(8, 0), 152);   // top edge from (16, 0)
  EXPECT_EQ(big.Pixel(8, 16), 164);  // bottom edge from (16, 24)
  EXPECT_EQ(big.Pixel(0, 8), 158);   // left edge from (0, 16)
  EXPECT_EQ(big.Pixel(16, 8), 161);  // right edge from (24, 16)
  TKireloSheet none(40, 40);
  system.DrawCursor(none, RectOf(0, 0, 7, 30), 1);
  EXPECT_EQ(none.Pixel(0, 0), 0);
}

TEST_F(SystemGraphicTest, TimerBlinksItsColon) {
  struct Case {
    int frames;
    int digits[4];
    bool colon;
  };
  const Case cases[] = {{5400, {0, 1, 3, 0}, false},
                        {5430, {0, 1, 3, 0}, true},
                        {59 * 3600 + 59 * 60 + 59, {5, 9, 5, 9}, true}};
  for (const Case& c : cases) {
    TKireloBoard board(64, 16);
    system.DrawTimer(board, 2, 0, c.frames);
    const int xs[4] = {2, 10, 26, 34};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(IndexOfColour(board.Pixel(xs[i], 5)), 30 + c.digits[i]) << c.frames;
    EXPECT_EQ(IndexOfColour(board.Pixel(18, 5)), c.colon ? 40 : 0) << c.frames;
  }
}

TEST_F(SystemGraphicTest, BackgroundColourAndWallpaper) {
  const TKireloPaletteEntry colour = system.BackgroundColor();
  EXPECT_EQ(colour.Red, 3 << 3);  // palette entry 3 of the index palette
  for (int x = 0; x < 32; ++x) system.SystemSheet.SetPixel(x, 0, static_cast<uint8_t>(200 + x / 2));
  TKireloSheet s(64, 4);
  system.DrawBackground(s, 0, 0, 64, 4);  // stretched: column j reads j * 32 div 64
  EXPECT_EQ(s.Pixel(63, 0), 200 + 31 / 2);
  EXPECT_EQ(s.Pixel(4, 0), 201);
  system.TiledWallpaper = true;
  system.DrawBackground(s, -2, 0, 64, 1);  // tiled: column j reads j mod 32
  EXPECT_EQ(s.Pixel(0, 0), 201);
  EXPECT_EQ(s.Pixel(32, 0), 201);
}

TEST_F(SystemGraphicTest, GaugesStretchBodyAndFill) {
  // Second system graphic: gauge kind k at row 16 (k + 2); pieces at x 0,
  // 16, 32, 48, 64 are indexes 1..5 (plus 10 k).
  for (int k = 0; k < 3; ++k)
    for (int p = 0; p < 5; ++p)
      system.System2Sheet.FillRect(RectOf(16 * p, 16 * (k + 2), 16, 16),
                                   static_cast<uint8_t>(1 + p + 10 * k));
  testing::SetIndexPalette(system.System2Sheet);
  struct Case {
    int fill;
    int at[4];  // indexes at x = 19, 20, 44, 45 (left cap, body start, body end, right cap)
  };
  const Case cases[] = {{0, {1, 2, 2, 3}}, {10, {1, 4, 2, 3}}, {25, {1, 5, 5, 3}}};
  for (const Case& c : cases) {
    TKireloBoard board(80, 16);
    system.DrawGauge(board, 20, 0, 0, c.fill);
    const int xs[4] = {19, 20, 44, 45};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(IndexOfColour(board.Pixel(xs[i], 8)), c.at[i]) << c.fill;
  }
  TKireloBoard board(80, 16);
  system.DrawGauge(board, 20, 0, 2, 10);
  EXPECT_EQ(IndexOfColour(board.Pixel(29, 8)), 24);  // kind 2's partial fill
  EXPECT_EQ(IndexOfColour(board.Pixel(30, 8)), 22);  // then its body
}

TEST(SystemGraphicFiles, LoadGraphicsThroughTheAssetLookup) {
  fixture::TTempDir dir;
  std::filesystem::create_directories(dir.File("System"));
  std::filesystem::create_directories(dir.File("System2"));
  TKireloSheet sys(160, 80), sys2(80, 96);
  sys.SetPixel(16, 32, 9);
  sys2.SetPixel(0, 64, 5);  // becomes the gauge sheet's first pixel
  WriteFileBytes(dir.File("System/Blue.png"), WritePng(sys.ToBitmap()));
  WriteFileBytes(dir.File("System2/Gauge.png"), WritePng(sys2.ToBitmap()));
  Globals().ProgramFolder = dir.Path();
  InvalidateAssetCache();

  platform::THeadlessFontSource fonts;
  TLcfSystemGraphic system(fonts);
  system.FrameSheet.FillRect(system.FrameSheet.GetRect(), 3);
  system.LoadGraphics("blue", "GAUGE", "");
  EXPECT_EQ(system.SystemSheet.Pixel(16, 32), 9);
  EXPECT_EQ(system.System2Sheet.Pixel(0, 64), 5);
  EXPECT_EQ(system.GaugeSheet.Pixel(0, 0), 5);
  EXPECT_EQ(system.GaugeSheet.Opacity, 96);
  EXPECT_EQ(system.FrameSheet.Pixel(0, 0), 0);  // no frame name: no frame
  EXPECT_THROW(system.LoadGraphics("blue", "GAUGE", "NoSuchFrame"), EQuorinError);
  EXPECT_THROW(system.LoadGraphics("Missing", "GAUGE", ""), EQuorinError);
  Globals().Reset();
  InvalidateAssetCache();
}

}  // namespace
}  // namespace quorin
