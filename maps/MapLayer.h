#pragma once
// One tile layer of a map: width x height unsigned 16-bit tile codes, row
// major, with a default code (0 below, 10000 above) and loop flags.
#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

inline constexpr uint16_t kLowerDefaultTile = 0;
inline constexpr uint16_t kUpperDefaultTile = 10000;
// A layer holds at most this many cells (and at least one row and column).
inline constexpr uint64_t kMaxLayerCells = uint64_t{1} << 24;

// True for 1 <= width, 1 <= height and width x height <= kMaxLayerCells.
bool IsValidLayerSize(int64_t width, int64_t height);

class TLcfMapLayer {
 public:
  explicit TLcfMapLayer(uint16_t defaultCode);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  uint16_t DefaultCode() const { return default_; }
  uint64_t CellCount() const { return cells_.size(); }
  bool LoopsHorizontally = false;
  bool LoopsVertically = false;

  // 20 x 15, every cell the default code.
  void Clear();
  // Keeps the cells that fit, new cells get the default code. A size outside
  // IsValidLayerSize raises EQuorinError and changes nothing.
  void Resize(int32_t width, int32_t height);
  // Every cell the default code.
  void Fill();
  // The cell; outside the layer the square wraps on looping axes (true
  // modulo); -1 when it is still outside.
  int32_t CellAt(int64_t x, int64_t y) const;
  // Ignored outside the layer.
  void SetCell(int64_t x, int64_t y, uint16_t code);

  std::span<const uint16_t> Cells() const { return cells_; }
  std::span<uint16_t> Cells() { return cells_; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint16_t default_;
  std::vector<uint16_t> cells_;
};

}  // namespace quorin
