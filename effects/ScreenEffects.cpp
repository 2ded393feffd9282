/*
 * Keeps the screen's tone, flash, shake, weather and map animation as plain state that commands
 * set, Update advances by one frame and the Draw methods turn into pixels. Tone and flash reach
 * the weather through ApplyTo, while the shake and the scrolling offsets are added to drawing
 * positions. A running animation feeds its own flashes back through Flash, so Update fades the old
 * flash first and runs the animation afterwards. Record and target pointers are not saved;
 * RestoreAnimation finds them again from the saved ID and target code.
 */
#include "effects/ScreenEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Random.h"
#include "graphics/AnimationGraphic.h"
#include "graphics/Board.h"

namespace quorin {
namespace {

// Under the default rounding mode 100.5 gives 100 and 101.5 gives 102. The negated comparisons
// also catch NaN, which ends as the smallest int; without the limits, casting a value outside the
// int range would be undefined.
int RoundHalfEven(double v) {
  double r = std::nearbyint(v);
  if (!(r > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(r < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

// The second modulo brings negative values into 0..period - 1, which % alone would leave negative.
// The period must be positive.
int Wrap(int value, int period) {
  return ((value % period) + period) % period;
}

}  // namespace

TLcfgScreen::TLcfgScreen()
    : RainSheet(6, 26), FogSheet(16, 18), animation_(std::make_unique<TLcfAnimationGraphic>()) {
  // A slanted rain streak in rows 0..23 and a 2 x 2 snow flake in rows 24..25.
  RainSheet.Transparent = true;
  RainSheet.SetPaletteEntry(1, 255, 255, 255);
  // The column steps left once every four rows, from 5 in row 0 to 0 in row 23, matching the
  // rain's movement of 1 left and 4 down per update.
  for (int row = 0; row < 24; ++row) RainSheet.SetPixel(5 - row / 4, row, 1);
  for (int row = 24; row < 26; ++row)
    for (int col = 0; col < 2; ++col) RainSheet.SetPixel(col, row, 1);
  RainSheet.UpdateColors();
  // Fog noise in rows 0..15; colours 4..7 as 1 x 2 sand grains in rows 16..17.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) FogSheet.SetPixel(x, y, static_cast<uint8_t>(Random(3) + 1));
  for (int y = 16; y < 18; ++y)
    for (int x = 0; x < 4; ++x) FogSheet.SetPixel(x, y, static_cast<uint8_t>(4 + x));
  FogSheet.UpdateColors();
  Clear();
}

TLcfgScreen::~TLcfgScreen() = default;

// Ties each saved field to its number and default. Fog opacities and fog colours are absent
// because ApplyWeatherColors derives them from Weather and WeatherStrength, so it has to run again
// when those two change by another way than SetWeather.
void TLcfgScreen::DescribeField(TFieldTable& t) {
  t.Integer(1, TintTargetRed, 100);
  t.Integer(2, TintTargetGreen, 100);
  t.Integer(3, TintTargetBlue, 100);
  t.Integer(4, TintTargetSaturation, 100);
  t.Double(11, TintRed, 100.0);
  t.Double(12, TintGreen, 100.0);
  t.Double(13, TintBlue, 100.0);
  t.Double(14, TintSaturation, 100.0);
  t.Integer(15, TintFramesLeft, 0);
  t.Integer(20, FlashMode, 0);
  t.Integer(21, FlashRed, 0);
  t.Integer(22, FlashGreen, 0);
  t.Integer(23, FlashBlue, 0);
  t.Double(24, FlashLevel, 0.0);
  t.Integer(25, FlashFramesLeft, 0);
  t.Integer(30, ShakeMode, 0);
  t.Integer(31, ShakeStrength, 0);
  t.Integer(32, ShakeSpeed, 0);
  t.Integer(33, ShakeX, 0);
  t.Integer(34, ShakeY, 0);
  t.Integer(35, ShakeFramesLeft, 0);
  t.Integer(41, EffectXOffset, 0);
  t.Integer(42, EffectYOffset, 0);
  t.Integer(43, AnimationId, 0);
  t.Integer(44, AnimationTargetCode, 0);
  t.Integer(45, AnimationCounter, 0);
  t.Boolean(46, AnimationRunning, false);
  t.Boolean(47, AnimationWholeScreen, false);
  t.Integer(48, Weather, 0);
  t.Integer(49, WeatherStrength, 0);
}

// Resets what the field table does not cover. Random lives stagger the particles, so they do not
// all expire and reappear in the same frame; lives above the limit given to DrawParticles stay
// invisible until they have counted down.
void TLcfgScreen::AfterClear() {
  for (size_t i = 1; i < Particles.size(); ++i) {
    TParticle& p = Particles[i];
    p = TParticle{};
    p.Life = Random(40);
    p.X = Random(320);
    p.Y = Random(160);
  }
  FogBackOpacity = 0;
  FogFrontOpacity = 0;
  animationTarget_ = nullptr;
  animationRecord_ = nullptr;
}

void TLcfgScreen::Tint(int red, int green, int blue, int saturation, int frames) {
  TintTargetRed = red;
  TintTargetGreen = green;
  TintTargetBlue = blue;
  TintTargetSaturation = saturation;
  TintFramesLeft = std::max(0, frames);
  // Without a duration the tone jumps here, so drawing before the next Update already shows it.
  // Otherwise the current values stay and Update moves them from wherever an earlier change left
  // them.
  if (TintFramesLeft == 0) {
    TintRed = red;
    TintGreen = green;
    TintBlue = blue;
    TintSaturation = saturation;
  }
}

// Level and length are kept a second time because Update wears down the working copies and mode 1
// needs the originals to start again. With 0 frames the level holds until the next Update, which
// clears it.
void TLcfgScreen::Flash(int red, int green, int blue, int level, int frames, int mode) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashLevel = level;
  FlashFramesLeft = std::max(0, frames);
  FlashStartLevel = level;
  FlashPeriod = FlashFramesLeft;
  FlashMode = mode;
}

void TLcfgScreen::StopFlash() {
  // Any mode but 1 keeps Update from starting the flash again once no frames are left.
  FlashMode = 2;
  FlashFramesLeft = 0;
  // Gone at once: a map change draws the new map with it before any update.
  FlashLevel = 0;
}

void TLcfgScreen::Shake(int strength, int speed, int frames, int mode) {
  ShakeStrength = strength;
  ShakeSpeed = speed;
  ShakeFramesLeft = std::max(0, frames);
  ShakeMode = mode;
}

void TLcfgScreen::StopShake() {
  ShakeFramesLeft = 0;
}

void TLcfgScreen::SetWeather(int weather, int strength) {
  Weather = std::clamp(weather, 0, 4);
  WeatherStrength = std::clamp(strength, 0, 2);
  ApplyWeatherColors();
}

// Rain and snow do not use the fog sheet, so for them and for no weather it returns early and
// leaves the sheet as it was. Strength 1 gives a back layer of opacity 64 and a front layer of 80.
void TLcfgScreen::ApplyWeatherColors() {
  static constexpr int kBack[3] = {32, 64, 96}, kFront[3] = {64, 80, 160};
  if (Weather == kFog) {
    FogSheet.SetPaletteEntry(1, 255, 255, 255);
    FogSheet.SetPaletteEntry(2, 240, 240, 240);
    FogSheet.SetPaletteEntry(3, 230, 230, 230);
  } else if (Weather == kSandstorm) {
    FogSheet.SetPaletteEntry(1, 240, 240, 180);
    FogSheet.SetPaletteEntry(2, 230, 230, 170);
    FogSheet.SetPaletteEntry(3, 220, 220, 160);
    FogSheet.SetPaletteEntry(4, 255, 255, 240);
    FogSheet.SetPaletteEntry(5, 255, 255, 32);
    FogSheet.SetPaletteEntry(6, 255, 180, 32);
    FogSheet.SetPaletteEntry(7, 255, 32, 32);
  } else {
    return;
  }
  // Clamped again because WeatherStrength is a public, saved field and can be set without
  // SetWeather; it indexes the tables below.
  int s = std::clamp(WeatherStrength, 0, 2);
  FogBackOpacity = kBack[s];
  FogFrontOpacity = kFront[s];
  FogSheet.UpdateColors();
}

void TLcfgScreen::Update() {
  if (TintFramesLeft > 0) --TintFramesLeft;
  if (FlashFramesLeft > 0) --FlashFramesLeft;
  if (ShakeFramesLeft > 0) --ShakeFramesLeft;
  // Gradual changes reach their target exactly in the last frame.
  const double t = TintFramesLeft + 1.0;
  // Dividing the remaining distance by the remaining frames gives equal steps: from 100 to 40 in 3
  // frames the divisors are 3, 2 and 1 and the values 80, 60 and 40. Afterwards the divisor stays
  // 1 and the value rests on the target.
  TintRed += (TintTargetRed - TintRed) / t;
  TintGreen += (TintTargetGreen - TintGreen) / t;
  TintBlue += (TintTargetBlue - TintBlue) / t;
  TintSaturation += (TintTargetSaturation - TintSaturation) / t;
  FlashLevel -= FlashLevel / (FlashFramesLeft + 1.0);
  // Restarting after the fade means the level 0 of a repeating flash is replaced before it can be
  // drawn. With a period of 0 this happens in every update, which gives a steady flash.
  if (FlashFramesLeft <= 0 && FlashMode == 1) {
    FlashLevel = FlashStartLevel;
    FlashFramesLeft = FlashPeriod;
  }
  if (ShakeFramesLeft > 0) {
    // Computed in 64 bits since the frame count can be 65535 and the speed is not limited here.
    // The double modulo then brings the angle into 0..255 even for a negative speed.
    const int64_t angle = static_cast<int64_t>(ShakeFramesLeft) * (ShakeSpeed + 2) * 4;
    const int e = static_cast<int>(std::trunc(
        KireloSin(static_cast<int>(((angle % 256) + 256) % 256)) * (ShakeStrength * 2 + 1)));
    const int g = ShakeStrength * ShakeSpeed / 4;
    // Limits the movement towards the sine target to g + 1 pixels per update. Strength 4 and speed
    // 4 give a sine factor of 9, g = 4 and so at most 5 pixels a frame.
    ShakeX = std::max(ShakeX - g - 1, std::min(ShakeX + g + 1, e));
    ShakeY = 0;
  } else if (ShakeMode == 2) {
    // Mode 2 shakes without end by refilling the countdown; ShakeX keeps its last value for this
    // one frame.
    ShakeFramesLeft = 65535;
  } else {
    ShakeX = 0;
    ShakeY = 0;
  }
  // Has to follow the fade above: the animation sets flashes of 0 frames, which would be wiped
  // before being drawn if the fade came later.
  UpdateAnimation();
  UpdateParticles();
}

// Moves the particles of the current weather and revives dead ones by chance, which spreads the
// new ones over time. Rain and snow update 100 entries, the number DrawParticles shows at strength
// 2, so weaker weather just draws fewer of them.
void TLcfgScreen::UpdateParticles() {
  if (Weather == kRain) {
    for (int i = 1; i <= 100; ++i) {
      TParticle& p = Particles[static_cast<size_t>(i)];
      if (p.Life > 0) {
        --p.Life;
        p.X -= 1;
        p.Y += 4;
      } else if (Random(10) == 0) {
        p.Life = 12;
        p.X = Random(320);
        p.Y = Random(160);
      }
    }
  } else if (Weather == kSnow) {
    for (int i = 1; i <= 100; ++i) {
      TParticle& p = Particles[static_cast<size_t>(i)];
      if (p.Life > 0) {
        --p.Life;
        p.X -= Random(2);
        p.Y += Random(2) + 2;
      } else if (Random(20) == 0) {
        p.Life = 30;
        p.X = Random(320);
        p.Y = Random(160);
      }
    }
  } else if (Weather == kSandstorm) {
    for (int i = 3; i <= 255; ++i) {
      TParticle& p = Particles[static_cast<size_t>(i)];
      if (p.Life > 0) {
        --p.Life;
        // The step is an acceleration: speed grows each frame, so a grain starts slowly and leaves
        // the middle ever faster. Opacity grows from 180 by 2 a frame and would reach 340 after 80
        // frames, hence the cap in DrawWeather.
        p.SpeedX += p.StepX;
        p.SpeedY += p.StepY;
        p.X += static_cast<int32_t>(std::trunc(p.SpeedX));
        p.Y += static_cast<int32_t>(std::trunc(p.SpeedY));
        p.Opacity += 2;
      } else if (Random(10) == 0) {
        const double c = KireloCos(Random(127) + 1);
        const double s = KireloSin(Random(127) + 1);
        const int r = Random(80) + 16;
        p.Life = 80;
        p.X = static_cast<int32_t>(std::trunc(r * c * 2)) + 160;
        p.Y = static_cast<int32_t>(std::trunc(r * s));
        p.Opacity = 180;
        p.SpeedX = 0;
        p.SpeedY = 0;
        p.StepX = 2 * c;
        p.StepY = 2 * s;
      }
    }
  }
}

void TLcfgScreen::ApplyTo(TKireloSheet& sheet) const {
  sheet.ScreenTone.SetAll(CurrentRed(), CurrentGreen(), CurrentBlue(), CurrentSaturation(),
                          FlashRed, FlashGreen, FlashBlue, CurrentFlashLevel(), true);
}

void TLcfgScreen::DrawParticles(TKireloBoard& board, const TRect& piece, int lifeLimit,
                                int opacityFactor) {
  // Offsets are stored in 1/16 pixel. Wrapped to 5120 and 2560, they give 0..319 and 0..159
  // pixels, one tile of the particle field.
  const int ox = EffectXOffset / 16, oy = EffectYOffset / 16;
  const int n = 20 + 40 * WeatherStrength;
  ApplyTo(RainSheet);
  for (int i = 1; i <= n; ++i) {
    const TParticle& p = Particles[static_cast<size_t>(i)];
    if (p.Life < 1 || p.Life > lifeLimit) continue;
    // Opacity falls with the remaining life, so particles fade out: rain at strength 2 goes from
    // 12 * 7 = 84 down to 7.
    RainSheet.Opacity = p.Life * (WeatherStrength + opacityFactor);
    // The field of 320 x 160 pixels is repeated around the screen, so no gap opens at whatever
    // offset the map has scrolled to.
    for (int a = -1; a <= 1; ++a)
      for (int b = -1; b <= 2; ++b)
        board.Draw(ox + a * 320 + p.X + ShakeX, oy + b * 160 + p.Y + ShakeY, RainSheet, piece);
  }
}

// Draws two layers of the same noise drifting in opposite directions, the back one a pixel right
// every 4 calls, the front one a pixel left every 8. The drift wraps at 16, the tile width, so the
// jump back is invisible. The counters advance here and not in Update, so the drift follows the
// number of drawings.
void TLcfgScreen::DrawFog(TKireloBoard& board) {
  ++fogCounter1_;
  ++fogCounter2_;
  ApplyTo(FogSheet);
  const TRect tile = RectOf(0, 0, 16, 16);
  FogSheet.Opacity = FogBackOpacity;
  for (int i = 0; i <= 14; ++i)
    for (int j = -16; j <= 19; ++j)
      board.Draw(16 * j + ShakeX + (fogCounter1_ / 4) % 16, 16 * i + ShakeY, FogSheet, tile);
  const int w = static_cast<int>(std::trunc(KireloSin((fogCounter1_ / 32) % 256) * 8));
  FogSheet.Opacity = FogFrontOpacity;
  for (int i = -16; i <= 15; ++i)
    for (int j = 0; j <= 20; ++j)
      board.Draw(16 * j + ShakeX - (fogCounter2_ / 8) % 16, 16 * i + ShakeY + w - 4, FogSheet,
                 tile);
}

void TLcfgScreen::DrawWeather(TKireloBoard& board) {
  switch (Weather) {
    case kRain:
      DrawParticles(board, RectOf(0, 0, 6, 24), 12, 5);
      break;
    case kSnow:
      DrawParticles(board, RectOf(0, 24, 2, 2), 30, 7);
      break;
    case kFog:
      DrawFog(board);
      break;
    case kSandstorm: {
      // Must come before the grains: it also hands the current tone and flash to FogSheet, which
      // they share.
      DrawFog(board);
      // Gives 127, 191 or 255 as the last grain by strength; the loop's limit keeps larger
      // strengths inside the array. A grain's colour comes from its index and so stays the same
      // for life.
      const int last = 125 + 64 * WeatherStrength + 2;
      for (int i = 3; i <= std::min(last, 255); ++i) {
        const TParticle& p = Particles[static_cast<size_t>(i)];
        FogSheet.Opacity = std::min(255, p.Opacity);
        board.Draw(p.X + ShakeX, p.Y + ShakeY, FogSheet, RectOf(i % 4, 16, 1, 2));
      }
      break;
    }
    default:
      break;
  }
}

void TLcfgScreen::ShiftEffectsUp(int amount) {
  // One pixel up from 0 is Wrap(-16, 2560) = 2544, or 159 pixels, which looks the same because the
  // pattern repeats every 160.
  EffectYOffset = Wrap(EffectYOffset - amount, 2560);
}
void TLcfgScreen::ShiftEffectsDown(int amount) {
  EffectYOffset = Wrap(EffectYOffset + amount, 2560);
}
void TLcfgScreen::ShiftEffectsLeft(int amount) {
  EffectXOffset = Wrap(EffectXOffset - amount, 5120);
}
void TLcfgScreen::ShiftEffectsRight(int amount) {
  EffectXOffset = Wrap(EffectXOffset + amount, 5120);
}

void TLcfgScreen::ShowAnimation(int animationId, int targetCode, bool wholeScreen) {
  AnimationId = animationId;
  AnimationTargetCode = targetCode;
  AnimationCounter = 0;
  SetUpAnimation();
  AnimationRunning = 1;
  AnimationWholeScreen = wholeScreen;
}

// Finds record and target again while keeping AnimationCounter, so playback continues at the saved
// frame instead of starting over.
void TLcfgScreen::RestoreAnimation() {
  if (AnimationRunning && AnimationId > 0) SetUpAnimation();
}

void TLcfgScreen::SetUpAnimation() {
  // The host must have been set before. Both lookups may return null: without a record the
  // animation ends in its next update, without a target only the target's flash and position drop
  // out.
  animationRecord_ = host_->FindAnimation(AnimationId);
  animation_->Setup(animationRecord_, 0, false);
  animationTarget_ = host_->FindTarget(AnimationTargetCode);
}

void TLcfgScreen::UpdateAnimation() {
  if (!AnimationRunning) return;
  ++AnimationCounter;
  const int64_t frames =
      animationRecord_ ? static_cast<int64_t>(animationRecord_->FrameCount()) : 0;
  // Each frame lasts two counts. With 3 frames the counter shows frames 0, 1, 1, 2, 2 at 1 to 5
  // and stops at 6; a missing record counts 0 frames and stops at once.
  if (AnimationCounter >= 2 * frames) {
    AnimationRunning = 0;
    return;
  }
  const int k = AnimationCounter / 2;
  const TAnimationFlash screen = animation_->ScreenFlash(k);
  // Replaces whatever flash is running, a repeating one included, since it sets mode 0 along with
  // the colours.
  Flash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  if (animationTarget_) {
    const TAnimationFlash target = animation_->TargetFlash(k);
    animationTarget_->FlashFromAnimation(target.Red, target.Green, target.Blue, target.Level, 0);
  }
  // Odd counts occur once per frame, so its sounds are not played twice.
  if (AnimationCounter & 1) {
    animation_->PlayFrameSounds(
        k, [this](const std::string& path, int volume, int tempo, int balance) {
          host_->PlaySound(path, volume, tempo, balance);
        });
  }
}

void TLcfgScreen::DrawAnimation(TKireloBoard& board) {
  if (!AnimationRunning || !animationRecord_) return;
  const int k = AnimationCounter / 2;
  if (AnimationWholeScreen) {
    const int ox = EffectXOffset / 16, oy = EffectYOffset / 16;
    for (int b = -1; b <= 2; ++b)
      for (int a = -1; a <= 1; ++a)
        animation_->DrawFrame(board, ox + a * 320 + ShakeX, oy + b * 160 + ShakeY, k);
  } else if (animationRecord_->Scope == 1) {
    animation_->DrawFrame(board, 160 + ShakeX, 120 + ShakeY, k);
  } else if (animationTarget_) {
    // The target's coordinates are its bottom centre, so position 0 lifts the animation 24 pixels
    // above the feet, 1 lifts it 12 and 2 or more leaves it there.
    static constexpr int kRaise[3] = {24, 12, 0};
    const int raise = kRaise[std::min<int>(animationRecord_->Position, 2)];
    animation_->DrawFrame(board, animationTarget_->AnimationScreenX() + ShakeX,
                          animationTarget_->AnimationScreenY() + ShakeY - raise, k);
  }
}

int TLcfgScreen::CurrentRed() const {
  return RoundHalfEven(TintRed);
}
int TLcfgScreen::CurrentGreen() const {
  return RoundHalfEven(TintGreen);
}
int TLcfgScreen::CurrentBlue() const {
  return RoundHalfEven(TintBlue);
}
int TLcfgScreen::CurrentSaturation() const {
  return RoundHalfEven(TintSaturation);
}
int TLcfgScreen::CurrentFlashLevel() const {
  return RoundHalfEven(FlashLevel);
}

}  // namespace quorin
