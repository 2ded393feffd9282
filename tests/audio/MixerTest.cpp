/*
 * Checks the mixer by rendering a few frames and comparing them with sums worked out by hand. A
 * test adds voices over shared sounds, sets their level or speed, calls Play and then Render.
 * Output is interleaved stereo, so frame n is at out[2n] and out[2n + 1]. Most mixers here run at
 * 1000 Hz, the rate of the sounds, so one output frame is one source frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/Mixer.h"

namespace quorin {
namespace {

using platform::TPcmSound;

std::shared_ptr<const TPcmSound> Sound(int rate, int channels, std::vector<int16_t> samples) {
  auto s = std::make_shared<TPcmSound>();
  s->SampleRate = rate;
  s->Channels = channels;
  s->Samples = std::move(samples);
  return s;
}

std::vector<float> Render(TAudioMixer& mixer, size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.Render(out.data(), frames);
  return out;
}

// The float value of one 16-bit step: a sample of 16384 comes out as 0.5.
constexpr float kUnit = 1.0f / 32768.0f;

TEST(MixerTest, DuplicateVoicesShareDataAndOverlap) {
  TAudioMixer mixer(1000);
  auto sound = Sound(1000, 1, {1000, 2000, 3000, 4000});
  const auto a = mixer.AddVoice(sound);
  const auto b = mixer.AddVoice(sound);
  mixer.Play(a, false);
  const auto first = Render(mixer, 2);
  mixer.Play(b, false);  // starts two frames behind a
  const auto rest = Render(mixer, 3);
  EXPECT_FLOAT_EQ(first[0], 1000 * kUnit);
  EXPECT_FLOAT_EQ(first[3], 2000 * kUnit);
  EXPECT_FLOAT_EQ(rest[0], (3000 + 1000) * kUnit);
  EXPECT_FLOAT_EQ(rest[2], (4000 + 2000) * kUnit);
  EXPECT_FLOAT_EQ(rest[4], 3000 * kUnit);  // a has ended
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  // The test's own pointer and one per voice: the samples are shared, not copied.
  EXPECT_EQ(sound.use_count(), 3);
}

TEST(MixerTest, VolumeAndPanInHundredthsOfDecibel) {
  struct TCase {
    int Volume, Pan;
    float Left, Right;
  };
  // The gain is 10^(value / 2000), so −600 gives 0.501. A positive pan lowers the left side and a
  // negative one the right, on top of the volume: with −1000 and −1000 the left gets 10^−0.5 =
  // 0.316 and the right 10^−1 = 0.1.
  const TCase cases[] = {
      {0, 0, 1.0f, 1.0f},     {-2000, 0, 0.1f, 0.1f},          {-600, 0, 0.501187f, 0.501187f},
      {0, 2000, 0.1f, 1.0f},  {0, -2000, 1.0f, 0.1f},          {-10000, 0, 0.0f, 0.0f},
      {0, 10000, 0.0f, 1.0f}, {-1000, -1000, 0.316228f, 0.1f},
  };
  for (const TCase& c : cases) {
    TAudioMixer mixer(1000);
    const auto v = mixer.AddVoice(Sound(1000, 1, {16384, 16384}));
    mixer.SetVolume(v, c.Volume);
    mixer.SetPan(v, c.Pan);
    mixer.Play(v, false);
    const auto out = Render(mixer, 1);
    EXPECT_NEAR(out[0], 0.5f * c.Left, 1e-5) << c.Volume << "/" << c.Pan;
    EXPECT_NEAR(out[1], 0.5f * c.Right, 1e-5) << c.Volume << "/" << c.Pan;
  }
}

TEST(MixerTest, ResamplesLinearly) {
  TAudioMixer mixer(1000);
  const auto v = mixer.AddVoice(Sound(1000, 2, {0, 0, 100, -100, 200, -200, 300, -300, 400, -400}));
  mixer.SetFrequency(v, 2000);  // twice as fast: every other frame
  mixer.Play(v, false);
  auto out = Render(mixer, 3);
  EXPECT_FLOAT_EQ(out[2], 200 * kUnit);
  EXPECT_FLOAT_EQ(out[3], -200 * kUnit);
  EXPECT_FLOAT_EQ(out[4], 400 * kUnit);
  // Each output frame now moves half a source frame: positions 0, 0.5 and 1 give 0, 50 and 100 on
  // the left.
  mixer.SetFrequency(v, 500);  // half speed: midpoints in between
  // Play goes on from the current position, and the voice has just reached its end, so it is
  // rewound first.
  mixer.SetPosition(v, 0);
  mixer.Play(v, false);
  out = Render(mixer, 3);
  EXPECT_FLOAT_EQ(out[0], 0);
  EXPECT_FLOAT_EQ(out[2], 50 * kUnit);
  EXPECT_FLOAT_EQ(out[4], 100 * kUnit);
  EXPECT_FLOAT_EQ(out[5], -100 * kUnit);
}

TEST(MixerTest, FrequencyIsClamped) {
  TAudioMixer mixer(44100);
  const auto v = mixer.AddVoice(Sound(22050, 1, {0}));
  mixer.SetFrequency(v, 50);
  EXPECT_EQ(mixer.Frequency(v), 100);
  mixer.SetFrequency(v, 500000);
  EXPECT_EQ(mixer.Frequency(v), 100000);
}

TEST(MixerTest, LoopWrapsAndOneShotStops) {
  TAudioMixer mixer(1000);
  const auto v = mixer.AddVoice(Sound(1000, 1, {100, 200, 300}));
  mixer.Play(v, true);
  const auto out = Render(mixer, 7);
  const float expected[] = {100, 200, 300, 100, 200, 300, 100};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[i * 2], expected[i] * kUnit) << i;
  EXPECT_TRUE(mixer.IsPlaying(v));
  // Seven frames are two passes of three and one more.
  EXPECT_EQ(mixer.Position(v), 1u);
  // Play keeps position 1, so the two frames left are enough to end the voice.
  mixer.Play(v, false);
  Render(mixer, 2);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.0f);
}

TEST(MixerTest, SumIsClipped) {
  TAudioMixer mixer(1000);
  auto loud = Sound(1000, 1, {30000, -30000});
  const auto a = mixer.AddVoice(loud);
  const auto b = mixer.AddVoice(loud);
  mixer.Play(a, false);
  mixer.Play(b, false);
  std::vector<int16_t> out(4);
  mixer.RenderS16(out.data(), 2);
  // The sum of 60000 is held at full scale. Both ends have the same size, so the lowest value is
  // −32767, not −32768.
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[2], -32767);
}

TEST(MixerTest, TickersRunOncePerMillisecondOfOutput) {
  TAudioMixer mixer(44100);
  std::vector<uint64_t> ticks;
  mixer.AddTicker([&] { ticks.push_back(mixer.NowMs()); });
  // 777 frames are about 17.6 ms, so blocks end inside a millisecond and the mixer has to carry
  // the remainder to the next one.
  std::vector<float> buffer(777 * 2);
  size_t left = 44100;
  while (left > 0) {
    const size_t n = std::min<size_t>(left, 777);
    mixer.Render(buffer.data(), n);
    left -= n;
  }
  ASSERT_EQ(ticks.size(), 1000u);
  // The first tick comes at time 0, so the thousand ticks of one second end at 999.
  EXPECT_EQ(ticks.front(), 0u);
  EXPECT_EQ(ticks.back(), 999u);
  EXPECT_EQ(mixer.Clock().NowMs(), 999u);
}

}  // namespace
}  // namespace quorin
