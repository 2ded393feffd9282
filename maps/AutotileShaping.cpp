/*
 * Turns a lower-layer tile code into the variant whose edges and corners fit the eight tiles
 * around it. PaintTile shapes the painted cell from its whole surroundings, then calls ShapeTile
 * for each neighbour with a mask limited to the bits that face the new cell. ShapeTile compares
 * block numbers, builds a neighbour mask and puts the code together again from a base, a shape
 * and, for water, the deep corners. Nothing is kept between calls except the codes in the layer.
 */
#include "maps/AutotileShaping.h"

#include <optional>

namespace quorin {

namespace {

// Canonical neighbour masks in shape order.
constexpr std::array<int, 47> kCanonical = {
    0,  1,   2,  3,  4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    25, 27,  29, 31, 35,  39,  43,  47,  70,  78,  71,  79,  140, 141, 142, 143,
    95, 175, 59, 63, 103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255};

struct TNeighbour {
  int Dx, Dy, Bit;
  // Bits of this neighbour that face the cell at its (-Dx, -Dy).
  int Facing;
};

// Diagonals, then sides, in bit order.
constexpr std::array<TNeighbour, 8> kNeighbours = {{
    {-1, -1, kEdgeAboveLeft, 4},
    {1, -1, kEdgeAboveRight, 8},
    {1, 1, kEdgeBelowRight, 1},
    {-1, 1, kEdgeBelowLeft, 2},
    {-1, 0, kEdgeLeft, 70},
    {0, -1, kEdgeAbove, 140},
    {1, 0, kEdgeRight, 25},
    {0, 1, kEdgeBelow, 35},
}};
// Indexes into kNeighbours and into the block array n, so this order and the table's must stay the
// same.
enum { kAL, kAR, kBR, kBL, kL, kA, kR, kB };

// In C++ the remainder takes the sign of v, so a negative one is lifted by size: Wrap(-1, 20) is
// 19.
int64_t Wrap(int64_t v, int64_t size) {
  const int64_t r = v % size;
  return r < 0 ? r + size : r;
}

// The square inside the layer after wrapping looping axes; none outside.
std::optional<std::pair<int64_t, int64_t>> Square(const TLcfMapLayer& layer, int64_t x, int64_t y) {
  if (layer.LoopsHorizontally) x = Wrap(x, layer.Width());
  if (layer.LoopsVertically) y = Wrap(y, layer.Height());
  if (x < 0 || y < 0 || x >= layer.Width() || y >= layer.Height()) return std::nullopt;
  return std::make_pair(x, y);
}

// Deep corners of a water cell, 0..15 (one bit per corner).
int DeepCorners(int block, const std::array<int, 8>& n, int mask) {
  // For blocks 0 and 1 the two sides must be block 2 and the diagonal must not be an edge. For
  // block 2 all three must be below 2, which a block of -1 also meets.
  auto side = [&](int i) { return block == 2 ? n[i] < 2 : n[i] == 2; };
  auto diagonal = [&](int i) {
    return block == 2 ? n[i] < 2 : (mask & kNeighbours[static_cast<size_t>(i)].Bit) == 0;
  };
  int k = 0;
  if (side(kA) && side(kL) && diagonal(kAL)) k += 1;
  if (side(kA) && side(kR) && diagonal(kAR)) k += 2;
  if (side(kB) && side(kL) && diagonal(kBL)) k += 4;
  if (side(kB) && side(kR) && diagonal(kBR)) k += 8;
  return k;
}

}  // namespace

int BlockIndex(int32_t code) {
  if (code < 0) return -1;
  if (code < 3000) return code / 1000;
  if (code < 4000) return (code - 3000) / 50 + 3;
  if (code < 5000) return (code - 4000) / 50 + 6;
  return code - 4982;
}

// Inverse of BlockIndex at shape 0: block 6 gives 4000, block 17 gives 4550 and block 18 gives
// 5000.
int32_t BaseCode(int block) {
  if (block <= 2) return block * 1000;
  if (block <= 5) return block * 50 + 2850;
  if (block <= 17) return block * 50 + 3700;
  return block + 4982;
}

// A left edge alone, mask 16, takes in both left corners and becomes 25, which is shape 16.
int ShapeOf(int mask) {
  int m = mask & 255;
  if (mask & kEdgeLeft) m |= kEdgeAboveLeft | kEdgeBelowLeft;
  if (mask & kEdgeAbove) m |= kEdgeAboveLeft | kEdgeAboveRight;
  if (mask & kEdgeRight) m |= kEdgeAboveRight | kEdgeBelowRight;
  if (mask & kEdgeBelow) m |= kEdgeBelowRight | kEdgeBelowLeft;
  for (size_t s = 0; s < kCanonical.size(); ++s)
    if (kCanonical[s] == m) return static_cast<int>(s);
  return 0;  // every canonical mask is listed
}

int CanonicalMask(int shape) {
  return shape >= 0 && shape < static_cast<int>(kCanonical.size())
             ? kCanonical[static_cast<size_t>(shape)]
             : 0;
}

void ShapeTile(TLcfMapLayer& layer, int64_t x, int64_t y, int mask, int32_t code,
               const TAutotileLinks& links) {
  const auto square = Square(layer, x, y);
  if (!square) return;
  const auto [cx, cy] = *square;
  if (code < 5000 && code % 50 == 49) code -= 49;
  const int block = BlockIndex(code);
  const int old = code < 5000 ? CanonicalMask(code % 50) : 0;

  std::array<int, 8> n{};
  int bits = 0;
  for (size_t i = 0; i < kNeighbours.size(); ++i) {
    const TNeighbour& d = kNeighbours[i];
    n[i] = BlockIndex(layer.CellAt(cx + d.Dx, cy + d.Dy));
    // Two blocks below 6 never form an edge with each other, and neither does a negative code,
    // whose block is -1.
    const bool different =
        n[i] != -1 && n[i] != block && links.Of(n[i]) != block && (block >= 6 || n[i] >= 6);
    if (different) bits |= d.Bit;
  }
  const int m = (bits & mask) | (old & ~mask & 255);

  int32_t result = BaseCode(block);
  if (result < 5000) result += ShapeOf(m);
  // Each corner pattern is a group of 50 codes: block 1 in shape 0 with corners 5 becomes 1250.
  if (block < 3) result += DeepCorners(block, n, m) * 50;
  if (result != layer.CellAt(cx, cy)) layer.SetCell(cx, cy, static_cast<uint16_t>(result));
}

void PaintTile(TLcfMapLayer& layer, int64_t x, int64_t y, uint16_t code,
               const TAutotileLinks& links) {
  // The cell goes first because the neighbours read its new block. Their own order is free, since
  // shaping never changes a block.
  ShapeTile(layer, x, y, 255, code, links);
  for (const TNeighbour& d : kNeighbours) {
    const int64_t nx = x + d.Dx, ny = y + d.Dy;
    ShapeTile(layer, nx, ny, d.Facing, layer.CellAt(nx, ny), links);
  }
}

}  // namespace quorin
