// Battle animation graphics: flash and shake tables, the mirrored sheet and
// cell placement.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "base/AssetLookup.h"
#include "base/Errors.h"
#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"
#include "graphics/AnimationGraphic.h"
#include "tests/support/TilesTestSupport.h"

namespace quorin {
namespace {

using testing::IndexOfColour;

TLcfAnimationTimingItem& AddTiming(TLcfAnimationItem& anim, int frame, int scope, int strength,
                                   int shake = 0) {
  TLcfAnimationTimingItem& t = anim.Timings.Append();
  t.TimingFrame = frame;
  t.FlashScope = static_cast<uint8_t>(scope);
  t.FlashRed = 31;
  t.FlashGreen = 10;
  t.FlashBlue = 0;
  t.FlashStrength = strength;
  t.Shake = shake;
  return t;
}

std::vector<int> Levels(const TLcfAnimationGraphic& g, bool screen, int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i)
    out.push_back((screen ? g.ScreenFlash(i) : g.TargetFlash(i)).Level);
  return out;
}

TEST(AnimationGraphic, FlashTables) {
  struct Case {
    int strength;
    std::vector<int> levels;  // frame indexes 1..8 (frames 2 to 9)
  };
  const Case cases[] = {{31, {0, 31, 31, 25, 20, 15, 10, 0}}, {12, {0, 14, 12, 10, 8, 6, 4, 0}}};
  for (const Case& c : cases) {
    TLcfAnimationItem anim;
    AddTiming(anim, 3, 1, c.strength);
    TLcfAnimationGraphic g;
    g.Setup(&anim, 0, false);
    EXPECT_EQ(Levels(g, false, 1, 8), c.levels) << c.strength;
    EXPECT_EQ(Levels(g, true, 1, 8), std::vector<int>(8, 0));
    EXPECT_EQ(g.TargetFlash(2), (TAnimationFlash{31, 10, 0, c.levels[1]}));
  }

  // Two screen flashes one frame apart: the later one overwrites the
  // overlap. The shake is written for any scope.
  TLcfAnimationItem anim;
  AddTiming(anim, 3, 2, 31, 1);
  AddTiming(anim, 4, 2, 12, 2);
  AddTiming(anim, 0, 1, 31, 1);   // before frame 1: writes nothing
  AddTiming(anim, 29, 1, 31, 1);  // the tables hold 30 entries: only index 28 and 29
  TLcfAnimationGraphic g;
  g.Setup(&anim, 0, false);
  EXPECT_EQ(Levels(g, true, 1, 9), (std::vector<int>{0, 31, 14, 12, 10, 8, 6, 4, 0}));
  EXPECT_EQ(g.ShakeAt(2), 1);
  EXPECT_EQ(g.ShakeAt(3), 2);
  EXPECT_EQ(g.ShakeAt(8), 2);
  EXPECT_EQ(g.ShakeAt(9), 0);
  EXPECT_EQ(g.TargetFlash(0).Level, 0);
  EXPECT_EQ(Levels(g, false, 27, 30), (std::vector<int>{0, 31, 31, 0}));
  EXPECT_EQ(g.TimingLength(), 20);  // the last timing's frame, at most 20

  g.BuildTables(true);
  EXPECT_EQ(g.ScreenFlash(3).Level, 0);
  EXPECT_EQ(g.ShakeAt(3), 0);
}

// A strip of five 96 x 96 cells: cell n is index 1 + 2n on its left half and
// 2 + 2n on its right half, except that cell 0's first 10 columns are 0.
void PaintStrip(TKireloSheet& sheet, const std::string&, const char* folder) {
  EXPECT_STREQ(folder, "Battle");
  sheet.SetSize(480, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 480; ++x) {
      const int n = x / 96, local = x % 96;
      sheet.SetPixel(x, y,
                     n == 0 && local < 10 ? 0 : static_cast<uint8_t>(1 + 2 * n + (local >= 48)));
    }
  testing::SetIndexPalette(sheet);
}

TEST(AnimationGraphic, MirroredSheetMirrorsEveryCellInPlace) {
  TLcfAnimationItem anim;
  anim.AnimationFile = "strip";
  TLcfAnimationGraphic g;
  g.SetLoader(PaintStrip);
  g.Setup(&anim, 1, true);
  const TKireloSheet& m = g.MirroredSheet();
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(m.Pixel(96 * n, 0), 2 + 2 * n) << n;
    EXPECT_EQ(m.Pixel(96 * n + 95, 5), n == 0 ? 0 : 1 + 2 * n) << n;
  }
  // Cell 0's transparent columns are at its right edge now.
  EXPECT_EQ(m.Pixel(86, 0), 0);
  EXPECT_EQ(m.Pixel(85, 0), 1);
}

