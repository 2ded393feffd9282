#pragma once
// Gives every water and autotile cell of a lower layer the edge and corner
// variant that matches its neighbours, the way a map editor does when tiles
// are painted. Cells hold their kind's base code (0, 1000, 2000, 4000 + 50 n,
// 5000 + k); Shape() turns them into final codes.
#include <cstdint>
#include <vector>

namespace quorin::demo {

class TLayerShaper {
 public:
  TLayerShaper(int width, int height, bool loopX = false, bool loopY = false);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Set(int x, int y, int code);
  int Get(int x, int y) const;  // -1 outside a non-looping layer
  // Shapes every cell; the result is the finished layer, row by row.
  std::vector<int16_t> Shape() const;

  static int BlockIndex(int code);
  static int BaseCode(int block);
  // Index of the canonical form of a neighbour mask in the shape list.
  static int ShapeOf(int mask);

 private:
  int ShapeCell(int x, int y) const;
  int width_, height_;
  bool loopX_, loopY_;
  std::vector<int> cells_;
};

}  // namespace quorin::demo
