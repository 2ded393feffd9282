// The guess of a game's code page over a database's worth of texts (5000
// names and descriptions of some 40 bytes), as the player makes it once at
// start-up.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/BenchMain.h"
#include "graphics/CodePage.h"

namespace quorin {

// The guess has no vector code.
const char* bench::VectorPath() {
  return "none (plain C++)";
}
namespace {

constexpr int kTexts = 5000;

// Hiragana (0x82 0x9F to 0x82 0xF1) and kanji (0x88 0x9F on) in words of
// four characters, with "HP" and digits between them.
std::vector<std::string> JapaneseTexts() {
  std::vector<std::string> texts;
  for (int t = 0; t < kTexts; ++t) {
    std::string text;
    for (int w = 0; w < 4; ++w) {
      for (int c = 0; c < 4; ++c) {
        const int n = t * 31 + w * 7 + c;
        text += static_cast<char>(c % 2 ? 0x82 : 0x88 + n % 8);
        text += static_cast<char>(0x9F + n % 80);
      }
      text += w % 2 ? " HP50 " : " ";
    }
    texts.push_back(text);
  }
  return texts;
}

// Windows-1251 words: a capital, then small letters.
std::vector<std::string> CyrillicTexts() {
  std::vector<std::string> texts;
  for (int t = 0; t < kTexts; ++t) {
    std::string text;
    for (int w = 0; w < 5; ++w) {
      text += static_cast<char>(0xC0 + (t + w) % 32);
      for (int c = 0; c < 6; ++c) text += static_cast<char>(0xE0 + (t * 13 + w * 5 + c) % 32);
      text += ' ';
    }
    texts.push_back(text);
  }
  return texts;
}

void Guess(benchmark::State& state, const std::vector<std::string>& texts, ECodePage expected) {
  size_t bytes = 0;
  for (const std::string& text : texts) bytes += text.size();
  for (auto _ : state) {
    const ECodePage page = DetectCodePage(texts);
    if (page != expected) state.SkipWithError("wrong guess");
    benchmark::DoNotOptimize(page);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void GuessJapanese(benchmark::State& state) {
  Guess(state, JapaneseTexts(), ECodePage::Cp932);
}
BENCHMARK(GuessJapanese)->Unit(benchmark::kMillisecond);

void GuessCyrillic(benchmark::State& state) {
  Guess(state, CyrillicTexts(), ECodePage::Windows1251);
}
BENCHMARK(GuessCyrillic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
