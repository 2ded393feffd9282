/*
 * Moves, animates and draws the characters of the map. Update runs once a frame: it lets
 * DecideMove start a step or jump when none is under way, then advances it or counts standing
 * time, and last picks the animation frame. A step puts X and Y on the target square at once, and
 * StepProgress counts from 256 down to 0 while ScreenX and ScreenY draw the way still to go.
 * Routes feed this through RunRoute, which executes commands until one moves, waits or is blocked;
 * StopCount against StopLimit sets the pause between them. Map, hero, screen and graphics are
 * reached through WorldLinks.
 */
#include "world/Character.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "base/Random.h"
#include "database/DataBase.h"
#include "graphics/Board.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();

// Taken off StepProgress each frame: at speed 3 a square takes 256 / 16 = 16 frames. A jump at
// speed 2 takes 22, as 256 / 12 is rounded up.
constexpr std::array<int32_t, 6> kWalkAdvance = {4, 8, 16, 32, 64, 128};
constexpr std::array<int32_t, 6> kJumpAdvance = {8, 12, 16, 24, 32, 64};
constexpr std::array<int32_t, 6> kMovingPeriod = {12, 10, 8, 6, 5, 4};
constexpr std::array<int32_t, 6> kStandingPeriod = {16, 12, 10, 8, 7, 6};
constexpr std::array<int32_t, 6> kSpinPeriod = {24, 16, 12, 8, 6, 4};
// Standing frames before the next route command: 64 at frequency 3, none at 8.
constexpr std::array<int32_t, 8> kStopLimit = {256, 128, 64, 32, 16, 8, 4, 0};

size_t SpeedIndex(int32_t speed) {
  // Clamped so that a speed outside 1 to 6 still picks an entry: 0 reads the first and 9 the last.
  return static_cast<size_t>(std::clamp(speed, 1, 6) - 1);
}

TLcfgMap* MapState() {
  return WorldLinks().Map;
}

// Move-route command codes.
enum : int32_t {
  // The order matters. Codes 0 to 7 are used directly as directions, 12 to 15 become directions by
  // subtracting kFaceUp, and moves and turns are recognised by their ranges.
  kMoveUp = 0,
  kMoveUpLeft = 7,
  kMoveRandom = 8,
  kMoveTowardHero = 9,
  kMoveAwayFromHero = 10,
  kMoveForward = 11,
  kFaceUp = 12,
  kFaceLeft = 15,
  kTurnRight = 16,
  kTurnLeft = 17,
  kTurn180 = 18,
  kTurnRandom = 19,
  kFaceRandom = 20,
  kFaceHero = 21,
  kFaceAwayFromHero = 22,
  kWait = 23,
  kBeginJump = 24,
  kEndJump = 25,
  kLockFacing = 26,
  kUnlockFacing = 27,
  kSpeedUp = 28,
  kSpeedDown = 29,
  kFrequencyUp = 30,
  kFrequencyDown = 31,
  kSwitchOn = 32,
  kSwitchOff = 33,
  kChangeGraphic = 34,
  kPlaySound = 35,
  kWalkThroughOn = 36,
  kWalkThroughOff = 37,
  kStopAnimation = 38,
  kResumeAnimation = 39,
  kMoreTransparent = 40,
  kLessTransparent = 41,
};

// The facing after a diagonal step of these two parts: one that points
// against a part turns toward it, any other stays.
uint8_t FacingOnDiagonal(uint8_t facing, int vertical, int horizontal) {
  // Going up and right, a character facing down turns up, one facing left turns right, and one
  // facing up stays as it is.
  if (facing == TurnAround(vertical)) return static_cast<uint8_t>(vertical);
  if (facing == TurnAround(horizontal)) return static_cast<uint8_t>(horizontal);
  return facing;
}

}  // namespace

int32_t TLcfgCharacter::WalkAdvance(int32_t speed) {
  return kWalkAdvance[SpeedIndex(speed)];
}
int32_t TLcfgCharacter::JumpAdvance(int32_t speed) {
  return kJumpAdvance[SpeedIndex(speed)];
}
int32_t TLcfgCharacter::MovingAnimationPeriod(int32_t speed) {
  return kMovingPeriod[SpeedIndex(speed)];
}
int32_t TLcfgCharacter::StandingAnimationPeriod(int32_t speed) {
  return kStandingPeriod[SpeedIndex(speed)];
}
int32_t TLcfgCharacter::SpinPeriod(int32_t speed) {
  return kSpinPeriod[SpeedIndex(speed)];
}
int32_t TLcfgCharacter::StopLimitFor(int32_t frequency) {
  return kStopLimit[static_cast<size_t>(std::clamp(frequency, 1, 8) - 1)];
}

