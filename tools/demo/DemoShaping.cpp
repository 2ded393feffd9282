#include "tools/demo/DemoShaping.h"

#include <algorithm>

namespace quorin::demo {
namespace {

// Canonical neighbour masks, in shape order.
constexpr int kCanonical[47] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10, 11,
                                12,  13,  14,  15,  25,  27,  29,  31,  35,  39,  43, 47,
                                70,  78,  71,  79,  140, 141, 142, 143, 95,  175, 59, 63,
                                103, 111, 206, 207, 157, 159, 127, 191, 223, 239, 255};

// Neighbour bits: 1 above-left, 2 above-right, 4 below-right, 8 below-left,
// 16 left, 32 above, 64 right, 128 below.
struct TNeighbour {
  int Dx, Dy, Bit;
};
constexpr TNeighbour kNeighbours[8] = {{-1, -1, 1}, {1, -1, 2},  {1, 1, 4},  {-1, 1, 8},
                                       {-1, 0, 16}, {0, -1, 32}, {1, 0, 64}, {0, 1, 128}};

}  // namespace

TLayerShaper::TLayerShaper(int width, int height, bool loopX, bool loopY)
    : width_(width),
      height_(height),
      loopX_(loopX),
      loopY_(loopY),
      cells_(static_cast<size_t>(width * height), 5000) {}

void TLayerShaper::Set(int x, int y, int code) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_)
    cells_[static_cast<size_t>(y * width_ + x)] = code;
}

int TLayerShaper::Get(int x, int y) const {
  if (loopX_) x = ((x % width_) + width_) % width_;
  if (loopY_) y = ((y % height_) + height_) % height_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return cells_[static_cast<size_t>(y * width_ + x)];
}

int TLayerShaper::BlockIndex(int code) {
  if (code < 0) return -1;
  if (code < 3000) return code / 1000;
  if (code < 4000) return (code - 3000) / 50 + 3;
  if (code < 5000) return (code - 4000) / 50 + 6;
  return code - 4982;
}

int TLayerShaper::BaseCode(int block) {
  if (block <= 2) return block * 1000;
  if (block <= 5) return block * 50 + 2850;
  if (block <= 17) return block * 50 + 3700;
  return block + 4982;
}

int TLayerShaper::ShapeOf(int mask) {
  int m = mask;
  if (mask & 16) m |= 1 | 8;
  if (mask & 32) m |= 1 | 2;
  if (mask & 64) m |= 2 | 4;
  if (mask & 128) m |= 4 | 8;
  for (int s = 0; s < 47; ++s)
    if (kCanonical[s] == m) return s;
  return 0;
}

int TLayerShaper::ShapeCell(int x, int y) const {
  int code = Get(x, y);
  int block = BlockIndex(code);
  if (block < 0 || block >= 18 || (block >= 3 && block <= 5)) return code;
  int neighbour[8];
  int mask = 0;
  for (int i = 0; i < 8; ++i) {
    int n = BlockIndex(Get(x + kNeighbours[i].Dx, y + kNeighbours[i].Dy));
    neighbour[i] = n;
    // This tile set links no autotiles to each other.
    if (n != -1 && n != block && (block >= 6 || n >= 6)) mask |= kNeighbours[i].Bit;
  }
  int result = BaseCode(block) + ShapeOf(mask);
  if (block < 3) {
    auto below2 = [](int n) { return n < 2; };  // outside counts as below 2
    auto side = [&](int i) { return block == 2 ? below2(neighbour[i]) : neighbour[i] == 2; };
    auto diagonal = [&](int i) {
      return block == 2 ? below2(neighbour[i]) : (mask & kNeighbours[i].Bit) == 0;
    };
    int k = 0;
    if (side(5) && side(4) && diagonal(0)) k += 1;
    if (side(5) && side(6) && diagonal(1)) k += 2;
    if (side(7) && side(4) && diagonal(3)) k += 4;
    if (side(7) && side(6) && diagonal(2)) k += 8;
    result += 50 * k;
  }
  return result;
}

std::vector<int16_t> TLayerShaper::Shape() const {
  std::vector<int16_t> out(cells_.size());
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      out[static_cast<size_t>(y * width_ + x)] = static_cast<int16_t>(ShapeCell(x, y));
  return out;
}

}  // namespace quorin::demo
