/*
 * Checks how ParseMidiFile treats damaged files and what it builds from good ones, all made in
 * memory. Damage to the header or to a track's frame raises EInvalidMidiFile, while a fault inside
 * a track's events gives an empty song without an error. The remaining tests follow good tracks
 * into the merged event list, with its ticks, packed messages, loop point and system-exclusive
 * table.
 */
#include <gtest/gtest.h>

#include "audio/AudioErrors.h"
#include "audio/MidiFile.h"
#include "tests/support/AudioFixtures.h"

namespace quorin {
namespace {

using testing::MidiFile;
using testing::TBytes;
using testing::TTrack;

TEST(MidiFileTest, BadHeadersRaise) {
  // The cases below patch this file by offset: the header identifier is at 0, its length at 4 to 7
  // with the high byte first, six bytes of header data follow, then the track identifier at 14 and
  // the track length at 18.
  const TBytes good = MidiFile(480, {TTrack{}.Event(0, {0x90, 60, 100}).End()});
  struct TCase {
    const char* Name;
    TBytes Bytes;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"short header", TBytes(good.begin(), good.begin() + 10)});
  TBytes badId = good;
  badId[0] = 'X';
  cases.push_back({"bad identifier", badId});
  TBytes badLength = good;
  badLength[7] = 7;
  cases.push_back({"header length not 6", badLength});
  TBytes badTrack = good;
  badTrack[14] = 'X';
  cases.push_back({"bad track identifier", badTrack});
  TBytes longTrack = good;
  longTrack[18] = 0x7F;  // track length far beyond the file
  cases.push_back({"track longer than file", longTrack});
  // The 14 bytes are a complete header that announces one track, with nothing after it.
  cases.push_back({"missing track", TBytes(good.begin(), good.begin() + 14)});
  cases.push_back({"empty track (no first delta)", MidiFile(480, {TTrack{}})});
  for (const TCase& c : cases) {
    EXPECT_THROW(ParseMidiFile(c.Bytes), EInvalidMidiFile) << c.Name;
  }
  try {
    ParseMidiFile(badId);
    ADD_FAILURE() << "no error raised";
  } catch (const EInvalidMidiFile& e) {
    // The accented letter is the single byte E1, as in Latin-1, not the two bytes of UTF-8.
    EXPECT_STREQ(e.what(), "Arch. MIDI no v\xE1lido");
  }
}

TEST(MidiFileTest, FaultsInsideEventsOpenEmpty) {
  struct TCase {
    const char* Name;
    TTrack Track;
  };
  // 8F FF FF 7F is a variable-length number, seven bits per byte: 0x1FFFFFF, or 33554431 bytes,
  // far more than the track holds.
  const std::vector<TCase> cases = {
      {"ends inside an event", TTrack{}.Event(0, {0x90, 60})},
      {"data byte without running status", TTrack{}.Event(0, {60, 100}).End()},
      {"tempo of length 2", TTrack{}.Event(0, {0xFF, 0x51, 0x02, 1, 2}).End()},
      {"meta longer than the track", TTrack{}.Event(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F})},
      {"sysex longer than the track", TTrack{}.Event(0, {0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0xF7})},
  };
  for (const TCase& c : cases) {
    TMidiSong song;
    ASSERT_NO_THROW(song = ParseMidiFile(MidiFile(96, {c.Track}))) << c.Name;
    EXPECT_TRUE(song.Events.empty()) << c.Name;
    // Even the GM system on message, which a good song has as number 0, is absent.
    EXPECT_TRUE(song.SysEx.empty()) << c.Name;
  }
}

TEST(MidiFileTest, RunningStatusSurvivesMetaEvents) {
  const TMidiSong song = ParseMidiFile(MidiFile(96, {TTrack{}
                                                         .Event(0, {0x91, 60, 100})
                                                         .Event(10, {0xFF, 0x01, 0x01, 'x'})
                                                         .Event(5, {62, 90})
                                                         .End()}));
  // The text and end-of-track events are kept in the list too, so the second note has index 2, at
  // tick 0 + 10 + 5.
  ASSERT_EQ(song.Events.size(), 4u);
  EXPECT_EQ(song.Events[2].Tick, 15u);
  // Packed with the status in the low byte, then the two data bytes; the 0x91 comes from the first
  // note.
  EXPECT_EQ(song.Events[2].Short, 0x91u | 62u << 8 | 90u << 16);
}

TEST(MidiFileTest, SameTickEventsInTrackOrderAndLoopMarker) {
  TTrack a, b;
  a.Event(0, {0xC0, 5}).Event(100, {0x90, 60, 100}).Event(100, {0x80, 60, 0}).End();
  b.Event(100, {0x91, 64, 100}).Event(0, {0xB1, 111, 0}).Event(100, {0xF0, 0x02, 0x01, 0xF7}).End();
  const TMidiSong song = ParseMidiFile(MidiFile(480, {a, b}));
  ASSERT_EQ(song.Events.size(), 8u);
  // Tick 0: program change (track 0); tick 100: track 0's note, then track 1's.
  EXPECT_EQ(song.Events[0].Short, 0xC0u | 5u << 8);
  EXPECT_EQ(song.Events[1].Short & 0xFF, 0x90u);
  EXPECT_EQ(song.Events[2].Short & 0xFF, 0x91u);
  EXPECT_EQ(song.Events[3].Short & 0xFF, 0xB1u);
  // The loop point is the first event at the marker's tick.
  EXPECT_EQ(song.LoopTick, 100u);
  // The marker itself is event 3, but track 0's note at index 1 shares its tick, so it belongs to
  // the repeated part.
  EXPECT_EQ(song.LoopIndex, 1u);
  // The file's system-exclusive message is number 1, after GM system on.
  ASSERT_EQ(song.SysEx.size(), 2u);
  EXPECT_EQ(song.SysEx[0], (TBytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  // The length byte 0x02 of the file is not part of the stored message.
  EXPECT_EQ(song.SysEx[1], (TBytes{0xF0, 0x01, 0xF7}));
  const auto sysex = std::find_if(song.Events.begin(), song.Events.end(), [](const TMidiEvent& e) {
    return !e.Data.empty() && e.Data[0] == 0xF0;
  });
  ASSERT_NE(sysex, song.Events.end());
  EXPECT_EQ(sysex->SysExIndex, 1);
  EXPECT_EQ(song.EndTick, 200u);
}

}  // namespace
}  // namespace quorin
