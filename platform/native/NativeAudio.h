#pragma once
#include <string>

#include "base/SettingsStore.h"
#include "platform/AudioSystem.h"
#include "platform/native/FluidSynthOutput.h"

namespace quorin::platform {

struct TNativeAudioSettings {
  // Settings of section "Audio" of the settings store: "SoundFont" (a path),
  // "MidiPolyphony" (1 to 65535), "MidiInterpolation" (0, 1, 4 or 7),
  // "MidiReverb" and "MidiChorus" (0 or 1).
  static constexpr const char* kSettingsKey = "Audio";
  static constexpr const char* kSoundFontSetting = "SoundFont";
  static constexpr const char* kPolyphonySetting = "MidiPolyphony";
  static constexpr const char* kInterpolationSetting = "MidiInterpolation";
  static constexpr const char* kReverbSetting = "MidiReverb";
  static constexpr const char* kChorusSetting = "MidiChorus";

  // The defaults, each replaced by its setting when that is present and valid.
  static TNativeAudioSettings FromSettings(ISettingsStore& settings);

  std::string SoundFont = kDefaultSoundFont;  // a missing file means no MIDI music
  TSynthSettings Synth;
  bool NoAudio = false;  // no sound device at all (--no-audio)
};

// The sound card through SDL, FluidSynth for MIDI, FFmpeg for the codecs.
TAudioSystem NativeAudioSystem(const TNativeAudioSettings& settings = {});

// The same synthesizer and codecs on a memory device driven by the clock:
// offline rendering, deterministic tests.
TAudioSystem OfflineAudioSystem(IClock& clock, int sampleRate,
                                const TNativeAudioSettings& settings = {});

}  // namespace quorin::platform
