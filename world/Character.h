#pragma once
// Everything that stands and walks on a map: position, direction, step
// progress (1/256 tile), speed and frequency, layer, animation, graphic,
// flash, jump and an overriding move route, with the step rules
// (passability plus collision), jumps, the move-route commands, the step
// animation and drawing. The hero, the vehicles and the map events derive
// from it and decide their next move in DecideMove.
#include <cstdint>
#include <limits>
#include <string>

#include "database/MoveRoute.h"
#include "effects/ScreenEffects.h"
#include "storage/Catalog.h"
#include "world/Directions.h"

namespace quorin {

class TKireloBoard;
class TLcfGroundItem;

class TLcfgCharacter : public TCatalogItem, public IScreenAnimationTarget {
 public:
  // CanMove's "no departure square".
  static constexpr int32_t kNoSquare = std::numeric_limits<int32_t>::max();
  // Event page triggers; 5 when there is no active page.
  enum ETrigger : int {
    kActionButton = 0,
    kHeroTouch = 1,
    kEventTouch = 2,
    kAutoStart = 3,
    kParallel = 4,
    kNoTrigger = 5
  };

  TLcfgCharacter();
  void DescribeField(TFieldTable& t) override;

  // --- The virtual operations, in their slot order ---------------------------
  virtual bool IsOnScreen();
  virtual bool CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const;
  virtual bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  // Starts one step; true when it started.
  virtual bool Step(int direction);
  virtual void Advance(int32_t amount);
  virtual void UpdateAnimation();
  virtual void DecideMove() = 0;
  virtual void UpdateFacing();
  virtual void SetGraphic(const std::string& name, int32_t index);
  virtual void MoveTo(int32_t mapId, int32_t x, int32_t y);
  virtual void Update();
  virtual void Draw(TKireloBoard& board);

  // --- What the hero asks of map events (the event family overrides) --------
  virtual bool HasActivePage() const { return false; }
  virtual int Trigger() const { return kNoTrigger; }
  virtual bool IsStartRequested() const { return false; }
  // Requests the start of the active page; true when it was requested.
  virtual bool Start(bool /*byKey*/) { return false; }

  // --- Move routes -------------------------------------------------------------
  void SetMoveRoute(const TLcfMoveRoute& route, int32_t frequency);
  void CancelMoveRoute();
  // Runs a route from index (the override's RouteIndex or an event's own).
  void RunRoute(const TLcfMoveRoute& route, int32_t& index, bool isOverride);

  // --- Movement helpers --------------------------------------------------------
  bool Jump(int32_t tx, int32_t ty);
  void FaceToward(int32_t tx, int32_t ty);
  void FaceHero();
  void FaceAwayFromHero();
  void TurnRight90() { Direction = static_cast<uint8_t>(quorin::TurnRight(Direction)); }
  void TurnLeft90() { Direction = static_cast<uint8_t>(quorin::TurnLeft(Direction)); }
  void Turn180() { Direction = static_cast<uint8_t>(quorin::TurnAround(Direction)); }
  void TurnRandom();
  void FaceRandom();
  void Flash(int32_t red, int32_t green, int32_t blue, double level, int32_t frames);
  bool IsMoving() const { return StepProgress > 0; }

  // --- Screen position (pixels, shake not added) -------------------------------
  int32_t ScreenX() const;
  int32_t ScreenY() const;
  int32_t JumpHeight() const;
  // Terrain ID of the lower tile under the character (0 when none).
  int32_t TerrainUnder() const;
  const TLcfGroundItem* TerrainRecordUnder() const;
  int32_t BushDepth() const;

  // IScreenAnimationTarget
  int AnimationScreenX() const override { return ScreenX(); }
  int AnimationScreenY() const override { return ScreenY(); }
  void FlashFromAnimation(int red, int green, int blue, int level, int frames) override {
    Flash(red, green, blue, level, frames);
  }

  // Tiles a position may lie from the origin: beyond the widest map (a layer
  // holds at most 2^24 cells), near enough that no step, jump or screen sum
  // overflows. Positions further out (from a map, the map tree or a save,
  // which no editor writes) are brought to this edge.
  static constexpr int32_t kPositionReach = 1 << 24;
  static int32_t WithinReach(int64_t position);

  // --- Tables (speed clamped to 1..6, frequency to 1..8) -----------------------
  static int32_t WalkAdvance(int32_t speed);
  static int32_t JumpAdvance(int32_t speed);
  static int32_t MovingAnimationPeriod(int32_t speed);
  static int32_t StandingAnimationPeriod(int32_t speed);
  static int32_t SpinPeriod(int32_t speed);
  static int32_t StopLimitFor(int32_t frequency);

  // Saved fields (chunks in the record's table).
  uint8_t Active = 1;
  int32_t MapID = 0;
  int32_t X = 0, Y = 0;
  uint8_t Direction = 2;
  uint8_t Facing = 2;
  int32_t Frame = 1;
  int32_t Transparency = 0;
  int32_t StepProgress = 0;
  int32_t Frequency = 2;
  uint8_t Layer = 1;
  uint8_t NoEventOverlap = 0;
  uint8_t AnimationType = 0;
  uint8_t FacingLocked = 0;
  int32_t Speed = 3;
  TLcfMoveRoute MoveRoute;
  uint8_t RouteOverriding = 0;
  int32_t RouteIndex = 0;
  uint8_t RouteFinished = 0;
  uint8_t Hidden = 0;
  uint8_t WalkThroughRoute = 0;
  uint8_t AnimationStopped = 0;
  uint8_t WalkThrough = 0;
  int32_t StopCount = 0;
  int32_t AnimationCount = 0;
  int32_t StopLimit = 0;
  uint8_t Jumping = 0;
  int32_t JumpStartX = 0, JumpStartY = 0;
  uint8_t Paused = 0;
  uint8_t Flying = 0;
  std::string GraphicName;
  int32_t GraphicIndex = 0;
  uint8_t UpdatedThisFrame = 0;
  int32_t FlashRed = 100, FlashGreen = 100, FlashBlue = 100;
  double FlashLevel = 0;
  int32_t FlashFrames = 0;

  // Not saved: the frequency before the override (equal to it after loading).
  int32_t SavedFrequency = 2;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  // One route command at index; sets moved when it was a move that started.
  void ExecuteRouteCommand(const TLcfMoveRoute& route, int32_t& index);
  // Begin jump at index: collects the target up to its end jump.
  void ExecuteJumpCommand(const TLcfMoveRoute& route, int32_t& index);
  // Sets Direction for a face or turn route command (face up to face away
  // from the hero).
  void TurnByCommand(int32_t code);
  // Draws the character raised by lift pixels, again beside itself on small
  // looping maps.
  void DrawCopies(TKireloBoard& board, int lift);
  // Draws one copy at the given pixel offsets.
  void DrawAt(TKireloBoard& board, int offsetX, int offsetY);

 private:
  bool CanStepStraight(int32_t fromX, int32_t fromY, int dx, int dy);
};

// The next move decided by nothing but an overriding move route: stands in
// for map events without the event family (and in tests).
class TLcfgPlainCharacter : public TLcfgCharacter {
 public:
  TLcfgPlainCharacter() { Clear(); }
  void DecideMove() override;
};

}  // namespace quorin
