// One full field-like frame: two 20 x 15 tile layers with animated water and
// autotiles, 50 character sprites, a changing screen tone and a translucent
// fog over the whole screen; beside it a plain copy of the 320 x 240 board.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/BenchMain.h"
#include "graphics/BlitPath.h"
#include "graphics/Board.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"

namespace quorin {

// The blits' path (QUORIN_BLIT_PATH=scalar forces the plain row loops).
const char* bench::VectorPath() {
  return BlitPathName(CurrentBlitPath());
}
namespace {

constexpr int kColumns = 20, kRows = 15;

// A tile set whose pixels are all coloured, except a hole pattern in the
// upper tiles so that their keyed copies do real work.
TKireloSheet MakeChipSet() {
  TKireloSheet sheet(480, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 480; ++x) {
      uint8_t index = static_cast<uint8_t>(1 + (x * 7 + y * 13) % 250);
      if (x >= 288 && ((x + y) % 3 == 0)) index = 0;
      sheet.SetPixel(x, y, index);
    }
  sheet.FillRect(RectOf(288, 128, 16, 16), 0);  // upper tile 0 is empty, as in real tile sets
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 3));
  sheet.UpdateColors();
  return sheet;
}

// Character sheets are mostly transparent around the figure.
void FillCharSet(TKireloSheet& sheet, const std::string&) {
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 288; ++x) {
      const int lx = x % 24;
      sheet.SetPixel(x, y, lx >= 4 && lx < 20 ? static_cast<uint8_t>(1 + (x + y) % 200) : 0);
    }
  for (int i = 0; i < 256; ++i) sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), 128, 64);
  sheet.UpdateColors();
}

struct TFieldScene {
  TFieldScene() {
    chips.SetChipSet(&record);
    chips.AdoptSheet(MakeChipSet(), "bench");
    chips.SetTransparent(true);
    chars.SetLoader(FillCharSet);
    charSheet = chars.Acquire("people");
    chars.Transparent = true;
    // Lower layer: a band of animated water, autotile shores, ground tiles.
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kColumns; ++x) {
        uint16_t id;
        if (y < 4)
          id = static_cast<uint16_t>((x + y) % 50);  // water A, variants
        else if (y < 6)
          id = static_cast<uint16_t>(4000 + (x * 3 + y) % 47);  // autotile shore
        else if (y == 6)
          id = static_cast<uint16_t>(3000 + 50 * (x % 3));  // animated tiles
        else
          id = static_cast<uint16_t>(5000 + (x + y * 3) % 144);
        lower.push_back(id);
        upper.push_back(static_cast<uint16_t>((x + y) % 4 == 0 ? 10001 + (x * y) % 140 : 10000));
      }
    fog.SetSize(320, 240);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x)
        fog.SetPixel(x, y, static_cast<uint8_t>(1 + (x / 4 + y / 4) % 8));
    for (int i = 1; i < 9; ++i) fog.SetPaletteEntry(i, 200, 200, static_cast<uint8_t>(180 + i * 8));
    fog.UpdateColors();
    fog.Transparent = true;
    fog.Opacity = 96;
  }

  void Frame(int counter) {
    // A tone in the middle of a gradual change: the tables rebuild each frame.
    const int red = 80 + counter % 20;
    chips.Sheet().ScreenTone.SetTone(red, 90, 110, 80, true);
    chars.Sheet(charSheet).ScreenTone.SetTone(red, 90, 110, 80, true);
    chips.DrawLayer(board, 0, 0, lower, kColumns, kRows, counter);
    for (int i = 0; i < 50; ++i) {
      const int x = 12 + (i * 37 + counter) % 300, y = 32 + (i * 53) % 200;
      chars.DrawCharacter(board, x, y, charSheet, i % 8, i % 4, (counter / 8 + i) % 4,
                          i % 3 == 0 ? 1 : 0);
    }
    chips.DrawLayer(board, 0, 0, upper, kColumns, kRows, counter);
    board.Draw(0, 0, fog, fog.GetRect());
  }

  TLcfChipSetItem record;
  TLcfChipSetGraphic chips;
  TLcfCharSetGraphic chars;
  int charSheet = 0;
  std::vector<uint16_t> lower, upper;
  TKireloSheet fog;
  TKireloBoard board;
};

void BM_FullFieldFrame(benchmark::State& state) {
  TFieldScene scene;
  int counter = 0;
  for (auto _ : state) {
    scene.Frame(counter++);
    benchmark::DoNotOptimize(scene.board.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullFieldFrame);

void BM_PlainBoardCopy(benchmark::State& state) {
  TKireloBoard from, to;
  from.FillRect(from.GetRect(), 10, 200, 30);
  for (auto _ : state) {
    to.CopyBoard(0, 0, from.GetRect(), from);
    benchmark::DoNotOptimize(to.Bits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainBoardCopy);

}  // namespace
}  // namespace quorin
