#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/Board.h"
#include "graphics/images/Bitmap.h"

namespace quorin {

// PNG of colour type 3 (indexed, into an 8-bit bitmap; palette entries the
// file does not give are black) or 2 (true colour, into a 24-bit bitmap), at
// bit depth 8, not interlaced. Other chunks than IHDR, PLTE, IDAT and IEND
// are skipped; checksums are not verified.
//   "Invalid PNG Image": bad signature or chunk structure.
//   "Unsupported PNG Image": another colour type, depth or interlacing.
TKireloBitmap ReadPng(std::span<const uint8_t> bytes);
// The size from the first 24 bytes when the file starts with the signature
// and an IHDR chunk, as files that follow the format do; nothing otherwise.
std::optional<TImageSize> PngSize(std::span<const uint8_t> head);

// An 8-bit bitmap as an indexed PNG with all 256 palette entries (with the
// given index transparent, for pictures outside the game such as the
// program's icon), a 24-bit one as a true-colour PNG.
std::vector<uint8_t> WritePng(const TKireloBitmap& bitmap,
                              std::optional<uint8_t> transparentIndex = std::nullopt);

// The board as a 24-bit bitmap (each 5- or 6-bit channel widened to 8 bits
// by repeating its top bits), for screenshots and map renders.
TKireloBitmap BoardToBitmap(const TKireloBoard& board);

}  // namespace quorin
