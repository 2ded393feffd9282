#include <gtest/gtest.h>

#include <algorithm>

#include "audio/MidiPlay.h"
#include "platform/Clock.h"
#include "platform/MidiOutput.h"
#include "tests/support/AudioFixtures.h"

namespace quorin {
namespace {

using platform::TRecordingMidiOutput;
using testing::MidiFile;
using testing::TTrack;

uint32_t Cc(int channel, int controller, int value) {
  return static_cast<uint32_t>(0xB0 | channel) | static_cast<uint32_t>(controller) << 8 |
         static_cast<uint32_t>(value) << 16;
}

class MidiPlayTest : public ::testing::Test {
 protected:
  static constexpr uint64_t kStart = 1000;
  MidiPlayTest() : clock_(kStart), out_(&clock_), player_(out_, clock_) {}

  void Open(uint16_t division, const std::vector<TTrack>& tracks) {
    player_.OpenBytes(MidiFile(division, tracks), "song.mid");
  }
  // One dispatch per millisecond, as the mixer drives it.
  void Run(uint64_t ms) {
    for (uint64_t i = 0; i < ms; ++i) {
      player_.DispatchStep();
      clock_.Advance(1);
    }
  }
  void RunUntil(uint64_t time) { Run(time - clock_.NowMs()); }
  // Time of the first message (from the index on) that matches.
  template <typename P>
  int64_t TimeOf(P match) const {
    for (const auto& e : out_.Entries()) {
      if (match(e)) return static_cast<int64_t>(e.TimeMs);
    }
    return -1;
  }
  int64_t TimeOfShort(uint32_t message) const {
    return TimeOf(
        [&](const auto& e) { return e.SysEx.empty() && !e.IsReset && e.Short == message; });
  }
  std::vector<uint32_t> ShortsAt(uint64_t time) const {
    std::vector<uint32_t> result;
    for (const auto& e : out_.Entries()) {
      if (e.TimeMs == time && e.SysEx.empty() && !e.IsReset) result.push_back(e.Short);
    }
    return result;
  }

