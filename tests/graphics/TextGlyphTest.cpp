// Text of several code pages drawn through the text renderer with the real
// 12-pixel fonts, each glyph against a picture of it (the baseline is row 10
// of the 12 x 12 cell, and the cell sits 2 pixels below the text's Y).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/SystemGraphic.h"
#include "platform/FontSource.h"

namespace quorin {
namespace {

// The same index is painted into the system graphic and looked for in the drawn sheet, so a pixel
// of any other value reads as background.
constexpr uint8_t kInk = 60;

// One row of the table: Text is drawn whole, but only the glyph that starts at X is compared. A
// string with two characters therefore needs two rows to check both.
struct TGlyphCase {
  const char* What;
  // Used twice, to create the font source and to set the system graphic, so the two cannot
  // disagree about the code page.
  ECodePage Page;
  bool SecondFont;
  // Raw bytes of the case's code page, not UTF-8: C7 D1 is one double-byte character in 949, while
  // C6 E4 is two one-byte characters in 1251.
  std::string Text;
  int X;  // where the glyph starts
  // Twelve rows from the top of the cell. The length of the first row sets how many columns are
  // compared, so the other rows must be as long or the case fails.
  std::vector<std::string> Picture;
};

// "#" is ink. One-byte characters are 6 columns wide, double-byte ones 12.
const TGlyphCase kCases[] = {
    {"Cyrillic capital zhe of 1251, from the Unicode face",
     ECodePage::Windows1251,
     false,
     "\xC6\xE4",
     0,
     {"......", "......", "......", "#.#.#.", "#.#.#.", ".###..", "..#...", ".###..", "#.#.#.",
      "#.#.#.", "......", "......"}},
    {"Cyrillic small de, right after it",
     ECodePage::Windows1251,
     false,
     "\xC6\xE4",
     6,
     {"......", "......", "......", "......", "......", "..##..", ".#.#..", ".#.#..", ".#.#..",
      "#####.", "#...#.", "......"}},
    {"ASCII in 1251 text comes from the same face as the Cyrillic letters",
     ECodePage::Windows1251,
     false,
     "A",
     0,
     {"......", "......", "......", ".###..", "#...#.", "#...#.", "#####.", "#...#.", "#...#.",
      "#...#.", "......", "......"}},
    {"ASCII in 1252 text from the Latin face",
     ECodePage::Windows1252,
     false,
     "A",
     0,
     {"......", "..#...", "..#...", ".#.#..", ".#.#..", ".#.#..", "#####.", "#...#.", "#...#.",
      "#...#.", "......", "......"}},
    {"the euro sign of 1252, missing from the Latin face, from the Unicode face",
     ECodePage::Windows1252,
     false,
     "\x80",
     0,
     {"......", "......", "......", "..###.", ".#....", "####..", ".#....", "####..", ".#....",
      "..###.", "......", "......"}},
    {"byte 0x5C of Japanese text is the yen sign",
     ECodePage::Cp932,
     false,
     "\\",
     0,
     {"......", "#...#.", "#...#.", ".#.#..", "#####.", "..#...", "#####.", "..#...", "..#...",
      "..#...", "......", "......"}},
    {"Korean han of 949, first font",
     ECodePage::Cp949,
     false,
     "\xC7\xD1",
     0,
     {"..###....#..", ".........#..", "#######..#..", "..#.#....###", ".#...#...#..",
      ".#...#...#..", "..###....#..", ".........#..", "..#.........", "..#.........",
      "...#######..", "............"}},
    {"Korean han, second font: the serif face",
     ECodePage::Cp949,
     true,
     "\xC7\xD1",
     0,
     {"............", ".......##...", "...###..#...", ".......##...", "..#####.#...",
      "..##.##.#...", "..#...#.###.", "...###..#...", "....#...#...", "....#.......",
      "....######..", "............"}},
    {"Chinese zhong of 936",
     ECodePage::Cp936,
     false,
     "\xD6\xD0",
     0,
     {".....#......", ".....#......", ".#########..", ".#...#...#..", ".#...#...#..",
      ".#...#...#..", ".#########..", ".#...#...#..", ".....#......", ".....#......",
      ".....#......", "............"}},
    {"the same character in Big5",
     ECodePage::Cp950,
     false,
     "\xA4\xA4",
     0,
     {".....#......", ".....#......", ".#########..", ".#...#...#..", ".#...#...#..",
      ".#...#...#..", ".#########..", ".#...#...#..", ".....#......", ".....#......",
      ".....#......", "............"}},
};

// A system graphic whose colour 0 is one index all over and whose shadow
// index is 0, so that the sheet shows exactly the ink.
void PlainSystemSheet(TKireloSheet& sheet) {
  sheet.FillRect(RectOf(0, 48, 16, 16), kInk);
  // The shadow must differ from the ink index, or its pixels would count as # and spoil the
  // picture.
  sheet.SetPixel(16, 32, 0);
}

TEST(TextGlyphs, EachCodePageDrawsItsLetters) {
  for (const TGlyphCase& c : kCases) {
    // Declared before the system graphic, which is given a reference to it, so the fonts are
    // destroyed last.
    auto fonts = platform::CreateFreeTypeFontSource(platform::TFontFiles{}, c.Page);
    TLcfSystemGraphic system(*fonts);
    PlainSystemSheet(system.SystemSheet);
    system.SetCodePage(c.Page);
    system.SetFont(c.SecondFont);
    // Wide and tall enough for every case: the rightmost column read is 11 and the lowest row is
    // 13.
    TKireloSheet sheet(40, 16);
    system.DrawText(sheet, 0, 0, c.Text, 0);
    std::vector<std::string> drawn;
    for (int y = 0; y < 12; ++y) {
      std::string row;
      for (int x = 0; x < static_cast<int>(c.Picture[0].size()); ++x) {
        // Picture row y is sheet row y + 2: the top of the zhe, in picture row 3, is read from
        // sheet row 5, and the baseline row 10 from sheet row 12.
        row += sheet.Pixel(c.X + x, y + 2) == kInk ? '#' : '.';
      }
      drawn.push_back(row);
    }
    EXPECT_EQ(drawn, c.Picture) << c.What;
  }
}

}  // namespace
}  // namespace quorin