TLcfgCharacter::TLcfgCharacter() = default;

// SavedFrequency has no entry here, so AfterClear and AfterLoad both take it from Frequency.
void TLcfgCharacter::DescribeField(TFieldTable& t) {
  t.Boolean(1, Active, true);
  t.Integer(11, MapID, 0, kAlways);
  t.Integer(12, X, 0, kAlways);
  t.Integer(13, Y, 0, kAlways);
  t.Fixed(21, Direction, uint8_t{2});
  t.Fixed(22, Facing, uint8_t{2});
  t.Integer(23, Frame, 1);
  t.Integer(24, Transparency, 0);
  t.Integer(31, StepProgress, 0);
  t.Integer(32, Frequency, 2);
  t.Fixed(33, Layer, uint8_t{1});
  t.Boolean(34, NoEventOverlap, false);
  t.Fixed(35, AnimationType, uint8_t{0});
  t.Boolean(36, FacingLocked, false);
  t.Integer(37, Speed, 3, kAlways);
  t.Object(41, MoveRoute);
  t.Boolean(42, RouteOverriding, false);
  t.Integer(43, RouteIndex, 0);
  t.Boolean(44, RouteFinished, false);
  t.Boolean(46, Hidden, false);
  t.Boolean(47, WalkThroughRoute, false);
  t.Boolean(48, AnimationStopped, false);
  t.Boolean(51, WalkThrough, false);
  t.Integer(52, StopCount, 0);
  t.Integer(53, AnimationCount, 0);
  t.Integer(54, StopLimit, 0);
  t.Boolean(61, Jumping, false);
  t.Integer(62, JumpStartX, 0);
  t.Integer(63, JumpStartY, 0);
  t.Boolean(71, Paused, false);
  t.Boolean(72, Flying, false);
  t.String(73, GraphicName);
  t.Integer(74, GraphicIndex, 0);
  t.Boolean(75, UpdatedThisFrame, false);
  t.Integer(81, FlashRed, 100);
  t.Integer(82, FlashGreen, 100);
  t.Integer(83, FlashBlue, 100);
  t.Double(84, FlashLevel, 0.0);
  t.Integer(85, FlashFrames, 0);
}

void TLcfgCharacter::AfterClear() {
  SavedFrequency = Frequency;
}

void TLcfgCharacter::AfterLoad(const TReader& /*reader*/) {
  // The remembered frequency is not saved; an override that was in force
  // restores the frequency it has now.
  SavedFrequency = Frequency;
  X = WithinReach(X);
  Y = WithinReach(Y);
}

// Takes 64 bits so that a caller's sum can be clamped before it is narrowed.
int32_t TLcfgCharacter::WithinReach(int64_t position) {
  return static_cast<int32_t>(std::clamp<int64_t>(position, -kPositionReach, kPositionReach));
}

// --- Screen position ----------------------------------------------------------

namespace {

// v moved by whole periods into low..high, as adding or subtracting the
// period one at a time would, however far off it starts.
int64_t ByWholePeriods(int64_t v, int64_t low, int64_t high, int64_t period) {
  // A period of 0 would divide by zero below. With low -8, high 327 and period 320, -30 becomes
  // 290 and 700 becomes 60.
  if (period <= 0) return v;
  if (v < low) v += (low - v + period - 1) / period * period;
  if (v > high) v -= (v - high + period - 1) / period * period;
  return v;
}

}  // namespace

// The result is the middle of the square across, while ScreenY gives its bottom edge. The view is
// kept in sixteenths of a pixel.
int32_t TLcfgCharacter::ScreenX() const {
  const TLcfgMap* map = MapState();
  const int64_t view = map ? map->ViewX : 0;
  int64_t sx;
  if (Jumping) {
    const int64_t p = StepProgress;
    // Blends start and target by the progress left: at 128, a jump from square 2 to 4 gives (128 *
    // 4 + 128 * 2) / 16 = 48, which is square 3. FloorDiv matters because the start can be
    // negative after a wrap.
    sx = FloorDiv((256 - p) * X + p * JumpStartX, 16) - view / 16 + 8;
  } else {
    sx = int64_t{X} * 16 - view / 16 + 8;
    if (StepProgress > 0) {
      // X is already the target, so the rest of the way is taken back: 256 gives 16 pixels, one
      // square. Rounding up to the right and down to the left both land on the lower pixel, so the
      // two directions round alike.
      if (DirectionDx(Direction) > 0) sx -= (StepProgress + 15) / 16;
      if (DirectionDx(Direction) < 0) sx += StepProgress / 16;
    }
  }
  if (map && map->LoopsHorizontally()) {
    const int64_t w = int64_t{map->Width()} * 16;
    sx = ByWholePeriods(sx, -8, w + 7, w);
  }
  return static_cast<int32_t>(sx);
}

