#pragma once
// The demo world's lower layer as it is laid out: cells hold their kind's
// base code (0, 1000, 2000, 4000 + 50 n, 5000 + k) and Shape() paints them
// all with the editor's automatic shaping, so water and autotiles take the
// edge and corner variants that match their neighbours.
#include <cstdint>
#include <vector>

#include "maps/AutotileShaping.h"

namespace quorin::demo {

// The linked autotiles of the demo's tile set picture, as the tile set
// graphic finds them.
TAutotileLinks DemoChipSetLinks();

class TLayerShaper {
 public:
  TLayerShaper(int width, int height, bool loopX = false, bool loopY = false);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Set(int x, int y, int code);
  int Get(int x, int y) const;  // -1 outside a non-looping layer
  // Paints every cell, row by row; the result is the finished layer.
  std::vector<int16_t> Shape(const TAutotileLinks& links) const;

 private:
  int width_, height_;
  bool loopX_, loopY_;
  std::vector<int> cells_;
};

}  // namespace quorin::demo
