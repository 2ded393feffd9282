/*
 * Turns 8-bit indices into 16-bit colours and remembers which 16 x 16 blocks are up to date.
 * Convert in the header goes to ConvertStale only when the size changed or a block under the
 * rectangle is stale; ConvertRun then gives each run of stale blocks to LookUpRows. Pixels and
 * tables are not compared with earlier ones, so a caller must report changes through PixelsChanged
 * or TableChanged before it reads again.
 */
#include "graphics/SheetColourCache.h"

#include <algorithm>
#include <cstring>

namespace quorin {

namespace {

// Four colours packed in the order they lie in memory.
inline uint64_t FourColours(uint32_t four, const uint16_t* table) {
  // Index byte n fills 16-bit lane n, which keeps the memory order on either byte order. The
  // widening to 64 bits must come before the shifts, since an int cannot be shifted by 32 or 48.
  return uint64_t{table[four & 0xFF]} | (uint64_t{table[(four >> 8) & 0xFF]} << 16) |
         (uint64_t{table[(four >> 16) & 0xFF]} << 32) | (uint64_t{table[four >> 24]} << 48);
}

}  // namespace

void LookUpRows(uint16_t* dest, ptrdiff_t destPitch, const uint8_t* indices, ptrdiff_t indexPitch,
                int w, int h, const uint16_t* table) {
  for (int row = 0; row < h; ++row, dest += destPitch, indices += indexPitch) {
    int i = 0;
    // Eight pixels a step: one load of the indices, two stores of the colours.
    for (; i + 8 <= w; i += 8) {
      // memcpy lets the rows start at any address; a row of 19 takes two steps here and three
      // single pixels below.
      uint32_t first, second;
      std::memcpy(&first, indices + i, 4);
      std::memcpy(&second, indices + i + 4, 4);
      const uint64_t a = FourColours(first, table), b = FourColours(second, table);
      std::memcpy(dest + i, &a, 8);
      std::memcpy(dest + i + 4, &b, 8);
    }
    for (; i < w; ++i) dest[i] = table[indices[i]];
  }
}

void TSheetColourCache::Release() {
  colours_ = {};
  stamps_ = {};
  width_ = height_ = columns_ = 0;
  // pixelVersion_ starts at 1 and only grows, so 0 forces a new scan.
  boundsVersion_ = 0;
}

TRect TSheetColourCache::NonZeroBounds(const uint8_t* pixels, int width, int height) {
  if (boundsVersion_ == pixelVersion_) return bounds_;
  // Starts inside out, so the first row with a pixel sets every side.
  TRect b{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    int first = 0;
    while (first < width && row[first] == 0) ++first;
    if (first == width) continue;
    // Needs no lower limit: the pixel at first is not 0 and stops it.
    int last = width;
    while (row[last - 1] == 0) --last;
    b = TRect{std::min(b.Left, first), std::min(b.Top, y), std::max(b.Right, last), y + 1};
  }
  bounds_ = b.Left < b.Right ? b : TRect{};
  boundsVersion_ = pixelVersion_;
  return bounds_;
}

void TSheetColourCache::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  // Rounds up so that a partial block counts: width 20 gives 2 columns.
  columns_ = (width + kBlock - 1) >> kShift;
  colours_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  stamps_.assign(
      static_cast<size_t>(columns_) * static_cast<size_t>((height + kBlock - 1) >> kShift), 0);
}

// Blocks first..last (inclusive) of one block row.
void TSheetColourCache::ConvertRun(const uint8_t* pixels, const uint16_t* table, int blockRow,
                                   int first, int last) {
  // Blocks at the bottom and right edges are cut to the sheet.
  const int top = blockRow << kShift, rows = std::min(kBlock, height_ - top);
  const int left = first << kShift, right = std::min((last + 1) << kShift, width_);
  const size_t at = static_cast<size_t>(top) * static_cast<size_t>(width_) + left;
  LookUpRows(colours_.data() + at, width_, pixels + at, width_, right - left, rows, table);
}

void TSheetColourCache::ConvertStale(const uint8_t* pixels, int width, int height,
                                     const uint16_t* table, const TRect& rect) {
  if (width != width_ || height != height_) Resize(width, height);
  if (rect.Left >= rect.Right || rect.Top >= rect.Bottom) return;
  const int firstColumn = rect.Left >> kShift, lastColumn = (rect.Right - 1) >> kShift;
  const int lastRow = (rect.Bottom - 1) >> kShift;
  for (int by = rect.Top >> kShift; by <= lastRow; ++by) {
    uint64_t* stamps = stamps_.data() + static_cast<size_t>(by) * static_cast<size_t>(columns_);
    // Runs of stale blocks side by side are converted as one wide rectangle.
    for (int bx = firstColumn; bx <= lastColumn; ++bx) {
      if (stamps[bx] == version_) continue;
      const int first = bx;
      // Ends on a current block or past lastColumn, so the run is first..bx - 1 and the outer ++bx
      // may skip bx.
      for (; bx <= lastColumn && stamps[bx] != version_; ++bx) stamps[bx] = version_;
      ConvertRun(pixels, table, by, first, bx - 1);
    }
  }
}

}  // namespace quorin
