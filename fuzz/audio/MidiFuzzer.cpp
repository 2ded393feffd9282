// Reads a MIDI file and plays it for a while on a virtual clock: no input may
// crash, hang the sequencer or divide by zero.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/AudioErrors.h"
#include "audio/MidiPlay.h"
#include "platform/Clock.h"
#include "platform/MidiOutput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorin::platform::TVirtualClock clock;
  quorin::platform::TRecordingMidiOutput out;
  quorin::TMidiPlayer player(out, clock);
  try {
    player.OpenBytes(std::span<const uint8_t>(data, size), "fuzz.mid");
  } catch (const quorin::EInvalidMidiFile&) {
    return 0;
  }
  player.Play();
  player.SetTempo(size > 0 ? data[0] * 40 : 100);
  for (int ms = 0; ms < 600; ++ms) {
    player.DispatchStep();
    clock.Advance(1);
    if (out.Entries().size() > 100000) out.Clear();
  }
  return 0;
}
