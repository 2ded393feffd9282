/*
 * Composes six looping pieces and turns them into MIDI file bytes. Each Make function sets up its
 * parts, lets the Add helpers append notes at absolute ticks, sets the loop start and the end, and
 * copies the finished tracks into a TSong, so notes have to be added before that copy.
 * WriteStandardMidiFile converts the notes to timed events, and TrackChunk sorts these and
 * replaces absolute ticks with the delays MIDI stores. The helpers share no changing state; parts
 * stay together because they are given the same start ticks and chord lists.
 */
#include "tools/demo/DemoMusic.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace quorin::demo {
namespace {

// A sixteenth is 24 ticks and a bar of four quarters is 384. The file header stores kQuarter as
// its time division, so changing it rescales the notes and the clock together, but not the small
// fixed gaps subtracted from note lengths below.
constexpr uint32_t kQuarter = 96, kSixteenth = kQuarter / 4, kBar = kQuarter * 4;

// Writes a MIDI variable-length number: seven bits per byte, high group first, with the top bit
// set on all but the last byte. The groups come out low first, so they are buffered and then
// emitted backwards. For example, 384 becomes 83 00 in hex. Zero still gives one byte, and five
// bytes are enough for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = v & 0x7F;
  while (v >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(bytes[--n]);
}

// Appends the lowest bytes of v with the high byte first, as MIDI headers need: 96 in two bytes is
// 00 60 in hex.
void PutBE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One MIDI message before its delay is known. Tick counts from the start of the song, and Bytes
// holds the message without any delay. Order ranks messages on the same tick: 0 for setup, 1 for
// note-offs and the loop marker, 2 for note-ons.
struct TEvent {
  uint32_t Tick;
  int Order;  // note-offs before note-ons at the same tick
  std::vector<uint8_t> Bytes;
};

// Takes the events by value because it sorts its own copy. They may arrive in any order.
std::vector<uint8_t> TrackChunk(std::vector<TEvent> events, uint32_t end) {
  // Putting note-offs first matters when a key is struck again on the tick where it ends: the
  // other way round, the old note's release would silence the new one. The stable sort keeps setup
  // messages in the order they were added.
  std::stable_sort(events.begin(), events.end(), [](const TEvent& a, const TEvent& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });
  std::vector<uint8_t> body;
  uint32_t now = 0;
  for (const TEvent& e : events) {
    // The sort guarantees that e.Tick is not below now; without it this unsigned difference would
    // wrap to a huge delay.
    PutVarLen(body, e.Tick - now);
    now = e.Tick;
    body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
  }
  // Places the end-of-track message at the song's end, even when the part falls silent earlier. If
  // the last event is at tick 6480 and the end is 6528, the delay is 48. An event beyond the end
  // gives a delay of 0 instead of a wrapped one.
  PutVarLen(body, end > now ? end - now : 0);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
  // The length counts the body without the eight bytes of tag and length, so it can't be written
  // until the body is complete.
  PutBE(chunk, static_cast<uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

// ---- a small notation for melodies ------------------------------------------------

int KeyNumber(const std::string& name) {
  // Semitones above C for the natural notes. Letters are upper case, which keeps the note B apart
  // from the flat sign b.
  static const std::map<char, int> kBase = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  auto it = kBase.find(name.at(0));
  if (it == kBase.end()) throw std::invalid_argument("bad note " + name);
  int key = it->second;
  size_t i = 1;
  // Each sharp adds a semitone and each flat takes one away, so signs may be stacked. What follows
  // them must be the octave number, or stoi throws.
  for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) key += name[i] == '#' ? 1 : -1;
  int octave = std::stoi(name.substr(i));
  // C4 is 12 * 5 + 0 = 60 and F#5 is 12 * 6 + 6 = 78.
  return 12 * (octave + 1) + key;
}

// "E5/4 D5/2 r/2 ..." : note name or r (rest), then the length in sixteenths.
void AddLine(TMidiTrack& track, uint32_t start, const std::string& line, uint8_t velocity,
             int transpose = 0) {
  std::istringstream in(line);
  std::string token;
  uint32_t tick = start;
  while (in >> token) {
    size_t slash = token.find('/');
    // Lengths are whole sixteenths, so "E5/4" lasts 4 * 24 = 96 ticks, a quarter note.
    uint32_t len = static_cast<uint32_t>(std::stoi(token.substr(slash + 1))) * kSixteenth;
    std::string name = token.substr(0, slash);
    // A rest adds no note and just moves time on. A note sounds for seven eighths of its slot, 84
    // of 96 ticks for a quarter, so repeated notes are heard apart.
    if (name != "r")
      track.Notes.push_back({tick, len - len / 8, track.Channel,
                             static_cast<uint8_t>(KeyNumber(name) + transpose), velocity});
    // Advances by the full slot, not the shortened sound, which keeps the line on the beat.
    tick += len;
  }
}

// Chord symbols, one per bar or half bar: root name with an optional "m".
std::vector<int> ChordKeys(const std::string& symbol, int octave) {
  // A trailing "m" means minor, so "F#m" has the root F#, while "Bb" ends in a flat sign and stays
  // major.
  bool minor = symbol.size() > 1 && symbol.back() == 'm';
  std::string root = minor ? symbol.substr(0, symbol.size() - 1) : symbol;
  int base = KeyNumber(root + std::to_string(octave));
  // The order is root, third, fifth, and the callers pick notes by that position. In octave 4, "C"
  // gives 60, 64, 67 and "Am" gives 69, 72, 76.
  return {base, base + (minor ? 3 : 4), base + 7};
}

enum class EStyle { Block, Arpeggio, Strum, Offbeat };

// Gives each chord the same length and writes them one after another in the chosen style. The
// length should be whole quarters, because the Strum and Offbeat patterns step by quarters and
// would otherwise run past the chord.
void AddChords(TMidiTrack& track, uint32_t start, const std::vector<std::string>& chords,
               uint32_t length, EStyle style, uint8_t velocity, int octave = 4) {
  uint32_t tick = start;
  for (const std::string& symbol : chords) {
    std::vector<int> keys = ChordKeys(symbol, octave);
    switch (style) {
      // Holds the whole chord and releases it four ticks early, so a key shared with the next
      // chord is struck afresh. The length must exceed 4, since the subtraction is unsigned.
      case EStyle::Block:
        for (int k : keys)
          track.Notes.push_back(
              {tick, length - 4, track.Channel, static_cast<uint8_t>(k), velocity});
        break;
      case EStyle::Arpeggio: {
        // Runs up and down the chord in eighths, with the fifth note raised an octave. "C" in
        // octave 4 plays 60, 64, 67, 64, 72, 64, 67, 64.
        const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
        uint32_t step = kQuarter / 2;
        for (uint32_t t = 0, i = 0; t < length; t += step, ++i)
          track.Notes.push_back({tick + t, step - 4, track.Channel,
                                 static_cast<uint8_t>(keys[static_cast<size_t>(order[i % 8])] +
                                                      (i % 8 == 4 ? 12 : 0)),
                                 velocity});
        break;
      }
      // Strikes on each quarter, with the keys three ticks apart like a hand crossing strings. The
      // third key starts 6 ticks late and lasts 84, so it ends before the next strike. The first
      // strike of each chord is the loud one, because t restarts at 0; the others in the bar are
      // 12 softer.
      case EStyle::Strum:
        for (uint32_t t = 0; t < length; t += kQuarter)
          for (size_t i = 0; i < keys.size(); ++i)
            track.Notes.push_back({tick + t + static_cast<uint32_t>(i) * 3, kQuarter - 12,
                                   track.Channel, static_cast<uint8_t>(keys[i]),
                                   static_cast<uint8_t>(velocity - (t % kBar ? 12 : 0))});
        break;
      // Starts half a quarter in, at ticks 48, 144, 240 and 336 of a bar, and stops 6 ticks before
      // the next beat.
      case EStyle::Offbeat:
        for (uint32_t t = kQuarter / 2; t < length; t += kQuarter)
          for (int k : keys)
            track.Notes.push_back(
                {tick + t, kQuarter / 2 - 6, track.Channel, static_cast<uint8_t>(k), velocity});
        break;
    }
    tick += length;
  }
}

// Bass: root on beats 1 and 3, fifth on 2 and 4 (or a walking pattern).
void AddBass(TMidiTrack& track, uint32_t start, const std::vector<std::string>& chords,
             uint32_t length, bool walking, uint8_t velocity) {
  uint32_t tick = start;
  for (const std::string& symbol : chords) {
    std::vector<int> keys = ChordKeys(symbol, 2);
    for (uint32_t t = 0, beat = 0; t < length; t += kQuarter, ++beat) {
      // Even beats take the root. Odd beats take the third when walking, or else the fifth dropped
      // an octave so that it lies below the root. "C" gives 36, 31, 36, 31 plain and 36, 40, 36,
      // 40 walking.
      int key = (beat % 2 == 0) ? keys[0] : (walking ? keys[1] : keys[2]) - (walking ? 0 : 12);
      track.Notes.push_back(
          {tick + t, kQuarter - 10, track.Channel, static_cast<uint8_t>(key), velocity});
    }
    tick += length;
  }
}

// Drums from a 16-step pattern per bar: k kick, s snare, h closed hat,
// o open hat, t tom, c crash; one string per instrument row.
void AddDrums(TMidiTrack& track, uint32_t start, int bars, const std::vector<std::string>& rows,
              uint8_t velocity, bool crashFirst = false) {
  // Percussion keys of the General MIDI drum map. Besides the letters listed above, r is the ride
  // cymbal and x the maracas. A character not in the table, such as the dot, is a silent step.
  static const std::map<char, uint8_t> kKeys = {{'k', 36}, {'s', 38}, {'h', 42}, {'o', 46},
                                                {'t', 45}, {'c', 49}, {'r', 51}, {'x', 70}};
  // Repeats the rows for each bar, and all rows start together on its first step. A row shorter
  // than 16 characters leaves the remaining steps silent, and characters past the 16th are
  // ignored.
  for (int b = 0; b < bars; ++b)
    for (const std::string& row : rows)
      for (size_t i = 0; i < row.size() && i < 16; ++i) {
        auto it = kKeys.find(row[i]);
        if (it == kKeys.end()) continue;
        // Steps 0, 4, 8 and 12 fall on the beats and keep the full velocity; the others are 14
        // lower, so the velocity passed in must be at least 14.
        uint8_t v = static_cast<uint8_t>(velocity - (i % 4 ? 14 : 0));
        // Uses channel 9 counted from 0, the General MIDI drum channel, whatever channel the track
        // itself carries.
        track.Notes.push_back(
            {start + static_cast<uint32_t>(b) * kBar + static_cast<uint32_t>(i) * kSixteenth,
             kSixteenth, 9, it->second, v});
      }
  // Adds one crash on the very first tick, not one per bar.
  if (crashFirst) track.Notes.push_back({start, kQuarter, 9, 49, velocity});
}

// Channels and programs count from 0 here, as they do in the MIDI bytes. A program of -1 makes the
// writer skip the program change, which is how the drum parts are set up. Pan 64 is the centre.
TMidiTrack Part(const char* name, uint8_t channel, int program, uint8_t volume = 100,
                uint8_t pan = 64) {
  TMidiTrack t;
  t.Name = name;
  t.Channel = channel;
  t.Program = program;
  t.Volume = volume;
  t.Pan = pan;
  return t;
}

}  // namespace

std::vector<uint8_t> WriteStandardMidiFile(const TSong& song) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // Counts the conductor track in addition to the parts; a wrong number here would make readers
  // miss or expect a track.
  PutBE(out, static_cast<uint32_t>(song.Tracks.size() + 1), 2);
  PutBE(out, kQuarter, 2);
  // Conductor track: tempo, then the loop marker.
  std::vector<TEvent> conductor;
  // MIDI stores tempo as microseconds per quarter in three bytes. A tempo of 84 gives 714285, or
  // 0A E6 2D in hex. The lower bound of 1 avoids dividing by zero, and the value fits three bytes
  // from a tempo of 4 upwards.
  uint32_t microseconds = 60000000u / static_cast<uint32_t>(std::max(1, song.Tempo));
  conductor.push_back(
      {0,
       0,
       {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16),
        static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)}});
  // Rank 1 keeps the marker behind the tempo message even if a song loops from tick 0.
  conductor.push_back({song.LoopStart, 1, {0xB0, 111, 0}});
  std::vector<uint8_t> chunk = TrackChunk(conductor, song.End);
  out.insert(out.end(), chunk.begin(), chunk.end());
  for (const TMidiTrack& track : song.Tracks) {
    std::vector<TEvent> events;
    // A track name is a text meta event: two marker bytes, the length, then the characters.
    std::vector<uint8_t> name = {0xFF, 0x03};
    PutVarLen(name, static_cast<uint32_t>(track.Name.size()));
    name.insert(name.end(), track.Name.begin(), track.Name.end());
    events.push_back({0, 0, name});
    uint8_t ch = track.Channel & 0x0F;
    // The program, volume and pan messages share tick 0 and rank 0, so they reach the channel
    // before any note on that tick.
    if (track.Program >= 0)
      events.push_back(
          {0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(track.Program)}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, track.Volume}});
    events.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, track.Pan}});
    for (const TMidiNote& n : track.Notes) {
      // Notes carry their own channel, so one track may address several. The mask keeps the number
      // inside the status byte's low four bits.
      uint8_t nch = n.Channel & 0x0F;
      // A note starting at or after the end is dropped, since it would push the track past the
      // loop.
      if (n.Start >= song.End) continue;
      // Makes each note last at least one tick and cuts it at the song's end, so no key is left
      // sounding when the song jumps back. With an end of 6528, a note at 6500 lasting 84 stops at
      // 6528.
      uint32_t off = std::min(n.Start + std::max<uint32_t>(1, n.Length), song.End);
      events.push_back({n.Start, 2, {static_cast<uint8_t>(0x90 | nch), n.Key, n.Velocity}});
      events.push_back({off, 1, {static_cast<uint8_t>(0x80 | nch), n.Key, 0}});
    }
    chunk = TrackChunk(std::move(events), song.End);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