TEST(AnimationGraphic, CellsAreCentredAndMirroredOffsetsNegated) {
  TLcfAnimationItem anim;
  anim.AnimationFile = "strip";
  TLcfAnimationCellItem& cell = anim.Frames.ItemAt(0).Cells.Append();
  cell.CellIndex = 1;
  cell.CellX = 20;
  cell.CellY = -8;
  TLcfAnimationGraphic g;
  g.SetLoader(PaintStrip);

  g.Setup(&anim, 0, true);
  TKireloBoard board;
  g.DrawFrame(board, 160, 120, 0);
  // Cell 1 centred on (180, 112): from (132, 64) to (227, 159).
  EXPECT_EQ(IndexOfColour(board.Pixel(132, 64)), 3);
  EXPECT_EQ(IndexOfColour(board.Pixel(227, 159)), 4);
  EXPECT_EQ(board.Pixel(131, 64), 0);

  g.Setup(&anim, 1, true);
  board.Clear();
  g.DrawFrame(board, 160, 120, 0);
  // Mirrored: centred on (140, 112), showing the cell mirrored.
  EXPECT_EQ(IndexOfColour(board.Pixel(92, 64)), 4);
  EXPECT_EQ(IndexOfColour(board.Pixel(187, 64)), 3);
  EXPECT_EQ(board.Pixel(188, 64), 0);
  // Frames outside the list draw nothing.
  board.Clear();
  g.DrawFrame(board, 160, 120, 20);
  g.DrawFrame(board, 160, 120, -1);
  EXPECT_EQ(board.Pixel(100, 100), 0);
}

TEST(AnimationGraphic, CellToneTransparencyAndExtraFlash) {
  TLcfAnimationItem anim;
  anim.AnimationFile = "strip";
  TLcfAnimationCellItem& cell = anim.Frames.ItemAt(0).Cells.Append();
  cell.CellIndex = 4;  // index 9 on the left half: red 9, green 0
  TLcfAnimationGraphic g;
  g.SetLoader(PaintStrip);
  g.Setup(&anim, 0, true);
  TKireloBoard board;

  cell.CellRed = 0;
  g.DrawFrame(board, 160, 120, 0);
  EXPECT_EQ(board.Pixel(113, 73), 0);  // red toned away
  cell.CellRed = 100;
  cell.CellTransparency = 50;  // opacity 127 over black: red 9 * 128 div 256
  g.DrawFrame(board, 160, 120, 0);
  EXPECT_EQ(board.Pixel(113, 73), 4 << 11);
  cell.CellTransparency = 0;
  // Level 31.5 rounds to 32: the flash colour replaces the cell's.
  g.DrawFrameFlashed(board, 160, 120, 0, 0, 0, 31, 31.5);
  EXPECT_EQ(board.Pixel(113, 73), 31);
  // A plain draw afterwards carries no flash.
  g.DrawFrame(board, 160, 120, 0);
  EXPECT_EQ(board.Pixel(113, 73), 9 << 11);
}

// Five 128 x 128 cells: cell n is index 1 + n.
void PaintLargeStrip(TKireloSheet& sheet, const std::string&, const char* folder) {
  EXPECT_STREQ(folder, "Battle2");
  sheet.SetSize(640, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 640; ++x) sheet.SetPixel(x, y, static_cast<uint8_t>(1 + x / 128));
  testing::SetIndexPalette(sheet);
}

TEST(AnimationGraphic, ARecordWithLargeCellsDrawsCellsOf128Pixels) {
  TLcfAnimationItem anim;
  anim.AnimationFile = "large";
  anim.LargeCells = 1;
  anim.Frames.ItemAt(0).Cells.Append().CellIndex = 1;
  TLcfAnimationGraphic g;
  g.SetLoader(PaintLargeStrip);
  g.Setup(&anim, 0, true);
  TKireloBoard board;
  g.DrawFrame(board, 160, 120, 0);
  // Cell 1 centred on (160, 120): from (96, 56) to (223, 183).
  EXPECT_EQ(IndexOfColour(board.Pixel(96, 56)), 2);
  EXPECT_EQ(IndexOfColour(board.Pixel(223, 183)), 2);
  EXPECT_EQ(board.Pixel(95, 56), 0);
  EXPECT_EQ(board.Pixel(224, 183), 0);
}

