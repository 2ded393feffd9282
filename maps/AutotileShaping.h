#pragma once
// Automatic shaping of lower-layer tiles, as a map editor does when a tile is
// drawn: water and terrain autotiles take the edge and corner variant that
// matches their neighbours, and the neighbours are shaped again toward the
// changed cell. The map generator paints through it, and so does the demo's
// world builder.
#include <array>
#include <cstdint>

#include "maps/MapLayer.h"

namespace quorin {

// Which autotile block each block of a tile set counts as linked to (blocks
// 0 to 17; -1 for none). A neighbour whose block links to the cell's own block
// is not an edge. The tile set graphic knows the links of its picture.
struct TAutotileLinks {
  static constexpr int kBlocks = 18;
  // Water and animated blocks hold 0, autotiles -1: a tile set with no links.
  std::array<int32_t, kBlocks> Linked{0,  0,  0,  0,  0,  0,  -1, -1, -1,
                                      -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The link of a block; -1 outside 0..17.
  int32_t Of(int block) const {
    return block >= 0 && block < kBlocks ? Linked[static_cast<size_t>(block)] : -1;
  }
};

// Neighbour bits of a shape mask.
enum : uint8_t {
  kEdgeAboveLeft = 1,
  kEdgeAboveRight = 2,
  kEdgeBelowRight = 4,
  kEdgeBelowLeft = 8,
  kEdgeLeft = 16,
  kEdgeAbove = 32,
  kEdgeRight = 64,
  kEdgeBelow = 128,
};

// -1 for a negative code; water 0..2, animated 3..5, autotiles 6..17, plain
// lower tiles 18 and up.
int BlockIndex(int32_t code);
// The first code of a block (its shape 0).
int32_t BaseCode(int block);
// The shape number (0..46) of a neighbour mask: the index of its canonical
// form, which adds the two corners next to every edge that is set.
int ShapeOf(int mask);
// The canonical mask of shape s; 0 for 47 to 49 and outside.
int CanonicalMask(int shape);

// Sets one cell (wrapping on looping axes; nothing outside the layer) to the
// code's block in the shape its neighbours call for, then shapes the eight
// neighbours again toward it.
void PaintTile(TLcfMapLayer& layer, int64_t x, int64_t y, uint16_t code,
               const TAutotileLinks& links);
// Shapes one cell as code: bits in mask are taken from the neighbours, the
// others kept from code's own shape.
void ShapeTile(TLcfMapLayer& layer, int64_t x, int64_t y, int mask, int32_t code,
               const TAutotileLinks& links);

}  // namespace quorin