int32_t TLcfgCharacter::ScreenY() const {
  const TLcfgMap* map = MapState();
  const int64_t view = map ? map->ViewY : 0;
  int64_t sy;
  if (Jumping) {
    const int64_t p = StepProgress;
    sy = FloorDiv((256 - p) * Y + p * JumpStartY, 16) - view / 16 + 16;
  } else {
    sy = int64_t{Y} * 16 - view / 16 + 16;
    if (StepProgress > 0) {
      if (DirectionDy(Direction) < 0) sy += StepProgress / 16;
      if (DirectionDy(Direction) > 0) sy -= (StepProgress + 15) / 16;
    }
  }
  if (map && map->LoopsVertically()) {
    const int64_t h = int64_t{map->Height()} * 16;
    sy = ByWholePeriods(sy, 0, h - 1, h);
  }
  return static_cast<int32_t>(sy);
}

int32_t TLcfgCharacter::JumpHeight() const {
  if (!Jumping) return 0;
  // A parabola over the progress: 0 at 256, 12 at 64 and the full 16 at 128.
  const int32_t a = std::abs(StepProgress - 128);
  return 16 - a * a / 1024;
}

int32_t TLcfgCharacter::TerrainUnder() const {
  const TLcfgMap* map = MapState();
  // 0 stands for no terrain, also without a map, a chip set or a tile; TerrainRecordUnder turns it
  // into null.
  if (!map || !map->ChipSet()) return 0;
  const int32_t tile = map->LowerTileAt(X, Y);
  if (tile < 0) return 0;
  return map->ChipSet()->TerrainOfTile(static_cast<uint32_t>(tile));
}

const TLcfGroundItem* TLcfgCharacter::TerrainRecordUnder() const {
  const int32_t id = TerrainUnder();
  return id > 0 ? DataBase().Ground.Find(id) : nullptr;
}

int32_t TLcfgCharacter::BushDepth() const {
  if (Jumping || Flying || Layer != 1) return 0;
  const TLcfGroundItem* terrain = TerrainRecordUnder();
  return terrain ? terrain->BushValue : 0;
}

bool TLcfgCharacter::IsOnScreen() {
  const int32_t sx = ScreenX(), sy = ScreenY();
  // The 320 by 240 screen with a margin of 32 pixels on each side.
  return sx >= -32 && sx <= 352 && sy >= -32 && sy <= 272;
}

// --- Collisions and steps -----------------------------------------------------

bool TLcfgCharacter::CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const {
  if (!Active || !other.Active || Flying || other.Flying || WalkThrough || other.WalkThrough)
    return false;
  // Two events block each other across layers when either one forbids overlap; otherwise the
  // layers decide.
  if (ID > 0 && other.ID > 0 && (NoEventOverlap || other.NoEventOverlap)) return true;
  return Layer == other.Layer || (ownTileBlocks && other.Layer == 1);
}

// A start of kNoSquare, used by jumps, skips the checks for leaving a square and tests the target
// without an edge. Walking through ignores obstacles but still cannot leave the map.
bool TLcfgCharacter::CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  TLcfgMap* map = MapState();
  if (!map || !map->InsideMap(toX, toY)) return false;
  if (WalkThrough) return true;
  bool ownTileBlocks = false;
  int toEdge = edge::kNone;
  if (fromX != kNoSquare) {
    fromX = map->WrapX(fromX);
    fromY = map->WrapY(fromY);
    // The start is wrapped but the target may not be. On a looping map 20 wide, a start of 20
    // becomes 0 while the target stays 20; the difference of 20 is brought back to 0.
    int64_t dx = int64_t{toX} - fromX, dy = int64_t{toY} - fromY;
    if (map->LoopsHorizontally()) {
      if (dx > 1) dx -= map->Width();
      if (dx < -1) dx += map->Width();
    }
    if (map->LoopsVertically()) {
      if (dy > 1) dy -= map->Height();
      if (dy < -1) dy += map->Height();
    }
    const bool neighbour = std::abs(dx) + std::abs(dy) == 1;
    const int fromEdge =
        neighbour ? EdgeToward(static_cast<int>(dx), static_cast<int>(dy)) : edge::kNone;
    // The target is entered through the opposite side: a step to the right leaves by the right
    // edge and enters by the left one.
    toEdge = neighbour ? EdgeToward(static_cast<int>(-dx), static_cast<int>(-dy)) : edge::kNone;
    if (GraphicName.empty() && Layer == 0 && map->ChipSet()) {
      const int32_t flags =
          map->ChipSet()->UpperPassabilityOf(static_cast<uint32_t>(GraphicIndex + 10000));
      // Without an edge all four bits are tested, so a single open side keeps the tile from
      // blocking.
      const int32_t bits = fromEdge == edge::kNone ? 15 : (1 << fromEdge);
      ownTileBlocks = (flags & bits) == 0;
    }
    if (!map->IsPassable(fromX, fromY, ID, fromEdge)) return false;
  }
  toX = map->WrapX(toX);
  toY = map->WrapY(toY);
  for (int i = 0; i < map->CharacterCount(); ++i) {
    TLcfgCharacter& other = map->CharacterAt(i);
    if (&other == this || other.X != toX || other.Y != toY) continue;
    // The character in the way gets its move for this frame first, as it may be about to leave.
    // Its position is therefore compared again before the collision test.
    other.Update();
    if (other.X == toX && other.Y == toY && CollidesWith(other, ownTileBlocks)) return false;
  }
  return map->IsPassable(toX, toY, ID, toEdge);
}