TEST(AnimationGraphic, RecordValuesOfAnySizeStayInTheirRanges) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  {
    // min(31, strength x (7 - k) div 6) for the six frames of a flash.
    TLcfAnimationItem anim;
    AddTiming(anim, 1, 1, 400000000);
    AddTiming(anim, 8, 1, -400000000);
    TLcfAnimationGraphic g;
    g.Setup(&anim, 0, false);
    EXPECT_EQ(Levels(g, false, 0, 5), std::vector<int>(6, 31));
    EXPECT_EQ(Levels(g, false, 7, 12), (std::vector<int>{-466666666, -400000000, -333333333,
                                                         -266666666, -200000000, -133333333}));
  }
  // Cell 4 is red 9 at (113, 73) when centred on (160, 120).
  struct Case {
    const char* name;
    void (*set)(TLcfAnimationCellItem&);
    uint16_t pixel;
  };
  const Case cases[] = {
      {"plain", [](TLcfAnimationCellItem&) {}, 9 << 11},
      {"transparency far below 0", [](TLcfAnimationCellItem& c) { c.CellTransparency = kMin; },
       9 << 11},
      {"transparency far above 100", [](TLcfAnimationCellItem& c) { c.CellTransparency = kMax; },
       0},
      {"red tone far above 200", [](TLcfAnimationCellItem& c) { c.CellRed = kMax; }, 31 << 11},
      {"red tone far below 0", [](TLcfAnimationCellItem& c) { c.CellRed = kMin; }, 0},
      {"far off to the right", [](TLcfAnimationCellItem& c) { c.CellX = kMax; }, 0},
      {"far off above", [](TLcfAnimationCellItem& c) { c.CellY = kMin; }, 0},
      {"a pattern beyond the sheet", [](TLcfAnimationCellItem& c) { c.CellIndex = kMax; }, 0},
      {"a pattern below 0", [](TLcfAnimationCellItem& c) { c.CellIndex = kMin; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLcfAnimationItem anim;
    anim.AnimationFile = "strip";
    TLcfAnimationCellItem& cell = anim.Frames.ItemAt(0).Cells.Append();
    cell.CellIndex = 4;
    c.set(cell);
    TLcfAnimationGraphic g;
    g.SetLoader(PaintStrip);
    g.Setup(&anim, 0, true);
    TKireloBoard board;
    g.DrawFrame(board, 160, 120, 0);
    EXPECT_EQ(board.Pixel(113, 73), c.pixel);
  }
}

TEST(AnimationGraphic, ImageLoadsOnceAndAFailureIsRetried) {
  TLcfAnimationItem anim;
  anim.AnimationFile = "strip";
  anim.LargeCells = 1;
  int loads = 0;
  bool fail = true;
  TLcfAnimationGraphic g;
  g.SetLoader([&](TKireloSheet& sheet, const std::string&, const char* folder) {
    EXPECT_STREQ(folder, "Battle2");
    if (fail) throw EQuorinError("no image");
    ++loads;
    sheet.SetSize(640, 128);
  });
  EXPECT_THROW(g.Setup(&anim, 0, false), EQuorinError);
  fail = false;
  g.Setup(&anim, 0, false);
  g.Setup(&anim, 1, false);  // same name: not loaded again
  EXPECT_EQ(loads, 2);       // the normal and the mirrored sheet
  EXPECT_EQ(g.MirroredSheet().Width(), 640);
  g.Clear();
  EXPECT_EQ(g.ImageName(), "");
  EXPECT_EQ(g.NormalSheet().Width(), 0);
}

TEST(AnimationGraphic, FrameSoundsSkipOff) {
  TLcfAnimationItem anim;
  AddTiming(anim, 2, 0, 0).TimingSound.FileName = "(OFF)";
  TLcfAnimationTimingItem& t = AddTiming(anim, 2, 0, 0);
  t.TimingSound.FileName = "Blow";
  t.TimingSound.Volume = 80;
  AddTiming(anim, 3, 0, 0).TimingSound.FileName = "Later";
  TLcfAnimationGraphic g;
  g.Setup(&anim, 0, true);
  auto files = std::make_unique<TMemoryFileSystem>();
  files->AddFile("/game/Sound/Blow.wav", "");
  auto disk = SetFileSystem(std::move(files));
  Globals().ProgramFolder = "/game/";
  InvalidateAssetCache();
  std::vector<std::string> played;
  g.PlayFrameSounds(1, [&](const std::string& path, int volume, int, int) {
    played.push_back(path + "@" + std::to_string(volume));
  });
  SetFileSystem(std::move(disk));
  Globals().Reset();
  InvalidateAssetCache();
  EXPECT_EQ(played, (std::vector<std::string>{"/game/Sound/Blow.wav@80"}));
}

}  // namespace
}  // namespace quorin
