// Database battle animations drawn frame by frame: whatever values a record
// holds (flash strengths and colours, cell tones, transparency, zoom,
// positions, patterns), building its tables and drawing every frame, plain
// and flashed, normal and mirrored, stays defined.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "database/DataBase.h"
#include "graphics/AnimationGraphic.h"
#include "graphics/Board.h"

namespace {

using namespace quorin;

constexpr size_t kAnimations = 4;
constexpr size_t kFrames = 8;

// The image stands in for the file: five columns and two rows of cells in
// a few colours, so that every tone and flash reaches drawn pixels.
void PaintCells(TKireloSheet& sheet, const std::string& /*name*/, const char* folder) {
  const int cell = std::string_view(folder) == "Battle2" ? 128 : 96;
  sheet.SetSize(5 * cell, 2 * cell);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel(x, y, static_cast<uint8_t>(x / 16 % 4));
  for (int i = 1; i < 4; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(80 * i), static_cast<uint8_t>(255 - 60 * i),
                          static_cast<uint8_t>(40 * i));
  sheet.UpdateColors();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto db = std::make_unique<TLcfDataBase>();
  static TKireloBoard board;
  db->Reset();
  try {
    db->ParseDatabase(std::span<const uint8_t>(data, size));
  } catch (const EQuorinError&) {
    return 0;
  }
  const size_t animations = std::min(db->Animation.Count(), kAnimations);
  for (size_t a = 0; a < animations; ++a) {
    const TLcfAnimationItem& animation = db->Animation.ItemAt(a);
    const int frames = static_cast<int>(std::min(animation.FrameCount(), kFrames));
    for (int mirror = 0; mirror < 2; ++mirror) {
      TLcfAnimationGraphic graphic;
      graphic.SetLoader(PaintCells);
      graphic.Setup(&animation, mirror, false);
      for (int k = 0; k < frames; ++k) {
        const TAnimationFlash target = graphic.TargetFlash(k);
        graphic.DrawFrame(board, 160, 120, k);
        graphic.DrawFrameFlashed(board, 160, 120, k, target.Red, target.Green, target.Blue,
                                 target.Level);
        graphic.ShakeAt(k);
      }
      graphic.TimingLength();
    }
  }
  return 0;
}
