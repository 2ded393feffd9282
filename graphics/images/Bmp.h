#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "graphics/images/Bitmap.h"

namespace quorin {

// Windows bitmap files: "BM", info headers of 12, 40, 108 or 124 bytes,
// 8 bits per pixel uncompressed or RLE8, bottom-up or top-down rows; palette
// entries the file lacks are black. Other depths come back as a bitmap of
// that depth without pixels (which sheets refuse).
TKireloBitmap ReadBmp(std::span<const uint8_t> bytes);
// The size the headers give (they lie in the first 138 bytes), or nothing
// when the bytes do not start with headers ReadBmp reads.
std::optional<TImageSize> BmpSize(std::span<const uint8_t> head);

}  // namespace quorin
