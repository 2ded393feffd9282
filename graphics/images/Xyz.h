#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/images/Bitmap.h"

namespace quorin {

// The engine's own image format: "XYZ1", width and height (16 bits, little
// endian), then one zlib stream of 768 palette bytes (red, green, blue) and
// width x height indices, top row first. Data beyond that is ignored; data
// ending short of it (unless the stream ends properly) is "Zlib Error".
TKireloBitmap ReadXyz(std::span<const uint8_t> bytes);
// The size from the first 8 bytes, or nothing when they are not an XYZ
// header.
std::optional<TImageSize> XyzSize(std::span<const uint8_t> head);

// An 8-bit bitmap as XYZ bytes. Other depths and sizes above 65535 are
// EInvalidGraphic.
std::vector<uint8_t> WriteXyz(const TKireloBitmap& bitmap);

}  // namespace quorin
