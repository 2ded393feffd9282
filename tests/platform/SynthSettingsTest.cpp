// The synthesizer's settings: read from the settings store with their
// limits, and kept by the synthesizer across a reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/SettingsStore.h"
#include "platform/native/FluidSynthOutput.h"
#include "platform/native/NativeAudio.h"

namespace quorin {
namespace {

using platform::TNativeAudioSettings;
using platform::TSynthSettings;

TEST(SynthSettings, ReadFromTheAudioSectionWithinTheirLimits) {
  struct TCase {
    const char* Name;
    const char* Value;
    int Polyphony, Interpolation;
    bool Reverb, Chorus;
  };
  // Defaults: 256 voices, linear interpolation, reverb and chorus on.
  const TCase cases[] = {
      {"MidiPolyphony", "64", 64, 1, true, true},
      {"MidiPolyphony", "1", 1, 1, true, true},
      {"MidiPolyphony", "0", 256, 1, true, true},
      {"MidiPolyphony", "65536", 256, 1, true, true},
      {"MidiPolyphony", "64 voices", 256, 1, true, true},
      {"MidiInterpolation", "4", 256, 4, true, true},
      {"MidiInterpolation", "0", 256, 0, true, true},
      {"MidiInterpolation", "7", 256, 7, true, true},
      {"MidiInterpolation", "3", 256, 1, true, true},
      {"MidiReverb", "0", 256, 1, false, true},
      {"MidiReverb", "2", 256, 1, true, true},
      {"MidiChorus", "0", 256, 1, true, false},
      {"MidiChorus", "", 256, 1, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Name << "=" << c.Value);
    TMemorySettingsStore store;
    store.WriteString("Audio", c.Name, c.Value);
    const TSynthSettings s = TNativeAudioSettings::FromSettings(store).Synth;
    EXPECT_EQ(s.Polyphony, c.Polyphony);
    EXPECT_EQ(s.Interpolation, c.Interpolation);
    EXPECT_EQ(s.Reverb, c.Reverb);
    EXPECT_EQ(s.Chorus, c.Chorus);
  }
}

// A high note read far from its sample's pitch, so the interpolation shows,
// then silence until it has died away. The library renders blocks of 64
// frames; whole blocks keep every note starting at the start of a block.
std::vector<float> PlayHighNote(platform::IMidiSynth& synth) {
  constexpr size_t kBlock = 64;
  synth.SendShort(0xC0);                             // program 0 on channel 0
  synth.SendShort(0x90 | (108 << 8) | (110 << 16));  // note 108 on
  std::vector<float> note(2 * 70 * kBlock);
  synth.Render(note.data(), 70 * kBlock);
  synth.SendShort(0x80 | (108 << 8));
  std::vector<float> silence(2 * 700 * kBlock);
  synth.Render(silence.data(), 700 * kBlock);
  return note;
}

// A reset, and the system-on message that starts every song, return every
// channel to the library's own interpolation; the synthesizer must set its
// own again.
TEST(SynthSettings, InterpolationStaysAfterResets) {
  if (!std::filesystem::exists(platform::kDefaultSoundFont)) GTEST_SKIP() << "no soundfont";
  TSynthSettings dry;  // without effects the same notes give the same samples
  dry.Reverb = false;
  dry.Chorus = false;
  dry.Interpolation = 1;
  auto linear = platform::OpenFluidSynth(platform::kDefaultSoundFont, 44100, dry);
  dry.Interpolation = 4;
  auto fourth = platform::OpenFluidSynth(platform::kDefaultSoundFont, 44100, dry);
  // A synthesizer's very first note starts differently; compare later ones.
  PlayHighNote(*linear);
  PlayHighNote(*fourth);
  const std::vector<float> expected = PlayHighNote(*linear);
  ASSERT_NE(expected, PlayHighNote(*fourth));
  linear->Reset();
  EXPECT_EQ(PlayHighNote(*linear), expected);
  const uint8_t gmSystemOn[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  linear->SendSysEx(gmSystemOn);
  EXPECT_EQ(PlayHighNote(*linear), expected);
}

}  // namespace
}  // namespace quorin
