/*
 * Parses the audio tool's command line, then either plays the file on the sound device or renders
 * it into a WAV file. Both paths start the file through the same helper and update the audio every
 * 50 ms until the requested time is over or a sound effect has ended. Rendering moves a virtual
 * clock in 10 ms steps, while playing sleeps on the steady clock.
 */
#include "tools/audio/AudioTool.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "audio/AudioFacade.h"
#include "audio/WaveFile.h"
#include "platform/Clock.h"
#include "platform/native/NativeAudio.h"

namespace quorin::tools {

namespace {

constexpr const char* kUsage =
    "usage: quorin-audio FILE [--seconds S] [--tempo P] [--volume V] [--balance B] "
    "[--out OUT.wav] [--soundfont SF2]";

bool ParseNumber(const std::string& text, double& value) {
  // std::stod throws when there is no number or it is out of range, and the catch turns that into
  // false. It stops at the first character it cannot use, so comparing used with the length
  // rejects "12x", and isfinite rejects "inf" and "nan".
  try {
    size_t used = 0;
    value = std::stod(text, &used);
    return used == text.size() && std::isfinite(value);
  } catch (...) {
    return false;
  }
}

// Starts the file as music, or else as a sound effect; false when neither plays.
bool Start(TAudioSonvira& audio, const TAudioToolOptions& o, bool& isSound) {
  isSound = false;
  if (audio.PlayMusic(o.File)) {
    audio.SetMusicVolume(o.Volume);
    audio.SetMusicTempo(o.Tempo);
    audio.SetMusicBalance(o.Balance);
    return true;
  }
  isSound = audio.PlaySound(o.File, o.Volume, o.Tempo, o.Balance);
  return isSound;
}

// Without a wave player nothing counts as playing, which ends the caller's loop for a sound effect
// at its first check.
bool SoundsPlaying(TAudioSonvira& audio) {
  TWavePlayer* wave = audio.WavePlayer();
  if (!wave) return false;
  for (int c = 0; c < wave->SoundCount(); ++c) {
    if (wave->Channel(c).IsPlaying()) return true;
  }
  return false;
}

platform::TNativeAudioSettings Settings(const TAudioToolOptions& o) {
  platform::TNativeAudioSettings settings;
  if (!o.SoundFont.empty()) settings.SoundFont = o.SoundFont;
  return settings;
}

int Render(const TAudioToolOptions& o) {
  platform::TVirtualClock clock;
  TAudioSonvira audio(platform::OfflineAudioSystem(clock, o.SampleRate, Settings(o)));
  audio.InitWave();
  audio.InitMidi();
  bool isSound = false;
  if (!Start(audio, o, isSound)) {
    std::fprintf(stderr, "quorin-audio: cannot play %s\n", o.File.c_str());
    return 1;
  }
  // Half a second becomes 500 ms and thus 50 steps of the loop below.
  const uint64_t total = static_cast<uint64_t>(std::llround(o.Seconds * 1000.0));
  for (uint64_t t = 10; t <= total; t += 10) {
    clock.Advance(10);
    audio.Pump();
    // Every fifth step calls Update, the same 50 ms pace that Play keeps.
    if (t % 50 == 0) audio.Update();
    if (isSound && !SoundsPlaying(audio)) break;
  }
  // The cast relies on OfflineAudioSystem giving the engine a memory output, so it depends on how
  // audio was built above.
  auto& device = static_cast<platform::TMemoryAudioOutput&>(audio.Engine()->Output());
  platform::TPcmSound rendered{2, o.SampleRate, std::vector<int16_t>(device.Recorded().size())};
  std::vector<int16_t>& samples = rendered.Samples;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(std::lrint(device.Recorded()[i] * 32767.0f));
  }
  const std::vector<uint8_t> wav = WritePcmWaveFile(rendered);
  std::ofstream out(o.Out, std::ios::binary);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // A stream that failed to open stays failed through the write, so this check covers that case
  // too.
  if (!out) {
    std::fprintf(stderr, "quorin-audio: cannot write %s\n", o.Out.c_str());
    return 1;
  }
  std::fprintf(stderr, "quorin-audio: %zu frames written to %s\n", samples.size() / 2,
               o.Out.c_str());
  return 0;
}

int Play(const TAudioToolOptions& o) {
  TAudioSonvira audio(platform::NativeAudioSystem(Settings(o)));
  const bool wave = audio.InitWave();
  audio.InitMidi();
  if (!wave) {
    std::fprintf(stderr, "quorin-audio: no sound device\n");
    return 1;
  }
  bool isSound = false;
  if (!Start(audio, o, isSound)) {
    std::fprintf(stderr, "quorin-audio: cannot play %s\n", o.File.c_str());
    return 1;
  }
  const auto begin = std::chrono::steady_clock::now();
  const auto end = begin + std::chrono::milliseconds(std::llround(o.Seconds * 1000.0));
  auto next = begin;
  while (next < end) {
    // Advancing the planned time, instead of sleeping 50 ms after each round, keeps the time spent
    // in Update from adding up as drift. For 0.12 seconds the loop wakes at 50, 100 and 150 ms.
    next += std::chrono::milliseconds(50);
    std::this_thread::sleep_until(next);
    audio.Update();
    if (isSound && !SoundsPlaying(audio)) break;
  }
  return 0;
}

}  // namespace

std::optional<TAudioToolOptions> ParseAudioToolArgs(const std::vector<std::string>& args,
                                                    std::string& error) {
  TAudioToolOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Searching backwards from position 0 can match only at the start, so this tests for the "--"
    // prefix. An argument without it is the file.
    if (a.rfind("--", 0) != 0) {
      if (!o.File.empty()) {
        error = std::string("more than one file\n") + kUsage;
        return std::nullopt;
      }
      o.File = a;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "missing value after " + a + "\n" + kUsage;
      return std::nullopt;
    }
    const std::string& v = args[++i];
    double number = 0;
    const bool numeric = ParseNumber(v, number);
    // The text options come before the numeric check, so "--out 5" is accepted as a file name.
    if (a == "--out") {
      o.Out = v;
    } else if (a == "--soundfont") {
      o.SoundFont = v;
    } else if (!numeric) {
      error = "not a number: " + v + "\n" + kUsage;
      return std::nullopt;
    } else if (a == "--seconds" && number > 0 && number <= 3600) {
      o.Seconds = number;
    } else if (a == "--tempo" && number >= 1 && number <= 10000) {
      // The range test above keeps the cast from overflowing. Fractions are cut off, so 99.9
      // becomes 99.
      o.Tempo = static_cast<int32_t>(number);
    } else if (a == "--volume" && number >= 0 && number <= 100) {
      o.Volume = static_cast<int32_t>(number);
    } else if (a == "--balance" && number >= 0 && number <= 100) {
      o.Balance = static_cast<int32_t>(number);
    } else {
      error = "bad option or value: " + a + " " + v + "\n" + kUsage;
      return std::nullopt;
    }
  }
  if (o.File.empty()) {
    error = kUsage;
    return std::nullopt;
  }
  return o;
}

int RunAudioTool(const TAudioToolOptions& options) {
  return options.Out.empty() ? Play(options) : Render(options);
}

}  // namespace quorin::tools
