/*
 * Starts screen effects on a TLcfgScreen and steps them with Update, one call per frame, checking
 * the state after each step or at the end. Weather is also drawn onto a board and judged by its
 * pixels, and the save record is compared byte for byte. Map animations get their record, target
 * and sounds through a host, which the test replaces with a stub.
 */
#include "effects/ScreenEffects.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Random.h"
#include "database/Animations.h"
#include "graphics/Board.h"

namespace quorin {
namespace {

TEST(Screen, TintReachesItsTargetInTheLastFrame) {
  TLcfgScreen s;
  s.Tint(0, 0, 0, 100, 6);
  // The tint starts at 100 and covers the distance in six equal steps of 100 / 6 = 16.666667. The
  // values are rounded to six decimals, hence the tolerance below.
  const double expected[] = {83.333333, 66.666667, 50.0, 33.333333, 16.666667, 0.0};
  for (double e : expected) {
    s.Update();
    EXPECT_NEAR(s.TintRed, e, 1e-5);
  }
  EXPECT_EQ(s.CurrentRed(), 0);
  EXPECT_EQ(s.CurrentSaturation(), 100);
  s.Tint(50, 60, 70, 80, 0);  // no frames: at once
  EXPECT_EQ(s.CurrentBlue(), 70);
  s.Tint(10, 10, 10, 10, -5);  // a negative duration counts as 0
  EXPECT_EQ(s.CurrentGreen(), 10);
}

TEST(Screen, FlashFadesOnceOrRepeats) {
  TLcfgScreen s;
  s.Flash(31, 0, 0, 31, 4, 0);
  // Level 31 over 4 frames falls by 31 / 4 = 7.75 in each update.
  for (double e : {23.25, 15.5, 7.75, 0.0}) {
    s.Update();
    EXPECT_DOUBLE_EQ(s.FlashLevel, e);
  }
  s.Flash(31, 0, 0, 31, 4, 1);
  for (int i = 0; i < 4; ++i) s.Update();
  EXPECT_DOUBLE_EQ(s.FlashLevel, 31.0);  // back at the start in the frame it reached 0
  EXPECT_EQ(s.FlashFramesLeft, 4);
  s.StopFlash();
  EXPECT_EQ(s.CurrentFlashLevel(), 0);
  // One more update proves that the repeating flash does not start again after StopFlash.
  s.Update();
  EXPECT_DOUBLE_EQ(s.FlashLevel, 0.0);
}

TEST(Screen, ShakeMovesAtMostItsStepAndEnds) {
  TLcfgScreen s;
  s.Shake(3, 4, 40, 0);
  int previous = 0;
  for (int i = 0; i < 40; ++i) {
    s.Update();
    // The path itself is left open; the test bounds each step by the second argument of Shake, 4,
    // counting the first step from rest at 0.
    EXPECT_LE(std::abs(s.ShakeX - previous), 4);
    EXPECT_GE(s.ShakeX, -7);
    EXPECT_LE(s.ShakeX, 7);
    EXPECT_EQ(s.ShakeY, 0);
    previous = s.ShakeX;
  }
  EXPECT_EQ(s.ShakeX, 0);  // a timed shake ends at rest
  s.Shake(3, 4, 2, 2);
  for (int i = 0; i < 2; ++i) s.Update();
  EXPECT_EQ(s.ShakeFramesLeft, 65535);  // only the refilling mode refills
}

TEST(Screen, WeatherIsClampedAndColoursTheFog) {
  TLcfgScreen s;
  s.SetWeather(9, -3);
  EXPECT_EQ(s.Weather, 4);
  EXPECT_EQ(s.WeatherStrength, 0);
  EXPECT_EQ(s.FogBackOpacity, 32);
  EXPECT_EQ(s.FogFrontOpacity, 64);
  // The fog is recoloured even at strength 0, where its opacities are still 32 and 64.
  EXPECT_EQ(s.FogSheet.Palette[7].Red, 255);
  EXPECT_EQ(s.FogSheet.Palette[7].Green, 32);
  s.SetWeather(3, 2);
  EXPECT_EQ(s.FogBackOpacity, 96);
  EXPECT_EQ(s.FogFrontOpacity, 160);
}

// Counts board pixels that are not black.
int Lit(const TKireloBoard& b) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) != 0;
  return n;
}