TSong MakeTitleTheme() {
  TSong s;
  s.Tempo = 84;
  TMidiTrack melody = Part("Flute", 0, 73, 104), strings = Part("Strings", 1, 48, 82, 50),
             harp = Part("Harp", 2, 46, 80, 80), bass = Part("Bass", 3, 32, 96),
             drums = Part("Drums", 9, -1, 70);
  // Intro: one bar of harp alone.
  AddChords(harp, 0, {"C"}, kBar, EStyle::Arpeggio, 70);
  // The harp bar is heard once; the loop returns to tick 384, where the verse begins.
  s.LoopStart = kBar;
  // Sixteen chords of one bar each fill bars 1 to 16, counting the intro as bar 0. That is why the
  // end is at 17 bars and the drums run for 16; a longer list would need both changed.
  const std::vector<std::string> verse = {"C", "Am", "F",  "G",  "C", "Am", "F", "G",
                                          "F", "G",  "Em", "Am", "F", "G",  "C", "C"};
  AddChords(strings, kBar, verse, kBar, EStyle::Block, 62);
  AddChords(harp, kBar, verse, kBar, EStyle::Arpeggio, 66);
  AddBass(bass, kBar, verse, kBar, false, 84);
  // Each text row adds up to 32 sixteenths, or two bars, so the eight rows cover the sixteen
  // chords exactly. An edited row has to keep that sum, or the melody slips against the harmony.
  AddLine(melody, kBar,
          "E5/6 D5/2 C5/4 G4/4 A4/6 B4/2 C5/8 "
          "A4/6 G4/2 F4/4 A4/4 G4/12 r/4 "
          "E5/6 D5/2 C5/4 E5/4 A5/6 G5/2 E5/8 "
          "F5/4 E5/4 D5/4 C5/4 D5/12 r/4 "
          "A5/6 G5/2 F5/4 A5/4 G5/6 F5/2 D5/8 "
          "G5/4 E5/4 B4/4 E5/4 C5/6 B4/2 A4/8 "
          "F5/4 A5/4 G5/4 F5/4 E5/4 D5/4 B4/8 "
          "C5/16 r/16",
          96);
  AddDrums(drums, kBar, 16, {"k.......k.......", "....x.......x..."}, 60);
  s.End = kBar * 17;
  s.Tracks = {melody, strings, harp, bass, drums};
  return s;
}