bool TLcfgCharacter::CanStepStraight(int32_t fromX, int32_t fromY, int dx, int dy) {
  return CanMove(fromX, fromY, fromX + dx, fromY + dy);
}

// Direction and facing change even when the way is blocked, so the character turns to the
// obstacle; callers that do not want this restore them. During a step nothing changes.
bool TLcfgCharacter::Step(int direction) {
  if (StepProgress > 0) return false;
  Direction = static_cast<uint8_t>(direction);
  UpdateFacing();
  const int dx = DirectionDx(direction), dy = DirectionDy(direction);
  if (dx == 0 && dy == 0) return false;
  bool open;
  if (!IsDiagonal(direction)) {
    open = CanStepStraight(X, Y, dx, dy);
  } else {
    // A diagonal needs one of its two corner paths open. From (5,5) up and right, that is by way
    // of (5,4) or of (6,5).
    open = (CanStepStraight(X, Y, 0, dy) && CanStepStraight(X, Y + dy, dx, 0)) ||
           (CanStepStraight(X, Y, dx, 0) && CanStepStraight(X + dx, Y, 0, dy));
  }
  if (!open) return false;
  TLcfgMap* map = MapState();
  // The target counts as occupied from now on, and the old square is free, while the drawing still
  // catches up. The map is not null here, since CanMove refuses without one.
  X = map->WrapX(int64_t{X} + dx);
  Y = map->WrapY(int64_t{Y} + dy);
  StepProgress = 256;
  return true;
}

bool TLcfgCharacter::Jump(int32_t tx, int32_t ty) {
  TLcfgMap* map = MapState();
  if (!map) return false;
  FaceToward(tx, ty);
  // A jump on the spot is not tested for collisions and keeps the facing, though FaceToward has
  // set Direction to down.
  if (tx != X || ty != Y) {
    if (!FacingLocked) Facing = static_cast<uint8_t>(Direction);
    if (!CanMove(kNoSquare, kNoSquare, tx, ty)) return false;
  }
  const int32_t wx = map->WrapX(tx), wy = map->WrapY(ty);
  // The start square moves with the target, so that the jump is drawn
  // across a looping edge.
  JumpStartX = static_cast<int32_t>(int64_t{X} - (int64_t{tx} - wx));
  // On a looping map 15 high, a jump from row 14 to 16 lands on row 1 and starts from -1, so it is
  // drawn as two rows down.
  JumpStartY = static_cast<int32_t>(int64_t{Y} - (int64_t{ty} - wy));
  Jumping = 1;
  StepProgress = 256;
  X = wx;
  Y = wy;
  return true;
}

void TLcfgCharacter::Advance(int32_t amount) {
  StepProgress -= amount;
  if (StepProgress <= 0) {
    StepProgress = 0;
    Jumping = 0;
    // A route whose last command was a step ends on arrival, without waiting for StopCount as
    // RunRoute would. A repeating route starts over and keeps RouteFinished set.
    if (RouteOverriding && RouteIndex >= static_cast<int32_t>(MoveRoute.Items.size())) {
      RouteFinished = 1;
      RouteIndex = 0;
      if (!MoveRoute.RouteRepeat) CancelMoveRoute();
    }
  }
  // Starts the pause at arrival; 0 also tells UpdateAnimation that the character is moving.
  StopCount = 0;
}

