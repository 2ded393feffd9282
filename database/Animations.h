#pragma once
// Battle animations: a cell sheet, timed sounds, flashes and shakes, and the
// frames of cells. Each animation keeps the encoded bytes it was read from,
// so that reading the same unchanged database again skips the parse.
#include <algorithm>
#include <cstdint>
#include <string>

#include "database/Music.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfAnimationTimingItem : public TCatalogItem {
 public:
  int32_t TimingFrame = 0;  // 1-based frame number
  TLcfSound TimingSound;
  uint8_t FlashScope = 0;  // 0 none, 1 the target, 2 the screen
  int32_t FlashRed = 31;
  int32_t FlashGreen = 31;
  int32_t FlashBlue = 31;
  int32_t FlashStrength = 31;
  int32_t Shake = 0;

  TLcfAnimationTimingItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfAnimationTiming : public TCatalogOf<TLcfAnimationTimingItem> {
 public:
  TLcfAnimationTiming() : TCatalogOf("Animation timing") {}
};

class TLcfAnimationCellItem : public TCatalogItem {
 public:
  uint8_t CellVisible = 1;
  int32_t CellIndex = 0;  // 5 cells per row of the sheet
  int32_t CellX = 0;
  int32_t CellY = 0;
  int32_t CellZoom = 100;
  int32_t CellRed = 100;
  int32_t CellGreen = 100;
  int32_t CellBlue = 100;
  int32_t CellSaturation = 100;
  int32_t CellTransparency = 0;

  TLcfAnimationCellItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // Opacity 0..255 from the transparency per cent (of any size).
  int32_t CellOpacity() const {
    return static_cast<int32_t>(
        std::clamp<int64_t>((100 - int64_t{CellTransparency}) * 255 / 100, 0, 255));
  }
};

class TLcfAnimationCell : public TCatalogOf<TLcfAnimationCellItem> {
 public:
  TLcfAnimationCell() : TCatalogOf("Animation cell") {}
};

class TLcfAnimationPatternItem : public TCatalogItem {
 public:
  TLcfAnimationCell Cells;

  TLcfAnimationPatternItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfAnimationPattern : public TCatalogOf<TLcfAnimationPatternItem> {
 public:
  TLcfAnimationPattern() : TCatalogOf("Animation frame") {}
};

constexpr int kAnimationDefaultFrames = 20;

class TLcfAnimationItem : public TCatalogItem {
 public:
  std::string Name;
  std::string AnimationFile;
  uint8_t LargeCells = 0;  // 0: 96 x 96 cells ("Battle"), else 128 x 128 ("Battle2")
  TLcfAnimationTiming Timings;
  uint8_t Scope = 0;            // 0 on each target, 1 on the screen
  uint8_t Position = 2;         // 0 top, 1 middle, 2 bottom
  TLcfAnimationPattern Frames;  // Clear: 20 empty frames

  TLcfAnimationItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  size_t FrameCount() const { return Frames.Count(); }

  // Reading keeps the fields when the bytes equal the ones this item was last
  // read from (or written as); otherwise it parses them.
  void LoadFromStream(TReader& reader) override;
  // Writes the fields (never a stale copy) and keeps the bytes as the copy.
  void SaveToStream(TWriter& writer) override;

  bool NeedsParsing() const { return needsParsing_; }
  const TBytes& RawCopy() const { return rawCopy_; }

 protected:
  void AfterClear() override { needsParsing_ = true; }

 private:
  TBytes rawCopy_;
  bool needsParsing_ = true;
};

// The animation list reuses the items it already holds, by ID, when loading.
class TLcfAnimation : public TCatalogOf<TLcfAnimationItem> {
 public:
  TLcfAnimation() : TCatalogOf("Battle animation") {}
  void LoadFromStream(TReader& reader) override;
};

}  // namespace quorin
