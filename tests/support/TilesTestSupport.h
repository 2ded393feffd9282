#pragma once
// Code-made pictures for the tile, character and system graphic tests. The
// palette maps index i to a colour from which the index can be read back off
// the board, so one draw shows which piece landed where.
#include <cstdint>

#include "graphics/ChipSetTables.h"
#include "graphics/Sheet.h"

namespace quorin::testing {

// Index i -> red (i & 31), green (i >> 5) in screen units, blue 0.
inline void SetIndexPalette(TKireloSheet& sheet) {
  for (int i = 0; i < 256; ++i) {
    sheet.SetPaletteEntry(i, static_cast<uint8_t>((i & 31) << 3),
                          static_cast<uint8_t>((i >> 5) << 2), 0);
  }
  sheet.UpdateColors();
}

inline int IndexOfColour(uint16_t colour) {
  return ((colour >> 11) & 31) | (((colour >> 5) & 63) << 5);
}

// A 480 x 256 tile set in which the 8 x 8 piece (px, py) has index px + 1
// at its pixel (0, 0), py + 1 at (1, 0) and 255 elsewhere.
inline TKireloSheet MakePieceSheet() {
  TKireloSheet sheet(480, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 480; ++x) {
      uint8_t index = 255;
      if (y % 8 == 0 && x % 8 == 0) index = static_cast<uint8_t>(x / 8 + 1);
      if (y % 8 == 0 && x % 8 == 1) index = static_cast<uint8_t>(y / 8 + 1);
      sheet.SetPixel(x, y, index);
    }
  }
  SetIndexPalette(sheet);
  return sheet;
}

// The piece whose coded corner landed at board position (x, y).
inline TPiece PieceAt(const TKireloBoard& board, int x, int y) {
  return TPiece{static_cast<uint8_t>(IndexOfColour(board.Pixel(x, y)) - 1),
                static_cast<uint8_t>(IndexOfColour(board.Pixel(x + 1, y)) - 1)};
}

}  // namespace quorin::testing
