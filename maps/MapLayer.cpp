/*
 * Keeps a layer's tiles in one row-major vector, with cell (x, y) at x + y * width. Resizing
 * builds a second vector and swaps it in. Reads may wrap on a looping axis, but writes outside the
 * layer are dropped even there.
 */
#include "maps/MapLayer.h"

#include <algorithm>
#include <string>

#include "base/Errors.h"

namespace quorin {

bool IsValidLayerSize(int64_t width, int64_t height) {
  if (width < 1 || height < 1) return false;
  // Bounding each side first keeps the product at or below 2^48, so the multiplication can't
  // overflow.
  if (width > static_cast<int64_t>(kMaxLayerCells) || height > static_cast<int64_t>(kMaxLayerCells))
    return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxLayerCells;
}

TLcfMapLayer::TLcfMapLayer(uint16_t defaultCode) : default_(defaultCode) {
  Clear();
}

void TLcfMapLayer::Clear() {
  width_ = 20;
  height_ = 15;
  cells_.assign(static_cast<size_t>(width_) * height_, default_);
}

void TLcfMapLayer::Resize(int32_t width, int32_t height) {
  if (!IsValidLayerSize(width, height))
    throw EQuorinError("Invalid map layer size " + std::to_string(width) + " x " +
                       std::to_string(height) + ".");
  if (width == width_ && height == height_) return;
  std::vector<uint16_t> cells(static_cast<size_t>(width) * static_cast<size_t>(height), default_);
  const int32_t keepW = std::min(width, width_);
  const int32_t keepH = std::min(height, height_);
  // Rows are copied one by one because their starts move with the width: row 2 begins at 40 when
  // 20 wide, at 60 when 30 wide.
  for (int32_t y = 0; y < keepH; ++y) {
    const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::copy(from, from + keepW, cells.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  // Members change only once the new vector is complete, so a failed allocation leaves the layer
  // as it was.
  cells_ = std::move(cells);
  width_ = width;
  height_ = height;
}

void TLcfMapLayer::Fill() {
  std::fill(cells_.begin(), cells_.end(), default_);
}

namespace {

// The % operator keeps the sign of v: -1 with size 20 gives -1, which becomes 19.
int64_t Wrap(int64_t v, int64_t size) {
  const int64_t r = v % size;
  return r < 0 ? r + size : r;
}

}  // namespace

int32_t TLcfMapLayer::CellAt(int64_t x, int64_t y) const {
  if (x < 0 || x >= width_) {
    if (!LoopsHorizontally) return -1;
    x = Wrap(x, width_);
  }
  if (y < 0 || y >= height_) {
    if (!LoopsVertically) return -1;
    y = Wrap(y, height_);
  }
  return cells_[static_cast<size_t>(x + y * width_)];
}

void TLcfMapLayer::SetCell(int64_t x, int64_t y, uint16_t code) {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return;
  cells_[static_cast<size_t>(x + y * width_)] = code;
}

}  // namespace quorin
