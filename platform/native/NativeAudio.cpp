#include "platform/native/NativeAudio.h"

#include "platform/native/FfmpegDecoder.h"
#include "platform/native/SdlAudioOutput.h"

namespace quorin::platform {

TNativeAudioSettings TNativeAudioSettings::FromSettings(ISettingsStore& settings) {
  TNativeAudioSettings result;
  std::string soundFont = settings.ReadString(kSettingsKey, kSoundFontSetting);
  if (!soundFont.empty()) result.SoundFont = std::move(soundFont);
  return result;
}

TAudioSystem NativeAudioSystem(const TNativeAudioSettings& settings) {
  TAudioSystem system;
  system.Decoder = std::make_shared<TFfmpegAudioDecoder>();
  if (settings.NoAudio) return system;
  system.OpenOutput = [] { return OpenSdlAudioOutput(); };
  system.OpenSynth = [soundFont = settings.SoundFont](int rate) {
    return OpenFluidSynth(soundFont, rate);
  };
  return system;
}

TAudioSystem OfflineAudioSystem(IClock& clock, int sampleRate,
                                const TNativeAudioSettings& settings) {
  TAudioSystem system;
  system.Decoder = std::make_shared<TFfmpegAudioDecoder>();
  system.OpenOutput = [&clock, sampleRate]() -> std::unique_ptr<IAudioOutput> {
    return std::make_unique<TMemoryAudioOutput>(clock, sampleRate, true);
  };
  system.OpenSynth = [soundFont = settings.SoundFont](int rate) {
    return OpenFluidSynth(soundFont, rate);
  };
  return system;
}

}  // namespace quorin::platform
