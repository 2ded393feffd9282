#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace quorin {

// One event of a Standard MIDI File at its absolute tick.
struct TMidiEvent {
  uint32_t Tick = 0;
  uint32_t Short = 0;         // packed channel message; 0 for meta and long events
  uint32_t Tempo = 0;         // microseconds per quarter note of a tempo event
  uint16_t SysExIndex = 0;    // index into TMidiSong::SysEx of an F0 event
  std::vector<uint8_t> Data;  // meta (FF type bytes...) or long (F0.. / F7..) events
};

// A whole file, its tracks merged into one list in tick order (same-tick
// events in track order).
struct TMidiSong {
  static constexpr size_t kMaxEvents = 100000;
  static constexpr uint8_t kLoopController = 111;

  uint16_t Division = 0;
  uint16_t TrackCount = 0;
  std::vector<TMidiEvent> Events;
  // System-exclusive messages from the F0 byte on. Entry 0 is the GM system on
  // message, so the file's messages are numbered from 1.
  std::vector<std::vector<uint8_t>> SysEx;
  uint32_t EndTick = 0;
  uint32_t LoopTick = 0;
  uint32_t LoopIndex = 0;
};

// Reads a file. A bad header, a bad track header, a track longer than the
// file, or data missing in a first delta time raise EInvalidMidiFile. Faults
// found while merging the events leave a song without events (and without
// system-exclusive messages), which plays nothing.
TMidiSong ParseMidiFile(std::span<const uint8_t> bytes);

}  // namespace quorin
