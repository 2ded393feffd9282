#pragma once
// Small code-made sheets for pixel tests: every 8 x 8 piece has its own
// index, and index i shows as screen colour i * 0x0821 (5-6-5 channels all
// equal to i), so one look at a board pixel tells which piece landed there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Board.h"
#include "graphics/Sheet.h"

namespace quorin::test {

// Palette entry i gives channels (i, i, i) after the 5-6-5 cut.
inline void SetGreyRamp(TKireloSheet& sheet) {
  for (int i = 0; i < 32; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i * 8), static_cast<uint8_t>(i * 4),
                          static_cast<uint8_t>(i * 8));
  sheet.UpdateColors();
}

// Pieces across x piecesWide and y piecesHigh; piece (px, py) has index
// 1 + py * 4 + px (the default 4 x 2 sheet holds 1 2 3 4 / 5 6 7 8).
inline TKireloSheet MakePieceSheet(int piecesWide = 4, int piecesHigh = 2) {
  TKireloSheet sheet(piecesWide * 8, piecesHigh * 8);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x)
      sheet.SetPixel(x, y, static_cast<uint8_t>(1 + (y / 8) * 4 + x / 8));
  SetGreyRamp(sheet);
  return sheet;
}

constexpr uint16_t Grey(int i) {
  return static_cast<uint16_t>(i * 0x0821);
}

struct TFilled {
  TRect Rect;
  int Index;
};

// Every board pixel inside one of the rectangles must show that index; every
// other pixel must still be `background`. Reports the first few mismatches.
inline void ExpectBoard(const TKireloBoard& board, const std::vector<TFilled>& filled,
                        uint16_t background = 0) {
  int failures = 0;
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      uint16_t expected = background;
      for (const TFilled& f : filled)
        if (x >= f.Rect.Left && x < f.Rect.Right && y >= f.Rect.Top && y < f.Rect.Bottom)
          expected = Grey(f.Index);
      if (board.Pixel(x, y) != expected && failures++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << board.Pixel(x, y)
                      << ", expected " << expected;
    }
  }
}

}  // namespace quorin::test