void TLcfgCharacter::MoveTo(int32_t mapId, int32_t x, int32_t y) {
  MapID = mapId;
  X = WithinReach(x);
  Y = WithinReach(y);
  // Ends a step or jump on the spot. A route in force is left alone and goes on from the new
  // square.
  StepProgress = 0;
  Jumping = 0;
}

void TLcfgCharacter::SetGraphic(const std::string& name, int32_t index) {
  GraphicName = name;
  GraphicIndex = index;
}

// --- Facing -------------------------------------------------------------------

void TLcfgCharacter::UpdateFacing() {
  if (FacingLocked) return;
  switch (Direction) {
    case dir::kUp:
    case dir::kRight:
    case dir::kDown:
    case dir::kLeft:
      Facing = Direction;
      break;
    case dir::kUpRight:
      // Direction takes all eight values, but Facing keeps to the four straight ones.
      Facing = FacingOnDiagonal(Facing, dir::kUp, dir::kRight);
      break;
    case dir::kDownRight:
      Facing = FacingOnDiagonal(Facing, dir::kDown, dir::kRight);
      break;
    case dir::kDownLeft:
      Facing = FacingOnDiagonal(Facing, dir::kDown, dir::kLeft);
      break;
    case dir::kUpLeft:
      Facing = FacingOnDiagonal(Facing, dir::kUp, dir::kLeft);
      break;
    default:
      break;
  }
}

void TLcfgCharacter::FaceToward(int32_t tx, int32_t ty) {
  int64_t x = tx, y = ty;
  if (const TLcfgMap* map = MapState()) {
    auto closer = [](int64_t& target, int64_t own, int64_t size) {
      // Uses the copy of the target across the looping edge when it is nearer. With width 20, a
      // character at 1 and a target at 18, the target becomes -2 and the character looks left.
      if (std::llabs(target + size - own) < std::llabs(target - own))
        target += size;
      else if (std::llabs(target - size - own) < std::llabs(target - own))
        target -= size;
    };
    if (map->LoopsHorizontally()) closer(x, X, map->Width());
    if (map->LoopsVertically()) closer(y, Y, map->Height());
  }
  // Equal distances count as vertical, and the own square gives down.
  if (std::llabs(y - Y) < std::llabs(x - X))
    Direction = x < X ? dir::kLeft : dir::kRight;
  else
    Direction = y < Y ? dir::kUp : dir::kDown;
}

void TLcfgCharacter::FaceHero() {
  if (const TLcfgParty* hero = WorldLinks().Hero) FaceToward(hero->X, hero->Y);
}

void TLcfgCharacter::FaceAwayFromHero() {
  // FaceHero does nothing without a hero, but the half turn still happens.
  FaceHero();
  Turn180();
}

void TLcfgCharacter::TurnRandom() {
  if (Random(2) != 0)
    TurnRight90();
  else
    TurnLeft90();
}

void TLcfgCharacter::FaceRandom() {
  Direction = static_cast<uint8_t>(DirectionFromRandom(Random(4)));
}

void TLcfgCharacter::Flash(int32_t red, int32_t green, int32_t blue, double level, int32_t frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashLevel = level;
  FlashFrames = frames;
}

// --- The frame ------------------------------------------------------------------

void TLcfgCharacter::Update() {
  if (!Active || UpdatedThisFrame) return;
  // Marked first: CanMove may update the character in the way, which may in
  // turn ask about this one.
  UpdatedThisFrame = 1;
  // A step started here also advances in this same frame.
  if (StepProgress == 0) DecideMove();
  if (FlashFrames > 0) --FlashFrames;
  // The frame count goes down first, which makes the fade even: a level of 30 over 3 frames goes
  // 20, 10, 0. With no frames left the whole level is taken off.
  FlashLevel -= FlashLevel / (FlashFrames + 1);
  if (StepProgress > 0) {
    Advance(Jumping ? JumpAdvance(Speed) : WalkAdvance(Speed));
  } else {
    const TWorldLinks& links = WorldLinks();
    const bool eventsRun =
        !links.IsScriptRunning() || (links.System && links.System->EventsRunDuringMessage);
    // Standing time stops for paused characters and during scripts that hold events, except under
    // an override. From 0 it always counts once, so that the animation sees the character as
    // standing.
    if (RouteOverriding || (!Paused && eventsRun) || StopCount == 0) ++StopCount;
  }
  UpdateAnimation();
}

