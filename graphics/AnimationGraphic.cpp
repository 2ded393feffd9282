/*
 * Draws database animations from two copies of one cell sheet, a plain one and one whose cells are
 * mirrored in place. Setup stores the record first, then loads the sheets, then spreads the
 * record's timings over per-frame tables of flashes and shakes. Both drawing calls end in
 * DrawCells, which picks the sheet by mirror_ and takes the screen flash from those tables. Target
 * flash and shake are not drawn here; the owner asks for them by frame.
 */
#include "graphics/AnimationGraphic.h"

#include <algorithm>
#include <cmath>

#include "base/AssetLookup.h"
#include "graphics/AssetImage.h"

namespace quorin {
namespace {

constexpr int kCellsPerRow = 5;
constexpr int kFlashFrames = 6;
constexpr int kExtraEntries = 10;

void LoadFromAssets(TKireloSheet& sheet, const std::string& name, const char* folder) {
  LoadAssetImage(sheet, name, folder);
}

void PrepareSheet(TKireloSheet& sheet) {
  sheet.AutoSize = true;
  sheet.Transparent = true;
}

// Levels beyond the flash range act as the range's ends.
int RoundedFlashLevel(double level) {
  // NaN would pass through clamp unchanged, and converting it to int is undefined, so it counts as
  // no flash.
  if (std::isnan(level)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(level, -1.0, 64.0)));
}

}  // namespace

TLcfAnimationGraphic::TLcfAnimationGraphic() : loader_(LoadFromAssets) {
  PrepareSheet(normal_);
  PrepareSheet(mirrored_);
}

// The record and the tables stay as they were. Emptying the name lets a later SetImage load the
// same file again instead of taking it as already loaded.
void TLcfAnimationGraphic::Clear() {
  imageName_.clear();
  mirror_ = 0;
  normal_.FreeImage();
  mirrored_.FreeImage();
}

void TLcfAnimationGraphic::Setup(const TLcfAnimationItem* animation, int mirror,
                                 bool withoutFlashes) {
  // The record has to be in place before the next calls: SetImage takes the folder from it, and
  // BuildTables its frame count and timings.
  animation_ = animation;
  mirror_ = mirror;
  SetImage(animation ? animation->AnimationFile : std::string());
  BuildTables(withoutFlashes);
}

void TLcfAnimationGraphic::SetImage(const std::string& name) {
  if (name == imageName_) return;
  imageName_ = name;
  normal_.FreeImage();
  mirrored_.FreeImage();
  if (!animation_) return;
  const char* folder = animation_->LargeCells ? "Battle2" : "Battle";
  try {
    loader_(normal_, name, folder);
    loader_(mirrored_, name, folder);
  } catch (...) {
    imageName_.clear();  // a later call tries the file again
    normal_.FreeImage();
    mirrored_.FreeImage();
    throw;
  }
  BuildMirror();
}

// Every cell keeps its place and shows its mirror image: the columns of
// cells are copied in reverse order, then every row is mirrored. The copies
// are opaque so that no unmirrored pixel stays behind.
int TLcfAnimationGraphic::CellSize() const {
  return animation_ && animation_->LargeCells ? 128 : 96;
}

void TLcfAnimationGraphic::BuildMirror() {
  const int cell = CellSize();
  const bool transparent = normal_.Transparent;
  normal_.Transparent = false;
  // The two reversals cancel out for position but not for content. On a sheet five cells wide, the
  // cell in column 1 is copied to column 3, and flipping the whole sheet brings it back to column
  // 1, facing the other way.
  for (int i = 0; i < kCellsPerRow; ++i) {
    mirrored_.Draw(cell * i, 0, normal_, RectOf(cell * (4 - i), 0, cell, normal_.Height()));
  }
  normal_.Transparent = transparent;
  mirrored_.FlipHorizontal();
}

void TLcfAnimationGraphic::BuildTables(bool withoutFlashes) {
  // The extra entries leave room for effects that outlast the animation. A timing on the last of
  // 20 frames fills entries 19 to 24, and the tables then have 30.
  const size_t size = (animation_ ? animation_->FrameCount() : 0) + kExtraEntries;
  targetFlashes_.assign(size, TAnimationFlash{});
  screenFlashes_.assign(size, TAnimationFlash{});
  shakes_.assign(size, 0);
  if (withoutFlashes || !animation_) return;
  for (const TLcfAnimationTimingItem& timing : animation_->Timings) {
    if (timing.TimingFrame < 1) continue;  // before the first frame: no effect
    for (int k = 0; k < kFlashFrames; ++k) {
      // Timing frames count from 1 and table entries from 0, so a timing at frame 3 fills entries
      // 2 to 7.
      const int64_t j = int64_t{timing.TimingFrame} - 1 + k;
      if (j < 0 || j >= static_cast<int64_t>(size)) continue;
      // The flash holds, then fades. Strength 31 gives 36, cut to 31, then 31, 25, 20, 15 and 10.
      // The 64-bit product keeps extreme strengths from overflowing.
      const auto level = std::min<int64_t>(31, int64_t{timing.FlashStrength} * (7 - k) / 6);
      const TAnimationFlash flash{timing.FlashRed, timing.FlashGreen, timing.FlashBlue,
                                  static_cast<int32_t>(std::max<int64_t>(level, INT32_MIN))};
      // Timings are applied in stored order, so where two spans overlap, the later timing replaces
      // the earlier one's values instead of adding to them. The shake is written whatever the
      // scope.
      if (timing.FlashScope == 1) targetFlashes_[j] = flash;
      if (timing.FlashScope == 2) screenFlashes_[j] = flash;
      shakes_[j] = static_cast<int16_t>(timing.Shake);
    }
  }
}