TSong MakeVillageTheme() {
  TSong s;
  s.Tempo = 112;
  TMidiTrack melody = Part("Recorder", 0, 74, 100), guitar = Part("Guitar", 1, 24, 86, 44),
             bass = Part("Bass", 2, 32, 92), drums = Part("Drums", 9, -1, 64),
             bells = Part("Bells", 3, 9, 60, 90);
  // Two chords of half a bar each, 192 ticks, fill the one-bar intro.
  AddChords(guitar, 0, {"F", "C"}, kBar / 2, EStyle::Strum, 70, 4);
  s.LoopStart = kBar;
  const std::vector<std::string> chords = {"F", "Bb", "C", "F",  "Dm", "Bb", "C", "C",
                                           "F", "Bb", "C", "Am", "Dm", "Bb", "C", "F"};
  AddChords(guitar, kBar, chords, kBar, EStyle::Strum, 72, 4);
  AddBass(bass, kBar, chords, kBar, true, 86);
  AddLine(melody, kBar,
          "C5/2 F5/2 A5/4 G5/2 F5/2 D5/4 F5/2 G5/2 A5/2 Bb5/2 A5/4 G5/4 "
          "E5/2 F5/2 G5/4 C5/4 E5/2 G5/2 F5/8 r/4 C5/4 "
          "D5/2 F5/2 A5/4 G5/2 F5/2 D5/2 C5/2 D5/4 F5/2 D5/2 "
          "E5/4 G5/4 F5/2 E5/2 C5/4 E5/4 D5/4 C5/4 r/4 "
          "C5/2 F5/2 A5/4 C6/2 Bb5/2 A5/4 G5/2 F5/2 G5/2 A5/2 Bb5/4 D5/4 "
          "C5/2 E5/2 G5/4 A5/2 G5/2 E5/4 D5/2 C5/2 D5/2 E5/2 "
          "F5/4 A5/4 D5/4 F5/4 Bb4/4 D5/4 G5/4 F5/4 "
          "E5/4 G5/4 Bb5/4 E5/4 F5/12 r/4",
          92);
  // The bells enter at bar 8, rest through three whole bars and sound again at bar 12: 4 + 12 + 48
  // sixteenths make four bars.
  AddLine(bells, kBar * 8, "A6/4 r/12 r/16 r/16 r/16 F6/4 r/12", 50);
  AddDrums(drums, kBar, 16, {"k.......k.......", "....h.......h...", "..x...x...x...x."}, 56);
  s.End = kBar * 17;
  s.Tracks = {melody, guitar, bass, drums, bells};
  return s;
}

