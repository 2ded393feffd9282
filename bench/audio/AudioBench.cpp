// Cost of rendering one second of audio, as a fraction of real time
// ("cpu_per_audio_second", the process's processor time over all its threads;
// the target is below 0.05 of one core).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "audio/AudioFacade.h"
#include "audio/MP3Player.h"
#include "audio/Mixer.h"
#include "bench/support/BenchMain.h"
#include "platform/native/FfmpegDecoder.h"
#include "platform/native/NativeAudio.h"
#include "tests/support/AudioFixtures.h"

namespace quorin {

// No vector code of the program's own: the synthesizer and the decoders run
// as their libraries were built.
const char* bench::VectorPath() {
  return "none (library code as built)";
}
namespace {

constexpr int kRate = 44100;
constexpr size_t kBlock = 512;

void RenderOneSecond(platform::IAudioRenderer& renderer, std::vector<float>& buffer) {
  buffer.resize(kBlock * 2);
  for (size_t done = 0; done < kRate; done += kBlock) {
    const size_t n = std::min<size_t>(kBlock, kRate - done);
    renderer.Prepare(n);
    renderer.Render(buffer.data(), n);
  }
  benchmark::DoNotOptimize(buffer.data());
}

void Report(benchmark::State& state) {
  state.counters["cpu_per_audio_second"] = benchmark::Counter(
      1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Mixer16Voices(benchmark::State& state) {
  TAudioMixer mixer(kRate);
  auto sound = std::make_shared<platform::TPcmSound>(testing::Tone(440, 1.3, 22050, 2));
  for (int i = 0; i < 16; ++i) {
    const auto v = mixer.AddVoice(sound);
    mixer.SetFrequency(v, 11025 + i * 2000);
    mixer.SetVolume(v, -i * 100);
    mixer.SetPan(v, i * 300 - 2400);
    mixer.Play(v, true);
  }
  std::vector<float> buffer;
  for (auto _ : state) RenderOneSecond(mixer, buffer);
  Report(state);
}
BENCHMARK(BM_Mixer16Voices)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Eight channels of chords, a note every eighth.
testing::TBytes BusySong() {
  testing::TTrack track;
  for (int ch = 0; ch < 8; ++ch)
    track.Event(0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(ch * 8)});
  for (int bar = 0; bar < 64; ++bar) {
    for (int ch = 0; ch < 8; ++ch) {
      track.Event(
          0, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(48 + ch * 3 + bar % 12), 90});
    }
    for (int ch = 0; ch < 8; ++ch) {
      track.Event(ch == 0 ? 240 : 0, {static_cast<uint8_t>(0x80 | ch),
                                      static_cast<uint8_t>(48 + ch * 3 + bar % 12), 0});
    }
  }
  return testing::MidiFile(480, {track.End()});
}

// The song with the player's synthesizer settings; with an argument, with
// that interpolation instead (4, the library's own, shows what the default
// saves).
void BM_MidiSong(benchmark::State& state) {
  if (!std::filesystem::exists(platform::kDefaultSoundFont)) {
    state.SkipWithError("no soundfont");
    return;
  }
  testing::TTempFolder folder;
  platform::TVirtualClock clock;
  platform::TNativeAudioSettings settings;
  if (state.range(0) >= 0) settings.Synth.Interpolation = static_cast<int>(state.range(0));
  TAudioSonvira audio(platform::OfflineAudioSystem(clock, kRate, settings));
  if (!audio.InitMidi() || !audio.PlayMusic(folder.Write("busy.mid", BusySong()))) {
    state.SkipWithError("MIDI does not play");
    return;
  }
  TAudioMixer& mixer = audio.Engine()->Mixer();
  std::vector<float> buffer;
  for (auto _ : state) RenderOneSecond(mixer, buffer);
  Report(state);
}
BENCHMARK(BM_MidiSong)
    ->ArgName("interpolation")
    ->Arg(-1)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_Mp3Stream(benchmark::State& state) {
  if (!platform::HaveMp3Encoder()) {
    state.SkipWithError("no MP3 encoder for the sample");
    return;
  }
  testing::TTempFolder folder;
  const std::string path =
      folder.Write("music.mp3", platform::EncodeMp3(testing::Tone(440, 5.0, kRate, 2)));
  platform::TVirtualClock clock;
  platform::TFfmpegAudioDecoder decoder;
  TAudioMixer mixer(kRate);
  TMP3Player player(mixer, clock, decoder, false);  // decoding counted in the cost
  player.Play(path);
  std::vector<float> buffer;
  for (auto _ : state) RenderOneSecond(mixer, buffer);
  Report(state);
}
BENCHMARK(BM_Mp3Stream)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin
