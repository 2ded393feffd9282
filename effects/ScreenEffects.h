#pragma once
// Screen-wide presentation state of the field and the battle: the tone and its
// gradual change, the flash, the shake, the weather and one battle animation
// shown on the map. Saved with the game.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Required.h"
#include "graphics/Sheet.h"
#include "storage/Catalog.h"

namespace quorin {

class TKireloBoard;
class TLcfAnimationGraphic;
class TLcfAnimationItem;

// What the map animation needs of the character it follows.
class IScreenAnimationTarget {
 public:
  virtual ~IScreenAnimationTarget() = default;
  // Bottom centre of the character on the screen, shake not included.
  virtual int AnimationScreenX() const = 0;
  virtual int AnimationScreenY() const = 0;
  virtual void FlashFromAnimation(int red, int green, int blue, int level, int frames) = 0;
};

// How the screen reaches the rest of the world for the map animation. The
// run-time state root implements it and hands itself over when it links.
class IScreenAnimationHost {
 public:
  virtual ~IScreenAnimationHost() = default;
  // The database animation of an ID, or null.
  virtual const TLcfAnimationItem* FindAnimation(int id) = 0;
  // The character of a target code (10001 hero, 10002 boat, 10003 ship,
  // 10004 airship, otherwise a map event ID), or null.
  virtual IScreenAnimationTarget* FindTarget(int code) = 0;
  // Plays a frame's sound file (already looked up).
  virtual void PlaySound(const std::string& path, int volume, int tempo, int balance) = 0;
};

class TLcfgScreen : public TCatalogBaseItem {
 public:
  enum EWeather : int32_t { kNone = 0, kRain = 1, kSnow = 2, kFog = 3, kSandstorm = 4 };

  struct TParticle {
    int32_t Life = 0, X = 0, Y = 0, Opacity = 0;
    double SpeedX = 0, SpeedY = 0, StepX = 0, StepY = 0;
  };

  // Builds the rain and fog sheets (the fog noise takes 256 draws of Random).
  TLcfgScreen();
  ~TLcfgScreen() override;

  void DescribeField(TFieldTable& t) override;

  void SetAnimationHost(IScreenAnimationHost& host) { host_.Set(host); }

  // Negative frame counts count as 0.
  void Tint(int red, int green, int blue, int saturation, int frames);
  void Flash(int red, int green, int blue, int level, int frames, int mode);
  void StopFlash();
  // The flash of damage the party takes on the map (terrain and states).
  void FlashPartyDamage() { Flash(31, 10, 10, 20, 6, 0); }
  void Shake(int strength, int speed, int frames, int mode);
  void StopShake();
  // Kinds and strengths outside their tables are clamped.
  void SetWeather(int weather, int strength);
  void ApplyWeatherColors();
  void ShowAnimation(int animationId, int targetCode, bool wholeScreen);
  void RestoreAnimation();
  void StopAnimation() { AnimationRunning = 0; }

  void Update();
  void DrawWeather(TKireloBoard& board);
  void DrawAnimation(TKireloBoard& board);

  void ShiftEffectsUp(int amount);
  void ShiftEffectsDown(int amount);
  void ShiftEffectsLeft(int amount);
  void ShiftEffectsRight(int amount);

  int CurrentRed() const;
  int CurrentGreen() const;
  int CurrentBlue() const;
  int CurrentSaturation() const;
  int CurrentFlashLevel() const;
  // Hands the current tone and flash to a sheet that shows the world.
  void ApplyTo(TKireloSheet& sheet) const;

  // Saved state, named as in the save record.
  int32_t TintTargetRed, TintTargetGreen, TintTargetBlue, TintTargetSaturation;
  double TintRed, TintGreen, TintBlue, TintSaturation;
  int32_t TintFramesLeft;
  int32_t FlashMode, FlashRed, FlashGreen, FlashBlue;
  double FlashLevel;
  int32_t FlashFramesLeft;
  int32_t ShakeMode, ShakeStrength, ShakeSpeed, ShakeX, ShakeY, ShakeFramesLeft;
  int32_t EffectXOffset, EffectYOffset;
  int32_t AnimationId, AnimationTargetCode, AnimationCounter;
  uint8_t AnimationRunning, AnimationWholeScreen;
  int32_t Weather, WeatherStrength;

  // Not saved.
  std::array<TParticle, 256> Particles{};  // entries 1 to 255 are used
  int32_t FogBackOpacity = 0, FogFrontOpacity = 0;
  double FlashStartLevel = 0;
  int32_t FlashPeriod = 0;
  TKireloSheet RainSheet;
  TKireloSheet FogSheet;

 protected:
  void AfterClear() override;

 private:
  void UpdateParticles();
  void UpdateAnimation();
  void SetUpAnimation();
  void DrawParticles(TKireloBoard& board, const TRect& piece, int lifeLimit, int opacityFactor);
  void DrawFog(TKireloBoard& board);

  TRequired<IScreenAnimationHost> host_{"map animation host"};
  std::unique_ptr<TLcfAnimationGraphic> animation_;
  const TLcfAnimationItem* animationRecord_ = nullptr;
  IScreenAnimationTarget* animationTarget_ = nullptr;  // not owned; reset on map change
  int32_t fogCounter1_ = 0, fogCounter2_ = 0;
};

}  // namespace quorin