TSong MakeWorldTheme() {
  TSong s;
  s.Tempo = 126;
  TMidiTrack horn = Part("Horns", 0, 60, 100), strings = Part("Strings", 1, 48, 84, 40),
             brass = Part("Brass", 2, 61, 78, 88), bass = Part("Bass", 3, 33, 96),
             drums = Part("Drums", 9, -1, 80);
  // The intro is one bar of drums opened by a crash; the melodic parts enter at the loop point, so
  // the crash lies outside the loop.
  AddDrums(drums, 0, 1, {"k...k...k...kkkk", "t.....t.....t.t."}, 76, true);
  s.LoopStart = kBar;
  const std::vector<std::string> chords = {"D", "A", "Bm",  "G",  "D", "A", "G", "A",
                                           "G", "A", "F#m", "Bm", "G", "A", "D", "D"};
  AddChords(strings, kBar, chords, kBar, EStyle::Block, 66, 4);
  AddChords(brass, kBar, chords, kBar, EStyle::Offbeat, 58, 4);
  AddBass(bass, kBar, chords, kBar, false, 90);
  // Each row holds four bars. The closing r/16 leaves the horn silent in the last bar, while the
  // other parts lead back to the loop.
  AddLine(horn, kBar,
          "D5/6 A4/2 D5/4 E5/4 F#5/8 E5/4 C#5/4 D5/6 B4/2 F#5/4 E5/4 D5/12 r/4 "
          "A5/6 F#5/2 A5/4 B5/4 A5/8 E5/8 D5/4 E5/4 F#5/4 G5/4 E5/12 r/4 "
          "G5/6 F#5/2 E5/4 D5/4 E5/6 F#5/2 A5/8 F#5/6 E5/2 D5/4 C#5/4 D5/4 E5/4 F#5/8 "
          "G5/4 F#5/4 E5/4 D5/4 C#5/4 D5/4 E5/8 D5/16 r/16",
          104);
  AddDrums(drums, kBar, 16, {"k.......k.k.....", "....s.......s..s", "h.h.h.h.h.h.h.h."}, 72);
  s.End = kBar * 17;
  s.Tracks = {horn, strings, brass, bass, drums};
  return s;
}

