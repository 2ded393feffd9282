#pragma once
#include <functional>
#include <memory>

#include "platform/AudioDecoder.h"
#include "platform/AudioOutput.h"
#include "platform/Clock.h"
#include "platform/MidiOutput.h"

namespace quorin::platform {

// What the audio subsystem takes from the platform. OpenOutput returns the
// sound device or nullptr (or throws) when there is none; OpenSynth returns
// a software MIDI synthesizer for the device's rate or nullptr (or throws)
// when MIDI cannot play. Either function may be empty; an empty OpenOutput
// means sound is off by choice (--no-audio), so nothing is said about it.
struct TAudioSystem {
  std::function<std::unique_ptr<IAudioOutput>()> OpenOutput;
  std::function<std::unique_ptr<IMidiSynth>(int sampleRate)> OpenSynth;
  std::shared_ptr<IAudioDecoder> Decoder;
};

// No device, no synthesizer, no codecs: the game runs silent.
TAudioSystem SilentAudioSystem();

// A memory device driven by the clock and a recording MIDI sink; no codecs.
TAudioSystem HeadlessAudioSystem(IClock& clock, int sampleRate = 44100);

}  // namespace quorin::platform
