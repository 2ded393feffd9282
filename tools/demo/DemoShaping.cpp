/*
 * Collects base codes in a plain grid through Set, then has Shape copy them into a TLcfMapLayer
 * and paint them with the autotile links that DemoChipSetLinks reads from the demo's tile set
 * picture.
 */
#include "tools/demo/DemoShaping.h"

#include "graphics/ChipSetGraphic.h"
#include "tools/demo/DemoChipSet.h"
#include "tools/demo/DemoGame.h"

namespace quorin::demo {

TAutotileLinks DemoChipSetLinks() {
  TKireloSheet sheet(TLcfChipSetGraphic::kSheetWidth, TLcfChipSetGraphic::kSheetHeight);
  sheet.LoadFromMemory(EncodePng(MakeChipSet()));
  TLcfChipSetGraphic chips;
  chips.AdoptSheet(sheet, "demo");
  TAutotileLinks links;
  for (int block = 0; block < TAutotileLinks::kBlocks; ++block)
    links.Linked[static_cast<size_t>(block)] = chips.LinkedAutotile(block);
  return links;
}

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
  // The second modulo step lifts negative results: with width 64, x = -1 gives -1, then 63.
  if (loopX_) x = ((x % width_) + width_) % width_;
  if (loopY_) y = ((y % height_) + height_) % height_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return cells_[static_cast<size_t>(y * width_ + x)];
}

std::vector<int16_t> TLayerShaper::Shape(const TAutotileLinks& links) const {
  TLcfMapLayer layer(kLowerDefaultTile);
  layer.Resize(width_, height_);
  layer.LoopsHorizontally = loopX_;
  layer.LoopsVertically = loopY_;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) layer.SetCell(x, y, static_cast<uint16_t>(Get(x, y)));
  // Painting starts once the whole layer holds its base codes. Each call takes its code from
  // cells_, which stays unchanged, so a variant written to the layer by an earlier call is never
  // taken as a base code.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      PaintTile(layer, x, y, static_cast<uint16_t>(Get(x, y)), links);
  return std::vector<int16_t>(layer.Cells().begin(), layer.Cells().end());
}

}  // namespace quorin::demo