TSong MakeVoyageTheme() {
  TSong s;
  s.Tempo = 138;
  TMidiTrack lead = Part("Accordion", 0, 21, 100), guitar = Part("Guitar", 1, 25, 82, 40),
             bass = Part("Bass", 2, 32, 94), drums = Part("Drums", 9, -1, 70);
  AddChords(guitar, 0, {"Am"}, kBar, EStyle::Strum, 70, 4);
  s.LoopStart = kBar;
  const std::vector<std::string> chords = {"Am", "G", "Am", "E",  "Am", "G", "C", "E",
                                           "F",  "G", "C",  "Am", "F",  "G", "E", "Am"};
  AddChords(guitar, kBar, chords, kBar, EStyle::Strum, 72, 4);
  AddBass(bass, kBar, chords, kBar, false, 88);
  AddLine(lead, kBar,
          "E5/4 A5/2 A5/2 A5/4 B5/4 C6/4 B5/4 A5/4 G5/4 E5/4 A5/2 A5/2 A5/4 C6/4 B5/8 G#5/8 "
          "E5/4 A5/2 A5/2 A5/4 B5/4 C6/4 D6/4 E6/4 C6/4 B5/4 G#5/4 E5/4 G#5/4 A5/16 "
          "F5/4 A5/4 C6/4 A5/4 G5/4 B5/4 D6/4 B5/4 C6/4 E6/4 C6/4 G5/4 A5/8 E5/8 "
          "F5/4 A5/4 C6/4 A5/4 D6/4 B5/4 G5/4 B5/4 G#5/4 B5/4 E6/4 D6/4 C6/4 B5/4 A5/8",
          98);
  AddDrums(drums, kBar, 16, {"k.....k.k.......", "....s.......s...", "h.hhh.hhh.hhh.hh"}, 64);
  s.End = kBar * 17;
  s.Tracks = {lead, guitar, bass, drums};
  return s;
}

