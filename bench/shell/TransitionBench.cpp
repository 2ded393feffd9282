// Cost of the screen transitions per presented frame, on a virtual clock
// with a headless display (the frame budget at 60 frames per second is
// 16.7 ms; the moving types redraw the whole screen every step).
#include <benchmark/benchmark.h>

#include "bench/support/BenchMain.h"
#include "graphics/BlitPath.h"
#include "shell/Scene.h"
#include "tests/support/FrameHarness.h"

namespace quorin {

// The blits' path (QUORIN_BLIT_PATH=scalar forces the plain row loops).
const char* bench::VectorPath() {
  return BlitPathName(CurrentBlitPath());
}
namespace {

class TStillScene : public TLcfScene {
 public:
  using TLcfScene::TLcfScene;
  void Draw() override {
    TKireloBoard& board = Display().Board();
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) board.ScanLine(y)[x] = static_cast<uint16_t>(x * 97 + y * 31);
    }
  }
  void Update() override {}
};

void BM_ShowScreen(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  testing::TFrameHarness h;
  TStillScene scene(*h.draw, h.input);
  for (auto _ : state) {
    h.draw->Board().SetBrightness(100);
    scene.ShowScreen(type);
  }
  // One ShowScreen is 41 frames (34 for a fade-in).
  state.counters["frame_us"] = benchmark::Counter(
      41.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ShowScreen)
    ->ArgName("type")
    ->Arg(0)   // cross-fade
    ->Arg(1)   // dissolve
    ->Arg(12)  // scroll
    ->Arg(16)  // zoom
    ->Arg(17)  // mosaic
    ->Arg(18)  // waver
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