void TLcfgCharacter::UpdateAnimation() {
  const int type = AnimationType;
  bool count = false;
  switch (type) {
    case 0:
    case 2:
      // After a step these types play on until frame 1 or 3, then the count freezes one short of
      // the moving period. At speed 3 it rests at 7, below the standing period of 10, and the
      // first moving frame brings it to 8 and changes the picture at once.
      count = !Jumping && !(StopCount > 0 && (Frame == 1 || Frame == 3) &&
                            AnimationCount >= MovingAnimationPeriod(Speed) - 1);
      break;
    case 1:
    case 3:
      count = !Jumping;
      break;
    case 5:
      count = true;
      break;
    default:
      break;
  }
  if (count) ++AnimationCount;
  if (type <= 3) {
    // Jumps and stopped animation hold frame 1.
    if (Jumping || AnimationStopped) {
      Frame = 1;
      AnimationCount = 0;
      return;
    }
    const int32_t period =
        StopCount == 0 ? MovingAnimationPeriod(Speed) : StandingAnimationPeriod(Speed);
    if (AnimationCount >= period) {
      Frame = (Frame + 1) % 4;
      AnimationCount = 0;
    }
  } else if (type == 5 && AnimationCount >= SpinPeriod(Speed)) {
    // Turns only the picture; Direction, which steps use, is untouched.
    Facing = static_cast<uint8_t>((Facing + 1) % 4);
    AnimationCount = 0;
  }
}

// --- Move routes ------------------------------------------------------------------

void TLcfgCharacter::SetMoveRoute(const TLcfMoveRoute& route, int32_t frequency) {
  // A second override must not save the frequency of the first. With own frequency 3, a route at 8
  // and then one at 6, 3 is what comes back.
  if (!RouteOverriding) SavedFrequency = Frequency;
  Paused = 0;
  RouteIndex = 0;
  RouteOverriding = 1;
  RouteFinished = 0;
  // Above any limit set here, so the first command runs without a pause.
  StopCount = 65535;
  Frequency = std::clamp(frequency, 1, 8);
  if (Frequency != SavedFrequency) StopLimit = StopLimitFor(Frequency);
  if (&route != &MoveRoute) MoveRoute.Assign(route);
  // An empty route ends at once and gives the old frequency back.
  if (MoveRoute.Items.empty()) CancelMoveRoute();
}

void TLcfgCharacter::CancelMoveRoute() {
  // Without an override there is no saved frequency to restore, so Frequency and StopLimit stay.
  if (RouteOverriding) {
    Frequency = SavedFrequency;
    StopLimit = StopLimitFor(Frequency);
  }
  RouteOverriding = 0;
  RouteFinished = 0;
}

// Runs as many commands as fit in one frame and keeps the place in the caller's index. A step or
// jump ends the loop through StepProgress, a wait through StopCount.
void TLcfgCharacter::RunRoute(const TLcfMoveRoute& route, int32_t& index, bool isOverride) {
  const int32_t size = static_cast<int32_t>(route.Items.size());
  if (size == 0) return;
  if (index < 0) index = 0;  // a damaged save
  const int32_t begin = index;
  while (StepProgress == 0) {
    if (StopCount < StopLimit) return;
    if (index >= size) {
      if (isOverride) RouteFinished = 1;
      if (!route.RouteRepeat) {
        if (isOverride) CancelMoveRoute();
        return;
      }
      index = 0;
      // The pass began at the first command, so the whole route has been run; another round could
      // loop forever.
      if (begin == 0) return;
    }
    const int32_t before = index;
    ExecuteRouteCommand(route, index);
    // The override may have ended inside the command (an empty route).
    if (isOverride && !RouteOverriding) return;
    // An unchanged index means a blocked move, to be tried again in a later frame. Reaching the
    // start again means a full round: a repeating route of three switch commands begun at 1 runs
    // 1, 2, 0 and stops.
    if (index == before || index == begin) return;
  }
}