TSong MakeBattleTheme() {
  TSong s;
  s.Tempo = 152;
  TMidiTrack lead = Part("Lead", 0, 81, 96), strings = Part("Strings", 1, 49, 84, 40),
             bass = Part("Bass", 2, 38, 100), drums = Part("Drums", 9, -1, 90);
  AddDrums(drums, 0, 1, {"k.k.k.k.kkkkkkkk", "........s.s.ssss"}, 84, true);
  s.LoopStart = kBar;
  const std::vector<std::string> chords = {"Em", "C", "D", "Em", "Em", "C", "D", "B",
                                           "Am", "C", "D", "Em", "Am", "C", "B", "B"};
  AddChords(strings, kBar, chords, kBar, EStyle::Offbeat, 72, 4);
  // Writes the bass directly, because AddBass has no eighth-note pattern. Each chord gets eight
  // notes of the root, with every fourth raised by 7 semitones to the fifth: "Em" plays 40, 40,
  // 40, 47 twice.
  for (size_t i = 0; i < chords.size(); ++i) {
    std::vector<int> keys = ChordKeys(chords[i], 2);
    for (uint32_t t = 0; t < kBar; t += kQuarter / 2)
      bass.Notes.push_back(
          {kBar + static_cast<uint32_t>(i) * kBar + t, kQuarter / 2 - 8, bass.Channel,
           static_cast<uint8_t>(keys[0] + ((t / (kQuarter / 2)) % 4 == 3 ? 7 : 0)), 96});
  }
  AddLine(lead, kBar,
          "E5/4 G5/4 B5/4 E6/4 D6/4 C6/4 B5/8 A5/4 G5/4 F#5/4 A5/4 B5/16 "
          "E5/4 G5/4 B5/4 E6/4 F#6/4 E6/4 D6/8 C6/4 B5/4 A5/4 F#5/4 D#5/16 "
          "C6/4 B5/4 A5/4 E5/4 G5/8 E6/8 F#6/4 E6/4 D6/4 A5/4 B5/16 "
          "C6/4 E6/4 A5/4 C6/4 G5/4 B5/4 E5/4 G5/4 F#5/8 A5/8 D#6/16",
          100);
  AddDrums(drums, kBar, 16, {"k..k..k.k..k..k.", "....s.......s...", "h.h.h.h.h.h.h.h."}, 80);
  s.End = kBar * 17;
  s.Tracks = {lead, strings, bass, drums};
  return s;
}

