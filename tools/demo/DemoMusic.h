#pragma once
// The demo game's music, composed in code and written as Standard MIDI Files.
// Each piece loops at a controller-111 marker after a short intro.
#include <cstdint>
#include <string>
#include <vector>

namespace quorin::demo {

// A note or controller event on a channel, in ticks of a 96-per-quarter clock.
struct TMidiNote {
  uint32_t Start = 0, Length = 0;
  uint8_t Channel = 0, Key = 60, Velocity = 96;
};

struct TMidiTrack {
  std::string Name;
  uint8_t Channel = 0;
  int Program = -1;  // General MIDI program, or -1 for none (drums)
  uint8_t Volume = 100, Pan = 64;
  std::vector<TMidiNote> Notes;
};

struct TSong {
  int Tempo = 120;         // beats per minute
  uint32_t LoopStart = 0;  // tick of the controller-111 marker
  uint32_t End = 0;        // tick at which the song ends and loops
  std::vector<TMidiTrack> Tracks;
};

// Writes a format-1 file: a conductor track with tempo and loop marker, then
// one track per part.
std::vector<uint8_t> WriteStandardMidiFile(const TSong& song);

TSong MakeTitleTheme();
TSong MakeVillageTheme();
TSong MakeWorldTheme();
TSong MakeVoyageTheme();
TSong MakeBattleTheme();
TSong MakeVictoryFanfare();

}  // namespace quorin::demo
