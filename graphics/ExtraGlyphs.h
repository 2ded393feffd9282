#pragma once
// The extra glyphs of the message codes "$A" to "$Z" and "$a" to "$z": 52
// pictures of 12 x 12, built into the program. Capital letters are the
// letter cut out of a rounded tile, small letters the letter inside a ring.
#include <cstdint>
#include <vector>

namespace quorin {

inline constexpr int kExFontGlyph = 12;
inline constexpr int kExFontWidth = 156;  // 13 glyphs per row
inline constexpr int kExFontHeight = 48;  // rows: A-M, N-Z, a-m, n-z

// The glyph sheet's pixels, row after row: index 1 where a glyph has ink,
// 0 elsewhere.
std::vector<uint8_t> BuildExFontPixels();

}  // namespace quorin