TSong MakeVictoryFanfare() {
  TSong s;
  s.Tempo = 132;
  TMidiTrack brass = Part("Trumpet", 0, 56, 110), horns = Part("Brass", 1, 61, 90),
             drums = Part("Drums", 9, -1, 80);
  // The last C5 starts at sixteenth 30, tick 720, and rings past the loop point at 768. It starts
  // before that point, so repeats don't strike it again.
  AddLine(brass, 0, "C5/2 C5/2 C5/2 C5/6 Ab4/6 Bb4/6 C5/4 Bb4/2 C5/16", 110);
  AddChords(horns, kBar, {"C"}, kBar, EStyle::Block, 80, 4);
  AddDrums(drums, 0, 1, {"k.k.k.....k.k.k.", "s.s.s.....s.s.s."}, 80);
  AddDrums(drums, kBar, 1, {"k..............."}, 90, true);
  // The fanfare then rests on its final chord, repeating quietly.
  s.LoopStart = kBar * 2;
  // Four bars of chords from bar 2 reach the end at bar 6. They are the only notes that start
  // inside the loop, and are softer than the opening.
  AddChords(horns, kBar * 2, {"C", "F", "G", "C"}, kBar, EStyle::Block, 56, 4);
  s.End = kBar * 6;
  s.Tracks = {brass, horns, drums};
  return s;
}

}  // namespace quorin::demo
