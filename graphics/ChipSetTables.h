#pragma once
// The quarter-piece tables of the terrain autotiles and the three water
// kinds. Every variant is four 8 x 8 quarters taken from its block.
#include <array>
#include <cstdint>

namespace quorin {

// A piece position in 8-pixel units.
struct TPiece {
  uint8_t X = 0, Y = 0;
  friend bool operator==(const TPiece&, const TPiece&) = default;
};

// Quarters in the order top-left, top-right, bottom-left, bottom-right.
using TQuarterSet = std::array<TPiece, 4>;

inline constexpr int kTileVariants = 50;

// Per autotile variant, relative to the autotile's 48 x 64 block.
extern const std::array<TQuarterSet, kTileVariants> kAutotileQuarters;
// Per water kind (A, B, deep) and variant, relative to the water block at
// (0, 0), before deep corners and animation are applied.
extern const std::array<std::array<TQuarterSet, kTileVariants>, 3> kWaterQuarters;

}  // namespace quorin
