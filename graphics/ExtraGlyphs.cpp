/*
 * Builds a one-byte-per-pixel glyph sheet from the character drawings below. BuildExFontPixels
 * walks 52 cells and DrawGlyph fills each by laying a 5 x 7 letter over a 12 x 12 frame: capitals
 * are cut out of a solid tile, small letters use the same letter shapes inside a ring.
 */
#include "graphics/ExtraGlyphs.h"

#include <array>
#include <string_view>

namespace quorin {
namespace {

// 5 x 7 capital letters, one string of 35 cells per letter ('#' is ink).
constexpr std::array<std::string_view, 26> kLetters = {
    " ### #   ##   #######   ##   ##   #",  // A
    "#### #   ##   ##### #   ##   ##### ",  // B
    " ### #   ##    #    #    #   # ### ",  // C
    "#### #   ##   ##   ##   ##   ##### ",  // D
    "######    #    #### #    #    #####",  // E
    "######    #    #### #    #    #    ",  // F
    " ### #   ##    # ####   ##   # ####",  // G
    "#   ##   ##   #######   ##   ##   #",  // H
    " ###   #    #    #    #    #   ### ",  // I
    "  ###   #    #    #    ##   # ###  ",  // J
    "#   ##  # # #  ##   # #  #  # #   #",  // K
    "#    #    #    #    #    #    #####",  // L
    "#   ### ### # ##   ##   ##   ##   #",  // M
    "#   ###  ## # ##  ###   ##   ##   #",  // N
    " ### #   ##   ##   ##   ##   # ### ",  // O
    "#### #   ##   ##### #    #    #    ",  // P
    " ### #   ##   ##   ## # ##  #  ## #",  // Q
    "#### #   ##   ##### # #  #  # #   #",  // R
    " ####    #     ###     #    #####  ",  // S
    "#####  #    #    #    #    #    #  ",  // T
    "#   ##   ##   ##   ##   ##   # ### ",  // U
    "#   ##   ##   ##   # # #  # #   #  ",  // V
    "#   ##   ##   ## # ## # ### ###   #",  // W
    "#   ##   # # #   #   # # #   ##   #",  // X
    "#   ##   # # #   #    #    #    #  ",  // Y
    "#####    #   #   #   #   #    #####",  // Z
};

// Rounded tile and ring, 12 x 12 ('#' is ink).
constexpr std::array<std::string_view, 12> kTile = {
    "            ", "  #######   ", " ######### ", " ######### ", " ######### ", " ######### ",
    " ######### ",  " ######### ",  " ######### ", " ######### ", " ######### ", "  #######  ",
};
constexpr std::array<std::string_view, 12> kRing = {
    "            ", "   #####    ", "  #     #   ", " #       #  ", " #       #  ", " #       #  ",
    " #       #  ", " #       #  ", " #       #  ", " #       #  ", "  #     #   ", "   #####    ",
};

// The letter covers columns 3 to 7 and rows 3 to 9 of the cell.
constexpr int kLetterLeft = 3, kLetterTop = 3;

// Cells beyond the end of a row count as blank; x must not be negative.
bool Ink(std::string_view row, int x) {
  return x < static_cast<int>(row.size()) && row[x] == '#';
}

// The origin is in pixels, and the whole cell must fit in the buffer, since writes are unchecked.
// For a capital A, cell (3, 6) is letter cell 3 * 5 + 0 = 15, which is ink, so the tile's pixel
// there becomes 0.
void DrawGlyph(std::vector<uint8_t>& pixels, int originX, int originY, int letter, bool capital) {
  const auto& frame = capital ? kTile : kRing;
  for (int y = 0; y < kExFontGlyph; ++y) {
    for (int x = 0; x < kExFontGlyph; ++x) {
      bool ink = Ink(frame[y], x);
      const int lx = x - kLetterLeft, ly = y - kLetterTop;
      if (lx >= 0 && lx < 5 && ly >= 0 && ly < 7 && kLetters[letter][ly * 5 + lx] == '#') {
        ink = !capital;  // cut out of the tile, drawn inside the ring
      }
      pixels[(originY + y) * kExFontWidth + originX + x] = ink ? 1 : 0;
    }
  }
}

}  // namespace

std::vector<uint8_t> BuildExFontPixels() {
  std::vector<uint8_t> pixels(kExFontWidth * kExFontHeight, 0);
  for (int i = 0; i < 52; ++i) {
    const bool capital = i < 26;
    const int letter = i % 26;
    // Thirteen cells to a row put the capitals in rows 0 and 1 and the small letters in rows 2 and
    // 3: i = 30 is the ringed E at row 2, column 4. The sheet therefore has to be at least 13
    // glyphs wide and 4 high.
    const int row = i / 13, column = i % 13;
    DrawGlyph(pixels, column * kExFontGlyph, row * kExFontGlyph, letter, capital);
  }
  return pixels;
}

}  // namespace quorin
