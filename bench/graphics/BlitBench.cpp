// Sheet blits onto the 320 x 240 board beside a plain copy of the board, so
// that each blit reads as a multiple of the memory copy on the same machine.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/support/BenchMain.h"
#include "graphics/BlitPath.h"
#include "graphics/Board.h"
#include "graphics/Sheet.h"

namespace quorin {

// The blits' path (QUORIN_BLIT_PATH=scalar forces the plain row loops).
const char* bench::VectorPath() {
  return BlitPathName(CurrentBlitPath());
}
namespace {

// Index 0 marks the holes that a keyed copy skips. In row 0 it falls on x = 0, 5, 10 and so on, so
// holes are scattered through every row instead of forming long runs.
TKireloSheet MakeSheet(int width, int height) {
  TKireloSheet sheet(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y * 13) % 5 == 0 ? 0 : (x + y) & 255));
  for (int i = 0; i < 256; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 5));
  sheet.UpdateColors();
  return sheet;
}

void BoardCopy(benchmark::State& state) {
  TKireloBoard from(320, 240), to(320, 240);
  for (auto _ : state) {
    to.CopyBoard(0, 0, from.GetRect(), from);
    // Makes the board's pixels count as used, so the compiler cannot drop the copy.
    benchmark::DoNotOptimize(to.Bits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 320 * 240 * 2);
}
BENCHMARK(BoardCopy);

void PlainMemcpy(benchmark::State& state) {
  TKireloBoard from(320, 240), to(320, 240);
  for (auto _ : state) {
    // Relies on the board's rows lying end to end at two bytes a pixel, 153,600 bytes in all.
    std::memcpy(to.Bits(), from.Bits(), 320 * 240 * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 320 * 240 * 2);
}
BENCHMARK(PlainMemcpy);

// The order matters: SheetBlit tests kind >= kBlended, so both blended kinds must stay last.
enum TKind { kOpaque, kKeyed, kBlended, kKeyedBlended };

// Args: sheet size (16 or 320, meaning 320 x 240), kind.
void SheetBlit(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  TKireloSheet sheet = size == 16 ? MakeSheet(16, 16) : MakeSheet(320, 240);
  sheet.Transparent = kind == kKeyed || kind == kKeyedBlended;
  sheet.Opacity = kind >= kBlended ? 160 : 255;
  TKireloBoard board(320, 240);
  // 20 columns by 15 rows cover the same 76,800 pixels as the one large sheet. Tile 21, for
  // example, lands at (16, 16).
  const int count = size == 16 ? 300 : 1;  // a screenful of 16 x 16 tiles
  for (auto _ : state) {
    for (int i = 0; i < count; ++i)
      board.Draw((i % 20) * 16, (i / 20) * 16, sheet, sheet.GetRect());
    benchmark::DoNotOptimize(board.Bits());
    benchmark::ClobberMemory();
  }
  // An item is one blit, so compare the two sizes by time per iteration, not by item rate.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SheetBlit)
    ->ArgNames({"size", "kind"})
    ->ArgsProduct({{16, 320}, {kOpaque, kKeyed, kBlended, kKeyedBlended}});

void StretchBlit(benchmark::State& state) {
  TKireloSheet sheet = MakeSheet(160, 120);
  TKireloBoard board(320, 240);
  for (auto _ : state) {
    // Doubles the sheet in both directions to fill the board.
    board.StretchDraw(board.GetRect(), sheet, sheet.GetRect());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StretchBlit);

void RotateBlit(benchmark::State& state) {
  TKireloSheet sheet = MakeSheet(160, 120);
  TKireloBoard board(320, 240);
  for (auto _ : state) {
    // (160, 120) is the middle of the board and (80, 60) the middle of the sheet.
    board.RotateDraw(160, 120, sheet, sheet.GetRect(), 80, 60, 37, 1.5);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(RotateBlit);

}  // namespace
}  // namespace quorin
