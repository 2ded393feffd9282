#pragma once
#include <string>

#include "base/SettingsStore.h"
#include "platform/AudioSystem.h"
#include "platform/native/FluidSynthOutput.h"

namespace quorin::platform {

struct TNativeAudioSettings {
  // Setting "SoundFont" in section "Audio" of the settings store.
  static constexpr const char* kSettingsKey = "Audio";
  static constexpr const char* kSoundFontSetting = "SoundFont";

  // The defaults, the soundfont replaced by its setting when that is not empty.
  static TNativeAudioSettings FromSettings(ISettingsStore& settings);

  std::string SoundFont = kDefaultSoundFont;  // a missing file means no MIDI music
  bool NoAudio = false;                       // no sound device at all (--no-audio)
};

// The sound card through SDL, FluidSynth for MIDI, FFmpeg for the codecs.
TAudioSystem NativeAudioSystem(const TNativeAudioSettings& settings = {});

// The same synthesizer and codecs on a memory device driven by the clock:
// offline rendering, deterministic tests.
TAudioSystem OfflineAudioSystem(IClock& clock, int sampleRate,
                                const TNativeAudioSettings& settings = {});

}  // namespace quorin::platform
