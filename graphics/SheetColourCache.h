#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Board.h"

namespace quorin {

// A sheet's pixels as screen colours under its colour table, kept in blocks
// of 16 x 16 pixels. A board draw converts only the stale blocks it reads, so
// a sheet whose pixels and table stay the same is drawn by copying colours
// instead of looking every pixel up again. It also keeps the bounds of the
// pixels whose index is not 0. A change of the pixels makes everything stale,
// a change of the table the colours.
class TSheetColourCache {
 public:
  static constexpr int kShift = 4;
  static constexpr int kBlock = 1 << kShift;

  // The pixels changed: everything is stale.
  void PixelsChanged() {
    ++version_;
    ++pixelVersion_;
  }
  // Only the colour table changed: the colours are stale, the bounds hold.
  void TableChanged() { ++version_; }
  // Frees the colours (the sheet freed its image).
  void Release();
  // The smallest rectangle holding every pixel whose index is not 0; empty
  // (all zero) when there is none.
  TRect NonZeroBounds(const uint8_t* pixels, int width, int height);
  // The colours of a width x height sheet with these pixels and this table,
  // current at least inside rect (which must lie inside the sheet); rows are
  // width apart.
  const uint16_t* Convert(const uint8_t* pixels, int width, int height, const uint16_t* table,
                          const TRect& rect) {
    if (width != width_ || height != height_ || !Current(rect))
      ConvertStale(pixels, width, height, table, rect);
    return colours_.data();
  }

 private:
  // Every block that rect touches holds the colours of this version.
  bool Current(const TRect& rect) const {
    if (rect.Left >= rect.Right || rect.Top >= rect.Bottom) return true;
    const int firstColumn = rect.Left >> kShift, lastColumn = (rect.Right - 1) >> kShift;
    const int lastRow = (rect.Bottom - 1) >> kShift;
    for (int by = rect.Top >> kShift; by <= lastRow; ++by) {
      const uint64_t* stamps = stamps_.data() + static_cast<size_t>(by) * columns_;
      for (int bx = firstColumn; bx <= lastColumn; ++bx)
        if (stamps[bx] != version_) return false;
    }
    return true;
  }
  void ConvertStale(const uint8_t* pixels, int width, int height, const uint16_t* table,
                    const TRect& rect);
  void Resize(int width, int height);
  void ConvertRun(const uint8_t* pixels, const uint16_t* table, int blockRow, int first, int last);

  std::vector<uint16_t> colours_;
  std::vector<uint64_t> stamps_;  // the version each block was converted at
  int width_ = 0, height_ = 0, columns_ = 0;
  uint64_t version_ = 1;  // stamps start at 0: nothing is converted yet
  uint64_t pixelVersion_ = 1;
  uint64_t boundsVersion_ = 0;  // the pixel version the bounds were found at
  TRect bounds_{};
};

// Looks up every index of h rows of w pixels in the table.
void LookUpRows(uint16_t* dest, ptrdiff_t destPitch, const uint8_t* indices, ptrdiff_t indexPitch,
                int w, int h, const uint16_t* table);

}  // namespace quorin
