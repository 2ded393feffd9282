/*
 * Sizes a bitmap and zeroes its pixels; negative sides become 0.
 */
#include "graphics/KireloBitmap.h"

#include <algorithm>

namespace quorin {

void TKireloBitmap::Allocate(int width, int height, int bitsPerPixel) {
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  BitsPerPixel = bitsPerPixel;
  Pixels.assign(Stride() * static_cast<size_t>(Height), 0);
}

}  // namespace quorin