void TLcfgCharacter::ExecuteRouteCommand(const TLcfMoveRoute& route, int32_t& index) {
  const TLcfMoveRouteItem& cmd = route.Items[static_cast<size_t>(index)];
  const int32_t code = cmd.Code;
  const uint8_t oldDirection = Direction, oldFacing = Facing;
  if (code >= kMoveUp && code <= kMoveForward) {
    bool started;
    if (code <= kMoveUpLeft) {
      Direction = static_cast<uint8_t>(code);
      started = Step(code);
    } else if (code == kMoveRandom) {
      started = Step(DirectionFromRandom(Random(4)));
    } else if (code == kMoveTowardHero) {
      FaceHero();
      started = Step(Direction);
    } else if (code == kMoveAwayFromHero) {
      FaceAwayFromHero();
      started = Step(Direction);
    } else {
      started = Step(Direction);
      // Moving forward follows Direction, which may differ from Facing, and must not turn the
      // picture.
      Facing = oldFacing;
    }
    // A blocked move that may not be skipped keeps its index and is tried again; a skipped one
    // gets its old direction and facing back below.
    if (started || route.RouteSkippable) ++index;
    if (!started && route.RouteSkippable) {
      Direction = oldDirection;
      Facing = oldFacing;
    }
    StopLimit = StopLimitFor(Frequency);
    return;
  }
  if (code >= kFaceUp && code <= kFaceAwayFromHero) {
    // The turn functions work on Direction, so Facing is copied in and the result copied out. The
    // turn thus starts from what is seen, and a facing lock does not stop it.
    Direction = Facing;
    TurnByCommand(code);
    Facing = Direction;
    ++index;
    // Half the usual pause: 32 frames at frequency 3. At frequency 8 it is 0, so the next command
    // follows in the same frame.
    StopLimit = StopLimitFor(Frequency) / 2;
    StopCount = 0;
    return;
  }
  if (code == kWait) {
    ++index;
    // At frequency 3 this is 32 + 20 = 52 frames.
    StopLimit = StopLimitFor(Frequency) / 2 + 20;
    StopCount = 0;
    return;
  }
  if (code == kBeginJump) {
    ExecuteJumpCommand(route, index);
    return;
  }
  switch (code) {
    case kLockFacing:
      FacingLocked = 1;
      break;
    case kUnlockFacing:
      // Animation types 2 to 4 keep their lock.
      if (AnimationType < 2 || AnimationType > 4) FacingLocked = 0;
      break;
    case kSpeedUp:
      Speed = std::min(Speed + 1, 6);
      break;
    case kSpeedDown:
      Speed = std::max(Speed - 1, 1);
      break;
    case kFrequencyUp:
      // StopLimit is not touched, so the new frequency takes effect with the next move, turn, wait
      // or jump.
      Frequency = std::min(Frequency + 1, 8);
      break;
    case kFrequencyDown:
      Frequency = std::max(Frequency - 1, 1);
      break;
    case kSwitchOn:
    case kSwitchOff:
      if (TLcfgSystem* system = WorldLinks().System)
        system->SetSwitch(cmd.Param, code == kSwitchOn);
      RefreshMapEvents();
      break;
    case kChangeGraphic:
      SetGraphic(cmd.Text, cmd.Param);
      break;
    case kPlaySound:
      if (TLcfgSystem* system = WorldLinks().System) {
        TLcfSound sound;
        sound.FileName = cmd.Text;
        sound.Volume = cmd.Volume;
        sound.Tempo = cmd.Tempo;
        sound.Balance = cmd.Balance;
        system->PlaySound(sound);
      }
      break;
    case kWalkThroughOn:
      WalkThroughRoute = WalkThrough = 1;
      break;
    case kWalkThroughOff:
      WalkThroughRoute = WalkThrough = 0;
      break;
    case kStopAnimation:
      AnimationStopped = 1;
      break;
    case kResumeAnimation:
      AnimationStopped = 0;
      break;
    case kMoreTransparent:
      Transparency = std::min(Transparency + 1, 7);
      break;
    case kLessTransparent:
      Transparency = std::max(Transparency - 1, 0);
      break;
    default:
      break;  // end jump on its own, and unknown codes
  }
  // These commands leave StopCount alone, so RunRoute goes straight on to the next one.
  ++index;
}

void TLcfgCharacter::TurnByCommand(int32_t code) {
  switch (code) {
    case kTurnRight:
      TurnRight90();
      break;
    case kTurnLeft:
      TurnLeft90();
      break;
    case kTurn180:
      Turn180();
      break;
    case kTurnRandom:
      TurnRandom();
      break;
    case kFaceRandom:
      FaceRandom();
      break;
    case kFaceHero:
      FaceHero();
      break;
    case kFaceAwayFromHero:
      FaceAwayFromHero();
      break;
    default:
      // The plain facing codes: kFaceLeft, 15, becomes direction 3.
      Direction = static_cast<uint8_t>(code - kFaceUp);
      break;
  }
}

