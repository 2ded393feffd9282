// Decoding and scaling a 320 x 240 movie: the share of one core that playing
// it costs (CPU time over the movie's own length; the target is below 0.1).
// The movie is MPEG-1 at 30 pictures a second, made here of moving
// gradients and noise so that every picture carries new detail.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/support/BenchMain.h"
#include "graphics/Board.h"
#include "platform/native/FfmpegMovie.h"
#include "tools/fixture/TempDir.h"

namespace quorin {

// No vector code of the program's own: FFmpeg decodes and scales as built.
const char* bench::VectorPath() {
  return "none (library code as built)";
}
namespace {

constexpr int kWidth = 320, kHeight = 240, kFps = 30, kSeconds = 4;

const std::string& BenchMovie() {
  static fixture::TTempDir dir("quorin-movie-bench");
  static const std::string path = [] {
    std::vector<std::vector<uint16_t>> frames;
    uint32_t noise = 1;
    for (int n = 0; n < kFps * kSeconds; ++n) {
      std::vector<uint16_t> picture(static_cast<size_t>(kWidth) * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          noise = noise * 1103515245u + 12345u;
          const int r = (x + n * 3) % 32, g = (y * 2 + n) % 64, b = ((x ^ y) + n) % 32;
          const int grain = static_cast<int>((noise >> 16) & 3);
          picture[static_cast<size_t>(y) * kWidth + x] =
              PackRgb565(std::min(31, r + grain), g, std::min(31, b + grain));
        }
      frames.push_back(std::move(picture));
    }
    platform::TPcmSound none;
    const std::string file = dir.File("bench.mpg");
    platform::WriteMovieFile(file, frames, kWidth, kHeight, kFps, none);
    return file;
  }();
  return path;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One playback of the whole movie at 60 frames a second of the game:
// every frame asks for the picture of its time and scales the new ones.
void PlayAt(benchmark::State& state, int scale) {
  const std::string& path = BenchMovie();
  platform::TFfmpegMovieDecoder decoder;
  const int w = kWidth * scale, h = kHeight * scale;
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
  double cpu = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    auto movie = decoder.Open(path);
    for (int64_t t = 0; movie->SeekPicture(t); t += 1000 / 60) {
      if (movie->PictureChanged()) movie->Scale(w, h, pixels.data(), w);
    }
    benchmark::DoNotOptimize(pixels.data());
    cpu += CpuSeconds() - before;
  }
  state.counters["core_share"] =
      cpu / static_cast<double>(state.iterations()) / static_cast<double>(kSeconds);
}

void MovieAtBoardSize(benchmark::State& state) {
  PlayAt(state, 1);
}
void MovieDoubled(benchmark::State& state) {
  PlayAt(state, 2);
}
BENCHMARK(MovieAtBoardSize)->Unit(benchmark::kMillisecond);
BENCHMARK(MovieDoubled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
