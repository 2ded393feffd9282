#pragma once
#include <memory>
#include <string>

#include "platform/MidiOutput.h"

namespace quorin::platform {

// The default soundfont (Debian's General MIDI set).
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// What the synthesizer spends processor time on. The defaults keep the
// reverb and chorus and every voice a song asks for, and read the samples
// with linear interpolation (the higher orders cost a quarter more for a
// difference few can hear).
struct TSynthSettings {
  static constexpr int kInterpolations[] = {0, 1, 4, 7};  // none, linear, 4th, 7th order
  int Polyphony = 256;                                    // voices at once, 1 to 65535
  int Interpolation = 1;
  bool Reverb = true;
  bool Chorus = true;
};

// A software synthesizer with no audio driver of its own: the mixer pulls its
// sound through Render. Raises EQuorinError when the soundfont cannot be
// loaded.
std::unique_ptr<IMidiSynth> OpenFluidSynth(const std::string& soundFont, int sampleRate,
                                           const TSynthSettings& settings = {});

}  // namespace quorin::platform