// Adds up the moves between the begin and end commands into one target, then jumps there. From
// (5,5), up, up and right give (6,3). Turns in between only steer a following forward move; waits,
// sounds and switches there have no effect.
void TLcfgCharacter::ExecuteJumpCommand(const TLcfMoveRoute& route, int32_t& index) {
  const int32_t size = static_cast<int32_t>(route.Items.size());
  const int32_t begin = index;
  const uint8_t oldDirection = Direction, oldFacing = Facing;
  int64_t tx = X, ty = Y;
  int32_t i = index + 1;
  for (; i < size && route.Items[static_cast<size_t>(i)].Code != kEndJump; ++i) {
    const int32_t code = route.Items[static_cast<size_t>(i)].Code;
    switch (code) {
      case kMoveRandom:
        FaceRandom();
        break;
      case kMoveTowardHero:
        FaceHero();
        break;
      case kMoveAwayFromHero:
        FaceAwayFromHero();
        break;
      default:
        if (code <= kMoveUpLeft)
          Direction = static_cast<uint8_t>(code);
        else if (code >= kFaceUp && code <= kFaceAwayFromHero)
          TurnByCommand(code);
        break;
    }
    if (code <= kMoveForward) {
      tx += DirectionDx(Direction);
      ty += DirectionDy(Direction);
    }
  }
  // The index is unchanged, which makes RunRoute stop for this frame.
  if (i >= size) return;  // no end jump: nothing more this frame
  index = i + 1;
  StopLimit = StopLimitFor(Frequency);
  if (Jump(static_cast<int32_t>(tx), static_cast<int32_t>(ty))) return;
  // A blocked jump is either skipped with direction and facing restored, or tried again from its
  // begin command, where random moves are drawn anew.
  if (route.RouteSkippable) {
    Direction = oldDirection;
    Facing = oldFacing;
  } else {
    index = begin;
  }
}

// --- Drawing ----------------------------------------------------------------------

void TLcfgCharacter::Draw(TKireloBoard& board) {
  if (Active) DrawCopies(board, 0);
}

void TLcfgCharacter::DrawCopies(TKireloBoard& board, int lift) {
  const TLcfgMap* map = MapState();
  if (!map) return;
  DrawAt(board, 0, -lift);
  // The screen is 20 squares wide and 15 high, so on a looping map this small a character can be
  // visible at two edges at once. The extra copies lie one map size to the right and below.
  const bool againX = map->LoopsHorizontally() && map->Width() <= 21;
  const bool againY = map->LoopsVertically() && map->Height() <= 16;
  if (againX) DrawAt(board, map->Width() * 16, -lift);
  if (againY) DrawAt(board, 0, map->Height() * 16 - lift);
  if (againX && againY) DrawAt(board, map->Width() * 16, map->Height() * 16 - lift);
}

void TLcfgCharacter::DrawAt(TKireloBoard& board, int offsetX, int offsetY) {
  const TWorldLinks& links = WorldLinks();
  const int shakeX = links.Screen ? links.Screen->ShakeX : 0;
  const int shakeY = links.Screen ? links.Screen->ShakeY : 0;
  const int x = ScreenX() + shakeX + offsetX;
  const int y = ScreenY() + shakeY - JumpHeight() + offsetY;
  const int frameCount = links.System ? links.System->FrameCount : 0;
  if (GraphicName.empty()) {
    // Only the upper chips can stand for a character.
    if (!links.ChipSet || GraphicIndex < 0 || GraphicIndex >= TLcfChipSetGraphic::kUpperTiles)
      return;
    links.ChipSet->SetTranslucentLevel(Transparency);
    links.ChipSet->DrawTile(board, x - 8, y - 16, 16, GraphicIndex + 10000, frameCount);
    // The chip set is shared with other drawing, so the level goes back to 0; the same holds for
    // the character sets below.
    links.ChipSet->SetTranslucentLevel(0);
    return;
  }
  if (!links.CharSets) return;
  const int sheetIndex = links.CharSets->Acquire(GraphicName);
  TKireloSheet& sheet = links.CharSets->Sheet(sheetIndex);
  // The sheet is looked up by graphic name, so characters may share it; the flash is set before
  // each drawing, even when its level is 0.
  sheet.OwnTone.SetFlash(FlashRed, FlashGreen, FlashBlue,
                         static_cast<int>(std::nearbyint(FlashLevel)), false);
  if (links.Screen)
    links.Screen->ApplyTo(sheet);
  else
    sheet.UpdateColors();
  links.CharSets->TranslucentLevel = Transparency;
  links.CharSets->DrawCharacter(board, x, y, sheetIndex, GraphicIndex, Facing, Frame, BushDepth());
  links.CharSets->TranslucentLevel = 0;
}

void TLcfgPlainCharacter::DecideMove() {
  // Has no movement of its own and stands still unless a route is imposed on it.
  if (RouteOverriding) RunRoute(MoveRoute, RouteIndex, true);
}

}  // namespace quorin