void TLcfAnimationGraphic::DrawFrame(TKireloBoard& board, int x, int y, int frameIndex) {
  DrawCells(board, x, y, frameIndex, TOwnFlash{});
}

void TLcfAnimationGraphic::DrawFrameFlashed(TKireloBoard& board, int x, int y, int frameIndex,
                                            int flashRed, int flashGreen, int flashBlue,
                                            double flashLevel) {
  DrawCells(board, x, y, frameIndex,
            TOwnFlash{flashRed, flashGreen, flashBlue, RoundedFlashLevel(flashLevel)});
}

void TLcfAnimationGraphic::DrawCells(TKireloBoard& board, int x, int y, int frameIndex,
                                     const TOwnFlash& flash) {
  if (!animation_ || frameIndex < 0 || static_cast<size_t>(frameIndex) >= animation_->FrameCount())
    return;
  const int cell = CellSize();
  const double pivot = cell / 2;
  TKireloSheet& sheet = mirror_ ? mirrored_ : normal_;
  // The tables keep the size the last BuildTables gave them, so the frame is checked against them
  // apart from the record's own frame count.
  const bool inTables = static_cast<size_t>(frameIndex) < screenFlashes_.size();
  for (const TLcfAnimationCellItem& c : animation_->Frames.ItemAt(frameIndex).Cells) {
    if (!c.CellVisible) continue;
    // A pattern outside the sheet would show nothing.
    if (c.CellIndex < 0 || int64_t{c.CellIndex} / kCellsPerRow * cell >= sheet.Height()) continue;
    // Cells are numbered along the rows, five to a row. With 96-pixel cells, index 7 is column 2
    // of row 1, so its corner is at (192, 96).
    const TRect source =
        RectOf(c.CellIndex % kCellsPerRow * cell, c.CellIndex / kCellsPerRow * cell, cell, cell);
    // Mirroring also turns the layout round: a cell 30 pixels right of the centre is drawn 30
    // pixels left of it.
    const double px = mirror_ ? static_cast<double>(x) - c.CellX : static_cast<double>(x) + c.CellX;
    const double py = static_cast<double>(y) + c.CellY;
    if (inTables) {
      const TAnimationFlash& f = screenFlashes_[frameIndex];
      sheet.ScreenTone.SetFlash(f.Red, f.Green, f.Blue, f.Level, true);
    } else {
      sheet.ScreenTone.Reset(true);
    }
    // Tones and opacity belong to the sheet, not to the draw call, so they are set again for each
    // cell before it is drawn.
    sheet.OwnTone.SetFlash(flash.Red, flash.Green, flash.Blue, flash.Level, true);
    sheet.OwnTone.SetTone(c.CellRed, c.CellGreen, c.CellBlue, c.CellSaturation, true);
    sheet.Opacity = c.CellOpacity();
    board.ZoomDraw(px, py, sheet, source, pivot, pivot, c.CellZoom / 100.0);
  }
}

void TLcfAnimationGraphic::PlayFrameSounds(int frameIndex, const TSoundPlayer& play) const {
  if (!animation_ || !play) return;
  for (const TLcfAnimationTimingItem& timing : animation_->Timings) {
    if (timing.TimingFrame != frameIndex + 1) continue;
    const TLcfSound& sound = timing.TimingSound;
    if (sound.FileName == "(OFF)") continue;
    play(FindAsset(sound.FileName, "Sound", TAssetKind::Sound), sound.Volume, sound.Tempo,
         sound.Balance);
  }
}

TAnimationFlash TLcfAnimationGraphic::TargetFlash(int frameIndex) const {
  if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= targetFlashes_.size()) return {};
  return targetFlashes_[frameIndex];
}

TAnimationFlash TLcfAnimationGraphic::ScreenFlash(int frameIndex) const {
  if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= screenFlashes_.size()) return {};
  return screenFlashes_[frameIndex];
}

int TLcfAnimationGraphic::ShakeAt(int frameIndex) const {
  if (frameIndex < 0 || static_cast<size_t>(frameIndex) >= shakes_.size()) return 0;
  return shakes_[frameIndex];
}

int TLcfAnimationGraphic::TimingLength() const {
  if (!animation_ || animation_->Timings.Count() == 0) return 0;
  const auto& last = animation_->Timings.ItemAt(animation_->Timings.Count() - 1);
  // Takes the timing stored last, which need not be the one with the highest frame, and caps it:
  // 12 stays 12, 34 becomes 20.
  return std::min(20, last.TimingFrame);
}

}  // namespace quorin