TEST(Screen, RainDrawsOnlyTheParticlesOfItsStrength) {
  TLcfgScreen s;
  s.SetWeather(TLcfgScreen::kRain, 0);
  // Silences the whole set, so any lit pixel must come from particle 50, which is revived below.
  for (auto& p : s.Particles) p.Life = 0;
  auto& p = s.Particles[50];
  p.Life = 12;
  p.X = 100;
  p.Y = 40;
  TKireloBoard board;
  s.DrawWeather(board);
  EXPECT_EQ(Lit(board), 0);  // strength 0 draws particles 1 to 20 only
  // Assigned directly instead of through SetWeather, so the prepared particles stay as they are.
  s.WeatherStrength = 1;
  s.DrawWeather(board);
  // One 24-pixel streak, repeated every 160 rows: at y 40 and y 200.
  EXPECT_EQ(Lit(board), 48);
  // The streak's top pixel is at column 5 of the piece.
  EXPECT_NE(board.Pixel(105, 40), 0);
  EXPECT_NE(board.Pixel(105, 200), 0);
  // The old streak has to go first, or column 105 would still be lit after the shift.
  board.Clear();
  s.ShiftEffectsRight(16);  // one pixel
  s.DrawWeather(board);
  EXPECT_EQ(board.Pixel(105, 40), 0);
  EXPECT_NE(board.Pixel(106, 40), 0);
}

TEST(Screen, EffectOffsetsWrap) {
  TLcfgScreen s;
  s.ShiftEffectsLeft(16);
  // Offsets count sixteenths of a pixel. Going 16 below 0 lands on 5120 - 16 = 5104, so x wraps
  // after 320 pixels.
  EXPECT_EQ(s.EffectXOffset, 5104);
  s.ShiftEffectsDown(2570);
  // 2570 - 2560 = 10: y wraps after 160 pixels, the same distance at which the rain streak
  // repeats.
  EXPECT_EQ(s.EffectYOffset, 10);
}

TEST(Screen, SaveRecordRoundTrips) {
  TLcfgScreen s;
  s.Tint(10, 20, 30, 40, 12);
  // One of twelve frames leaves the tint between start and target, so the record must carry the
  // current value as well as the target.
  s.Update();
  s.Flash(1, 2, 3, 31, 9, 1);
  s.Shake(2, 5, 30, 2);
  s.SetWeather(TLcfgScreen::kSnow, 2);
  s.ShiftEffectsRight(300);
  TBytes first = s.Encode();
  TLcfgScreen copy;
  copy.Decode(first);
  EXPECT_EQ(copy.Encode(), first);
  EXPECT_EQ(copy.Weather, 2);
  EXPECT_DOUBLE_EQ(copy.TintRed, s.TintRed);
  EXPECT_EQ(TLcfgScreen().Encode(), TBytes{0});  // a cleared screen is all defaults
}

TEST(Screen, MapAnimationWithoutFramesStopsAtOnce) {
  TLcfAnimationItem record;  // twenty empty frames, no image
  record.Frames.SetCount(3);
  TLcfgScreen s;
  // Hands out the same record for any number and never a target, so the animation has to count its
  // frames without one.
  struct THost final : IScreenAnimationHost {
    const TLcfAnimationItem* Record = nullptr;
    const TLcfAnimationItem* FindAnimation(int) override { return Record; }
    IScreenAnimationTarget* FindTarget(int) override { return nullptr; }
    void PlaySound(const std::string&, int, int, int) override {}
  } host;
  host.Record = &record;
  s.SetAnimationHost(host);
  s.ShowAnimation(1, 10001, false);
  for (int i = 0; i < 5; ++i) s.Update();
  EXPECT_TRUE(s.AnimationRunning);
  s.Update();  // counter 6 = twice the frames
  EXPECT_FALSE(s.AnimationRunning);
  EXPECT_EQ(s.AnimationCounter, 6);
}

}  // namespace
}  // namespace quorin
