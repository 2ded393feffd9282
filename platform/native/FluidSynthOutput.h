#pragma once
#include <memory>
#include <string>

#include "platform/MidiOutput.h"

namespace quorin::platform {

// The default soundfont (Debian's General MIDI set).
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// A software synthesizer with no audio driver of its own: the mixer pulls its
// sound through Render. Raises EQuorinError when the soundfont cannot be
// loaded.
std::unique_ptr<IMidiSynth> OpenFluidSynth(const std::string& soundFont, int sampleRate);

}  // namespace quorin::platform