  platform::TVirtualClock clock_;
  TRecordingMidiOutput out_;
  TMidiPlayer player_;
};

TEST_F(MidiPlayTest, EffectiveTempoTable) {
  struct TCase {
    uint32_t Tempo;
    int32_t Percent;
    uint32_t Expected;
  };
  const TCase cases[] = {
      {500000, 100, 500000},  // 62500 × 8
      {500000, 50, 1000000},  // 62500 × 16
      {500000, 300, 166665},  // 166666 = 55555 × 3 + 1
      {500000, 1, 49999872},  // no divisor fits: 48828 × 1024
      {0, 100, 1},            // a tempo of 0 never stops time
      {1, 10000, 1},          // 1 us at 10000 % would round to 0
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TMidiPlayer::ComputeEffectiveTempo(c.Tempo, c.Percent), c.Expected)
        << c.Tempo << " at " << c.Percent << "%";
  }
}

TEST_F(MidiPlayTest, StartsHalfABeatEarlyThroughFiveStages) {
  Open(480, {TTrack{}.Event(0, {0xC0, 7}).Event(960, {0x90, 60, 100}).End(480)});
  player_.Play();
  EXPECT_EQ(player_.CurrentTick(), 720u);
  RunUntil(kStart + 1500);

  // GM system on at S = start + 50 ms, pitch range at S + 50, volume at
  // S + 70, balance at S + 80, events from the first step after S + 90.
  EXPECT_EQ(TimeOf([](const auto& e) { return !e.SysEx.empty(); }), 1050);
  const auto gmOn = std::find_if(out_.Entries().begin(), out_.Entries().end(),
                                 [](const auto& e) { return !e.SysEx.empty(); });
  EXPECT_EQ(gmOn->SysEx, (testing::TBytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
  const std::vector<uint32_t> range = ShortsAt(1100);
  ASSERT_EQ(range.size(), 64u);
  EXPECT_EQ(range[0], Cc(0, 101, 0));
  EXPECT_EQ(range[1], Cc(0, 100, 0));
  EXPECT_EQ(range[2], Cc(0, 6, 2));
  EXPECT_EQ(range[3], Cc(0, 38, 0));
  EXPECT_EQ(TimeOfShort(Cc(15, 7, 100)), 1120);
  EXPECT_EQ(TimeOfShort(Cc(15, 10, 64)), 1130);
  // Events before the start position go out in one burst at the first step.
  EXPECT_EQ(TimeOfShort(0xC0 | 7 << 8), 1141);
  // 0.96 ticks per millisecond: 240 ticks take 250 steps, the first at 1141.
  EXPECT_EQ(TimeOfShort(0x90 | 60 << 8 | 100 << 16), 1390);
}

TEST_F(MidiPlayTest, LoopsToTheStartWithoutMarker) {
  Open(480, {TTrack{}.Event(0, {0x90, 60, 100}).Event(48, {0x80, 60, 0})});
  player_.Play();
  RunUntil(kStart + 141 + 49);
  EXPECT_FALSE(player_.Looped());
  RunUntil(kStart + 141 + 52);
  EXPECT_TRUE(player_.Looped());
  EXPECT_TRUE(player_.Playing());
  int notes = 0;
  for (const auto& e : out_.Entries()) notes += e.Short == (0x90u | 60u << 8 | 100u << 16);
  EXPECT_EQ(notes, 2);
}

TEST_F(MidiPlayTest, LoopsAtControllerMarker) {
  Open(480, {TTrack{}
                 .Event(0, {0x90, 60, 100})
                 .Event(480, {0xB0, 111, 0})
                 .Event(0, {0x90, 62, 100})
                 .Event(480, {0x80, 62, 0})});
  player_.Play();
  // 480 ticks to the marker take 500 steps, the end another 500.
  RunUntil(kStart + 141 + 1000);
  EXPECT_TRUE(player_.Looped());
  EXPECT_GE(player_.CurrentTick(), 480u);
  EXPECT_LT(player_.CurrentTick(), 490u);
  int first = 0, second = 0;
  for (const auto& e : out_.Entries()) {
    first += e.Short == (0x90u | 60u << 8 | 100u << 16);
    second += e.Short == (0x90u | 62u << 8 | 100u << 16);
  }
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(MidiPlayTest, MarkerAsLastEventPlaysOnce) {
  Open(480, {TTrack{}.Event(0, {0x90, 60, 100}).Event(96, {0xB0, 111, 0})});
  player_.Play();
  RunUntil(kStart + 400);
  EXPECT_TRUE(player_.Looped());
  EXPECT_TRUE(player_.Playing());
  const size_t sent = out_.Entries().size();
  RunUntil(kStart + 2000);
  EXPECT_EQ(out_.Entries().size(), sent);
}

TEST_F(MidiPlayTest, EventsAllAtTheEndTickPlayOnce) {
  // No marker, loop index 0, but its tick is the end tick: wrapping would
  // resend the same events for ever without time passing.
  Open(480, {TTrack{}.Event(768, {0xE9, 0x2B, 0x10})});
  player_.Play();
  RunUntil(kStart + 3000);
  int bends = 0;
  for (const auto& e : out_.Entries()) bends += (e.Short & 0xFF) == 0xE9;
  EXPECT_EQ(bends, 1);
  EXPECT_TRUE(player_.Looped());
  EXPECT_TRUE(player_.Playing());
}

TEST_F(MidiPlayTest, VolumeFadeAndBalanceScaleControllers) {
  Open(480, {TTrack{}
                 .Event(0, {0x90, 60, 100})
                 .Event(0, {0xB0, 7, 80})
                 .Event(0, {0xB0, 10, 90})
                 .Event(960, {0xB1, 7, 60})
                 .Event(0, {0xB1, 10, 30})
                 .Event(960, {0x80, 60, 0})});
  player_.Play();
  player_.SetVolume(50);
  player_.SetBalance(20);
  RunUntil(kStart + 142);
  EXPECT_EQ(TimeOfShort(Cc(0, 7, 50)), 1120);   // stage: 100 × 50 %
  EXPECT_EQ(TimeOfShort(Cc(0, 10, 4)), 1130);   // stage: 64 + 40 − 100
  EXPECT_EQ(TimeOfShort(Cc(0, 7, 40)), 1141);   // file value 80 × 50 %
  EXPECT_EQ(TimeOfShort(Cc(0, 10, 30)), 1141);  // file value 90 + 40 − 100
  player_.SetBalance(0);                        // 90 − 100, held at 0
  EXPECT_EQ(TimeOfShort(Cc(0, 10, 0)), 1142);
  player_.SetBalance(100);  // 90 + 100, held at 127
  EXPECT_EQ(TimeOfShort(Cc(0, 10, 127)), 1142);
  // Fade levels are refreshed every 100 ms: at 2042 the level is
  // 100 − MulDiv(900, 100, 1800) = 50, and tick 960 comes at step 1000 (2140).
  player_.FadeOut(1800);
  out_.Clear();
  RunUntil(kStart + 1141);
  EXPECT_EQ(TimeOfShort(Cc(1, 7, 15)), 2140);    // 60 × 50 % × 50 %
  EXPECT_EQ(TimeOfShort(Cc(1, 10, 127)), 2140);  // 30 + 200 − 100
}

TEST_F(MidiPlayTest, ApplyVolumeSendsRoundedLevels) {
  Open(480, {TTrack{}.Event(0, {0x90, 60, 100}).End(4800)});
  player_.Play();
  RunUntil(kStart + 200);
  player_.SetVolume(33);
  // MulDiv(MulDiv(100, 33, 100), 100, 100) = 33 on every channel.
  EXPECT_EQ(TimeOfShort(Cc(9, 7, 33)), 1200);
  player_.FadeIn(0);
  player_.FadeOut(0);  // level 0: silent, still playing
  EXPECT_EQ(TimeOfShort(Cc(9, 7, 0)), 1200);
  EXPECT_TRUE(player_.Playing());
}

TEST_F(MidiPlayTest, StopSilencesEveryChannel) {
  Open(480, {TTrack{}.Event(0, {0x90, 60, 100}).End(480)});
  player_.Play();
  out_.Clear();
  player_.Stop();
  ASSERT_EQ(out_.Entries().size(), 32u);
  EXPECT_EQ(out_.Entries()[0].Short, Cc(0, 64, 0));
  EXPECT_EQ(out_.Entries()[1].Short, Cc(0, 123, 0));
  EXPECT_EQ(out_.Entries()[31].Short, Cc(15, 123, 0));
  EXPECT_FALSE(player_.Playing());
}

TEST_F(MidiPlayTest, TempoPercentChangesSpeed) {
  struct TCase {
    int32_t Percent;
    uint32_t TicksAfter1000Steps;
  };
  // 480 ticks per beat at 500000 us: 0.96 ticks per millisecond.
  for (const TCase c : {TCase{100, 960}, TCase{50, 480}, TCase{200, 1920}}) {
    Open(480, {TTrack{}.Event(0, {0x90, 60, 100}).End(100000)});
    player_.Play();
    player_.SetTempo(c.Percent);
    const uint64_t begin = clock_.NowMs();
    RunUntil(begin + 141 + 1000);
    EXPECT_EQ(player_.CurrentTick(), c.TicksAfter1000Steps) << c.Percent;
  }
}

TEST_F(MidiPlayTest, ATempoEventOfZeroChangesNothing) {
  // The song starts at the first real tempo; the zeros before and after it
  // keep it (480 ticks a beat at 250000 us: 1.92 ticks a millisecond).
  Open(480,
       {TTrack{}.Tempo(0, 0).Tempo(0, 250000).Event(0, {0x90, 60, 100}).Tempo(480, 0).End(48000)});
  player_.Play();
  EXPECT_EQ(player_.EffectiveTempo(), 250000u);
  RunUntil(kStart + 141 + 1000);
  EXPECT_EQ(player_.EffectiveTempo(), 250000u);
  EXPECT_EQ(player_.CurrentTick(), 1920u);
  EXPECT_FALSE(player_.Looped());
}

TEST_F(MidiPlayTest, FileSystemExclusiveMessagesGoOutOnePerStep) {
  Open(480, {TTrack{}
                 .Event(0, {0x90, 60, 100})
                 .Event(0, {0xF0, 0x03, 0x41, 0x10, 0xF7})
                 .Event(0, {0xF0, 0x02, 0x42, 0xF7})
                 .End(480)});
  player_.Play();
  RunUntil(kStart + 150);
  std::vector<int64_t> times;
  for (const auto& e : out_.Entries()) {
    if (!e.SysEx.empty() && e.SysEx[1] != 0x7E) times.push_back(static_cast<int64_t>(e.TimeMs));
  }
  EXPECT_EQ(times, (std::vector<int64_t>{1141, 1142}));
}

}  // namespace
}  // namespace quorin
