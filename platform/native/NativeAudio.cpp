/*
 * Reads the audio settings and assembles the decoder, output and synthesizer of an audio system.
 * The output and the synthesizer are stored as functions, so the device is opened and the
 * soundfont loaded when those are called, and failures surface there. The realtime and offline
 * systems differ in their output; decoder and synthesizer are built alike.
 */
#include "platform/native/NativeAudio.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "platform/native/FfmpegDecoder.h"
#include "platform/native/SdlAudioOutput.h"

namespace quorin::platform {

namespace {

// The whole text as a number from low to high, else nothing.
std::optional<int> ReadNumber(ISettingsStore& settings, const char* name, int low, int high) {
  const std::string text = settings.ReadString(TNativeAudioSettings::kSettingsKey, name);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must use up the whole text: "12a" stops at the "a" and is refused, as are "+5", " 5"
  // and a number too large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low ||
      value > high)
    return std::nullopt;
  return value;
}

}  // namespace

TNativeAudioSettings TNativeAudioSettings::FromSettings(ISettingsStore& settings) {
  TNativeAudioSettings result;
  std::string soundFont = settings.ReadString(kSettingsKey, kSoundFontSetting);
  if (!soundFont.empty()) result.SoundFont = std::move(soundFont);
  TSynthSettings& synth = result.Synth;
  synth.Polyphony = ReadNumber(settings, kPolyphonySetting, 1, 65535).value_or(synth.Polyphony);
  // The range 0 to 7 still admits orders that are not offered, so the list decides: 4 is taken, 5
  // leaves the default.
  if (const auto order = ReadNumber(settings, kInterpolationSetting, 0, 7);
      order && std::ranges::find(TSynthSettings::kInterpolations, *order) !=
                   std::end(TSynthSettings::kInterpolations))
    synth.Interpolation = *order;
  synth.Reverb = ReadNumber(settings, kReverbSetting, 0, 1).value_or(synth.Reverb) != 0;
  synth.Chorus = ReadNumber(settings, kChorusSetting, 0, 1).value_or(synth.Chorus) != 0;
  return result;
}

TAudioSystem NativeAudioSystem(const TNativeAudioSettings& settings) {
  TAudioSystem system;
  system.Decoder = std::make_shared<TFfmpegAudioDecoder>();
  // The decoder stays usable without sound; the two open functions are left empty.
  if (settings.NoAudio) return system;
  system.OpenOutput = [] { return OpenSdlAudioOutput(); };
  // Captures copies, since the function may be called after the settings object is gone.
  system.OpenSynth = [soundFont = settings.SoundFont, synth = settings.Synth](int rate) {
    return OpenFluidSynth(soundFont, rate, synth);
  };
  return system;
}

TAudioSystem OfflineAudioSystem(IClock& clock, int sampleRate,
                                const TNativeAudioSettings& settings) {
  TAudioSystem system;
  system.Decoder = std::make_shared<TFfmpegAudioDecoder>();
  // The clock is captured by reference and must outlive this function and the output made by it.
  system.OpenOutput = [&clock, sampleRate]() -> std::unique_ptr<IAudioOutput> {
    return std::make_unique<TMemoryAudioOutput>(clock, sampleRate, true);
  };
  system.OpenSynth = [soundFont = settings.SoundFont, synth = settings.Synth](int rate) {
    return OpenFluidSynth(soundFont, rate, synth);
  };
  return system;
}

}  // namespace quorin::platform
