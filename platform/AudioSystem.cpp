/*
 * Builds the audio systems that need no sound hardware; both use a decoder that throws on every
 * request.
 */
#include "platform/AudioSystem.h"

namespace quorin::platform {

TPcmSound TNoAudioDecoder::DecodeMsAdpcm(const TWaveFormat&, std::span<const uint8_t>) {
  throw EAudioDecodeError("No decoder for compressed wave data");
}

std::unique_ptr<IAudioStream> TNoAudioDecoder::OpenMp3(const std::string&) {
  throw EAudioDecodeError("No MP3 decoder");
}

// OpenOutput and OpenSynth stay empty, so callers must test them before calling.
TAudioSystem SilentAudioSystem() {
  TAudioSystem system;
  system.Decoder = std::make_shared<TNoAudioDecoder>();
  return system;
}

TAudioSystem HeadlessAudioSystem(IClock& clock, int sampleRate) {
  TAudioSystem system;
  // The clock is captured by reference and must outlive this function object and the devices it
  // makes; the same holds for OpenSynth below.
  system.OpenOutput = [&clock, sampleRate]() -> std::unique_ptr<IAudioOutput> {
    return std::make_unique<TMemoryAudioOutput>(clock, sampleRate);
  };
  system.OpenSynth = [&clock](int) -> std::unique_ptr<IMidiSynth> {
    auto sink = std::make_unique<TRecordingMidiOutput>(&clock);
    sink->SetLimit(100000);
    return sink;
  };
  system.Decoder = std::make_shared<TNoAudioDecoder>();
  return system;
}

}  // namespace quorin::platform
