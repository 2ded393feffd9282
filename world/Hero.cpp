/*
 * Drives the hero on the map, frame by frame. Update runs the character's step, completes boarding
 * or leaving, lets the ridden vehicle follow and pans the view, while DecideMove goes through a
 * fixed order of stages, from a rising or landing airship down to fresh input. A step that
 * succeeds applies the terrain and rolls for an encounter, which waits in EncounterPending until a
 * later decision and is dropped if an event starts first. View distances are in 1/256 of a tile,
 * and the view's position is the hero's position less the anchor. VehicleType is set before
 * InVehicle when a boat or ship is boarded, so code that needs the hero aboard tests InVehicle
 * too.
 */
#include "world/Hero.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "effects/ScreenEffects.h"
#include "input/MultiInput.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "world/Event.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// View units per frame for pan speeds 1 to 6. A tile is 256 units, so speed 3 moves 16 units a
// frame and takes 16 frames for a tile.
constexpr std::array<int32_t, 6> kPanSpeed = {4, 8, 16, 32, 64, 128};

// The database's system music entries for the vehicles.
constexpr size_t kBoatMusic = 4, kShipMusic = 5, kAirshipMusic = 6;

// Types 1 to 3 map to slots 0 to 2 of the linked vehicles. Type 0, the value on foot, gives null,
// so callers test the result.
TLcfgShip* Vehicle(int type) {
  return type >= 1 && type <= 3 ? WorldLinks().Vehicles[static_cast<size_t>(type - 1)] : nullptr;
}

}  // namespace

// Event data may hold a speed outside 1 to 6; the clamp keeps the table index valid, so 0 gives 4
// and 9 gives 128.
int32_t TLcfgParty::PanSpeedFor(int32_t speed) {
  return kPanSpeed[static_cast<size_t>(std::clamp(speed, 1, 6) - 1)];
}

TLcfgParty::TLcfgParty() {
  Clear();
}

void TLcfgParty::DescribeField(TFieldTable& t) {
  TLcfgCharacter::DescribeField(t);
  t.Boolean(101, Boarding, false);
  t.Boolean(102, InVehicle, false);
  t.Integer(103, VehicleType, 0);
  t.Boolean(104, Leaving, false);
  t.Integer(105, SpeedBeforeVehicle, 4);
  t.Boolean(108, MenuRequested, false);
  t.Boolean(111, ViewFollows, true);
  t.Integer(112, AnchorX, kAnchorX);
  t.Integer(113, AnchorY, kAnchorY);
  t.Integer(114, AnchorTargetX, kAnchorX);
  t.Integer(115, AnchorTargetY, kAnchorY);
  t.Integer(121, PanSpeed, 16);
  t.Integer(124, EncounterCounter, 0);
  t.Boolean(125, EncounterPending, false);
  t.Integer(131, MapSaveCounter, 0);
  t.Integer(132, DatabaseSaveCounter, 0);
}

// Speed has no entry in the table above, so the starting pace is set here, equal to the default of
// SpeedBeforeVehicle.
void TLcfgParty::AfterClear() {
  Speed = 4;
  TLcfgCharacter::AfterClear();
}

// Copies the save counts of the map and the database into the hero's record. Without a linked map
// file MapSaveCounter keeps its earlier value.
void TLcfgParty::BeforeSave() {
  if (const TLcfMap* file = WorldLinks().MapFile) MapSaveCounter = file->SaveCount;
  DatabaseSaveCounter = DataBase().System.SaveCount;
}

void TLcfgParty::AfterLoad(const TReader& reader) {
  TLcfgCharacter::AfterLoad(reader);
  TLcfgMap* map = WorldLinks().Map;
  if (!map || !WorldLinks().MapFile) return;
  // Entering the map centres the anchor; a pan saved with the game stays.
  const int32_t ax = AnchorX, ay = AnchorY, tx = AnchorTargetX, ty = AnchorTargetY;
  // Resets the map state and rebuilds its events from the map file; the map's own record is read
  // after the hero's and then brings in the saved state. PanSpeed needs no copy, since entering
  // leaves it alone.
  map->EnterMap(true);
  AnchorX = ax;
  AnchorY = ay;
  AnchorTargetX = tx;
  AnchorTargetY = ty;
}

// Looks at VehicleType alone, so it already finds the boat or ship while the hero is still
// stepping aboard and InVehicle is 0.
TLcfgShip* TLcfgParty::RiddenVehicle() const {
  return Vehicle(VehicleType);
}

// Used twice: DecideMove lets the hero walk through obstacles with it, and RollEncounter skips the
// roll.
bool TLcfgParty::ControlHeldInTestPlay() const {
  const TMultiInput* input = WorldLinks().Input;
  return Globals().IsTestPlay && input && input->IsHeld(button::Control);
}

// --- Graphic -------------------------------------------------------------------------

void TLcfgParty::RefreshGraphic() {
  const TWorldLinks& links = WorldLinks();
  // With no player entries in the database or no party linked, the graphic stays as it is; an
  // empty party, below, clears it instead.
  if (DataBase().Player.Count() == 0 || !links.PartyInfo) return;
  if (links.PartyInfo->MemberCount() == 0) {
    GraphicName.clear();
    GraphicIndex = 0;
    Transparency = 0;
    return;
  }
  // The leader's sprite as it is now (an event may have changed it).
  const TLcfgPlayerItem* leader = links.PartyInfo->MemberAt(0);
  GraphicName = leader ? leader->CurrentSpriteName() : std::string();
  GraphicIndex = leader ? leader->CurrentSpriteIndex() : 0;
  Transparency = leader ? leader->CurrentSpriteTransparent() : 0;
}

void TLcfgParty::Draw(TKireloBoard& board) {
  if (!Hidden) TLcfgCharacter::Draw(board);
}

// Aboard, the change goes to the vehicle and the hero's own sprite is kept. While boarding,
// InVehicle is still 0 and the hero's sprite changes.
void TLcfgParty::SetGraphic(const std::string& name, int32_t index) {
  if (TLcfgShip* vehicle = InVehicle ? RiddenVehicle() : nullptr)
    vehicle->SetGraphic(name, index);
  else
    TLcfgCharacter::SetGraphic(name, index);
}

// --- Movement rules -----------------------------------------------------------------------

bool TLcfgParty::CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const {
  // The airship must not block the hero, because BoardOrLeave needs both on the same square to
  // board it. A missing airship gives null, which matches no character.
  if (&other == Vehicle(TLcfgShip::kAirship)) return false;
  return TLcfgCharacter::CollidesWith(other, ownTileBlocks);
}

// Aboard, the vehicle's movement rules decide instead of the hero's, so a boat is tested as a
// boat.
bool TLcfgParty::CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  if (TLcfgShip* vehicle = InVehicle ? RiddenVehicle() : nullptr) {
    // The vehicle carries the hero's walk-through flag of this step.
    const uint8_t own = vehicle->WalkThrough;
    vehicle->WalkThrough = WalkThrough;
    const bool ok = vehicle->CanMove(fromX, fromY, toX, toY);
    // The vehicle gets its own flag back before returning; the borrowed one holds for this single
    // test.
    vehicle->WalkThrough = own;
    return ok;
  }
  return TLcfgCharacter::CanMove(fromX, fromY, toX, toY);
}

// A refused step has no terrain effect. Aboard the airship the ground is not touched, while a boat
// or ship still takes the effects of the terrain under it.
bool TLcfgParty::Step(int direction) {
  if (!TLcfgCharacter::Step(direction)) return false;
  if (!RidesAirship()) ApplyTerrainOfStep();
  return true;
}

void TLcfgParty::ApplyTerrainOfStep() {
  const TWorldLinks& links = WorldLinks();
  const TLcfGroundItem* terrain = TerrainRecordUnder();
  if (!terrain) return;
  // The number of members hurt, not the hit points lost, drives the flashes, the damage sound and
  // the game over test below.
  const int damaged = links.PartyInfo ? TerrainDamage(*links.PartyInfo, terrain->Damage) : 0;
  if (links.Screen)
    for (int i = 0; i < damaged; ++i) links.Screen->FlashPartyDamage();
  // The file name "(OFF)" silences the terrain. A sound bound to damage plays once per step,
  // however many members were hurt.
  if (terrain->StepSound.FileName != "(OFF)" && (!terrain->SoundOnDamageOnly || damaged > 0) &&
      links.System)
    links.System->PlaySound(terrain->StepSound);
  // A floor that knocked out the last member ends the game at the end of
  // the field's frame.
  if (damaged > 0) links.Field->CheckGameOver();
}

// Negative amounts heal and positive ones hurt, so -5 restores 5 hit points to each member. Zero
// does neither and returns 0.
int TLcfgParty::TerrainDamage(TLcfgPartyInfo& party, int32_t amount) {
  int damaged = 0;
  for (int p = 0; p < party.MemberCount(); ++p) {
    TLcfgPlayerItem* member = party.MemberAt(p);
    if (!member) continue;
    if (amount < 0) {
      // Widened before the sign change, because the lowest 32-bit value has no positive
      // counterpart in 32 bits.
      member->RecoverHp(-int64_t{amount});
    } else if (amount > 0 && !member->NoTerrainDamage() && member->DamageHp(amount, true) > 0) {
      ++damaged;
    }
  }
  return damaged;
}

// --- The view ------------------------------------------------------------------------------

void TLcfgParty::SetViewAnchor(int32_t x, int32_t y) {
  // Anchor and target move together, so UpdatePan finds no distance to cover and any pan under way
  // ends here.
  AnchorX = AnchorTargetX = x;
  AnchorY = AnchorTargetY = y;
}

namespace {

// Pan targets stay this close to the resting anchor (2^20 tiles, beyond any
// map), so a pan of any length from event data, repeated or not, keeps every
// anchor sum and difference inside 32 bits.
constexpr int64_t kPanReach = int64_t{1} << 28;

// The sum is formed in 64 bits and clamped before the cast, so the narrowing loses nothing.
int32_t MovedPanTarget(int32_t target, int64_t change, int32_t rest) {
  return static_cast<int32_t>(
      std::clamp(int64_t{target} + change, int64_t{rest} - kPanReach, int64_t{rest} + kPanReach));
}

// One frame's move of an anchor toward its target.
int32_t PanStep(int32_t target, int32_t anchor, int32_t speed) {
  // A negative speed counts as 0, which keeps the lower clamp bound from passing the upper one.
  // With 10 units left at speed 16 the step is 10, so the anchor lands exactly on its target.
  const int64_t limit = std::max(speed, 0);
  return static_cast<int32_t>(std::clamp(int64_t{target} - anchor, -limit, limit));
}

}  // namespace

// Builds on the target, not on the current anchor, so pans given in a row add up. The view moves
// opposite to the anchor: 3 tiles right at speed 4 lowers AnchorTargetX from 2304 to 1536, and at
// 32 units a frame this takes 24 frames. An unknown direction changes the speed only.
void TLcfgParty::PanView(int direction, int32_t tiles, int32_t speed) {
  const int64_t amount = int64_t{tiles} * 256;
  switch (direction) {
    case 0:
      AnchorTargetY = MovedPanTarget(AnchorTargetY, amount, kAnchorY);
      break;
    case 1:
      AnchorTargetX = MovedPanTarget(AnchorTargetX, -amount, kAnchorX);
      break;
    case 2:
      AnchorTargetY = MovedPanTarget(AnchorTargetY, -amount, kAnchorY);
      break;
    case 3:
      AnchorTargetX = MovedPanTarget(AnchorTargetX, amount, kAnchorX);
      break;
    default:
      break;
  }
  PanSpeed = PanSpeedFor(speed);
}

// Moves only the targets; UpdatePan then glides the view back over the following frames.
void TLcfgParty::ResetPan(int32_t speed) {
  AnchorTargetX = kAnchorX;
  AnchorTargetY = kAnchorY;
  PanSpeed = PanSpeedFor(speed);
}

int32_t TLcfgParty::PanFramesLeft() const {
  // Also keeps the division below away from a zero speed.
  if (PanSpeed <= 0) return 0;
  auto frames = [this](int32_t target, int32_t anchor) {
    const int64_t d = std::llabs(int64_t{target} - anchor);
    // Rounds up, since a last partial step still takes a frame: 100 units at speed 32 give (100 +
    // 31) / 32 = 4.
    return static_cast<int32_t>((d + PanSpeed - 1) / PanSpeed);
  };
  // Both axes move in the same frame, so the longer one sets the time.
  return std::max(frames(AnchorTargetX, AnchorX), frames(AnchorTargetY, AnchorY));
}

void TLcfgParty::UpdatePan() {
  TLcfgMap* map = WorldLinks().Map;
  if (!map) return;
  if (const int32_t step = PanStep(AnchorTargetX, AnchorX, PanSpeed); step != 0) {
    // A larger anchor puts the hero further right: the view goes left.
    const bool moved = step > 0 ? map->ScrollLeft(step) : map->ScrollRight(-step);
    // The anchor follows only if the view really moved. At the edge of a map the scroll is refused
    // and the hero must stay where he is on the screen.
    if (moved) AnchorX += step;
  }
  if (const int32_t step = PanStep(AnchorTargetY, AnchorY, PanSpeed); step != 0) {
    const bool moved = step > 0 ? map->ScrollUp(step) : map->ScrollDown(-step);
    if (moved) AnchorY += step;
  }
}

void TLcfgParty::ScrollWithStep(int32_t amount) {
  TLcfgMap* map = WorldLinks().Map;
  if (!map || !ViewFollows) return;
  // How far the hero is from his anchored place on the screen. With X 20, ViewX 2560 and AnchorX
  // 2304 this is 256, one tile to the right, so a step right scrolls. Near the left edge, with X 5
  // and ViewX 0, it is -1024, and the view waits until he reaches the anchor.
  int64_t ox = int64_t{X} * 256 - map->ViewX - AnchorX;
  int64_t oy = int64_t{Y} * 256 - map->ViewY - AnchorY;
  if (map->LoopsHorizontally()) {
    const int64_t w = int64_t{map->Width()} * 256;
    // Folds the distance to the shorter way round a looping map. On a map 20 tiles wide, -4864
    // becomes 256, so crossing the seam does not look like a jump to the far side.
    ox = FloorMod(ox + w / 2, w) - w / 2;
  }
  if (map->LoopsVertically()) {
    const int64_t h = int64_t{map->Height()} * 256;
    oy = FloorMod(oy + h / 2, h) - h / 2;
  }
  if (!Jumping) {
    const int dx = DirectionDx(Direction), dy = DirectionDy(Direction);
    if (dx > 0 && ox >= 1) map->ScrollRight(amount);
    if (dx < 0 && ox < 0) map->ScrollLeft(amount);
    if (dy > 0 && oy > 0) map->ScrollDown(amount);
    if (dy < 0 && oy < 0) map->ScrollUp(amount);
    return;
  }
  // A jump covers several tiles in the progress of one step, so the scroll is multiplied by the
  // distance: a jump of 3 tiles right scrolls 3 times the amount each time.
  int64_t jx = int64_t{X} - JumpStartX, jy = int64_t{Y} - JumpStartY;
  if (jx > 0 && ox > 0) map->ScrollRight(static_cast<int32_t>(amount * jx));
  if (jx < 0 && ox < 0) map->ScrollLeft(static_cast<int32_t>(amount * -jx));
  if (jy > 0 && oy > 0) map->ScrollDown(static_cast<int32_t>(amount * jy));
  if (jy < 0 && oy < 0) map->ScrollUp(static_cast<int32_t>(amount * -jy));
}

void TLcfgParty::Advance(int32_t amount) {
  // Jumping and RouteOverriding are read before the base call, so the tests after it go by the
  // state in which the step was made. The view scrolls first, with the jump's start still in
  // place.
  const bool wasJumping = Jumping;
  ScrollWithStep(amount);
  const bool routeOverrides = RouteOverriding;
  TLcfgCharacter::Advance(amount);
  // The rest is for a finished step only.
  if (StepProgress != 0) return;
  TLcfgMap* map = WorldLinks().Map;
  if (wasJumping && map && ViewFollows) {
    // Puts the view back on a whole tile after a jump: 2570 rounds to 10 tiles, which is 2560.
    map->SetViewX(RoundHalfEvenDiv(map->ViewX, 256) * 256);
    map->SetViewY(RoundHalfEvenDiv(map->ViewY, 256) * 256);
  }
  // A forced route leads the hero over events without touching them off.
  if (!routeOverrides) {
    CheckTouchHere(kHeroTouch, false);
    CheckTouchHere(kEventTouch, false);
  }
}

// --- Events -----------------------------------------------------------------------------------

bool TLcfgParty::StartEventsAt(int32_t x, int32_t y, int trigger, bool byKey, bool sameLevel) {
  TLcfgMap* map = WorldLinks().Map;
  if (!map) return false;
  bool started = false;
  for (int i = 0; i < map->EventCount(); ++i) {
    TLcfgCharacter& e = map->EventAt(i);
    if (!e.Active || !e.HasActivePage() || e.X != x || e.Y != y) continue;
    // Layer 1 is the hero's own level. Events there are met from the front, and those above or
    // below it by standing on them.
    if ((e.Layer == 1) != sameLevel || e.Trigger() != trigger) continue;
    // The search goes on after a hit, so several events on one square can all be started.
    if (e.Start(byKey)) started = true;
  }
  return started;
}

bool TLcfgParty::CheckTouchHere(int trigger, bool byKey) {
  if (RidesAirship()) return false;
  const bool started = StartEventsAt(X, Y, trigger, byKey, false);
  // An event that starts here takes the place of an encounter rolled for the same step.
  if (started) EncounterPending = 0;
  return started;
}

bool TLcfgParty::CheckFront(int trigger, bool byKey) {
  TLcfgMap* map = WorldLinks().Map;
  if (RidesAirship() || !map) return false;
  // Up to four squares are tried: the one in front and those behind up to three counters. Facing
  // right at (5,5) with a counter on (6,5), an event on (7,5) is found on the second pass.
  int64_t x = X, y = Y;
  for (int k = 0; k < 4; ++k) {
    x = map->WrapX(x + DirectionDx(Direction));
    y = map->WrapY(y + DirectionDy(Direction));
    const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
    if (StartEventsAt(cx, cy, trigger, byKey, true)) {
      EncounterPending = 0;
      return true;
    }
    // Bit 64 of the upper tile marks a counter. Other triggers stop at the first square.
    if (trigger != kActionButton || (map->UpperFlagsAt(cx, cy) & 64) == 0) return false;
  }
  return false;
}

// --- Vehicles -----------------------------------------------------------------------------------

void TLcfgParty::PlayMusicBeforeVehicle() {
  TLcfgSystem* system = WorldLinks().System;
  if (!system) return;
  // The fade-in is removed on a copy, so the remembered music keeps its own setting.
  TLcfMusic music;
  music.Assign(system->Music[TLcfgSystem::kBeforeVehicleMusic]);
  music.FadeIn = 0;
  system->PlayMusic(music);
}

// Tries in turn to land the airship, to leave a boat or ship, to board an airship underfoot and to
// board a boat or ship in front. True means the key press is used up, and DecideMove then skips
// its event checks.
bool TLcfgParty::BoardOrLeave() {
  TWorldLinks& links = WorldLinks();
  TLcfgMap* map = links.Map;
  if (!map) return false;
  const int d = IsDiagonal(Direction) ? Facing : Direction;
  const int32_t fx = map->WrapX(int64_t{X} + DirectionDx(d));
  const int32_t fy = map->WrapY(int64_t{Y} + DirectionDy(d));
  TLcfgSystem* system = links.System;

  if (InVehicle && VehicleType == TLcfgShip::kAirship) {
    TLcfgShip* airship = Vehicle(TLcfgShip::kAirship);
    if (!airship || airship->Ascent > 0 || airship->Descent > 0) return false;
    Direction = Facing = dir::kLeft;
    // This only starts the landing. DecideMove lowers it by 8 a frame, so the ground is reached
    // after 32 frames, and CanLand is asked then.
    airship->Descent = 256;
    return true;
  }
  if (InVehicle) {
    // The front square's edge toward the hero.
    const int edgeTowardHero = EdgeOfDirection(TurnAround(d));
    if (!map->InsideMap(fx, fy) || !map->IsPassable(fx, fy, ID, edgeTowardHero)) return false;
    for (int i = 0; i < map->EventCount(); ++i) {
      const TLcfgCharacter& e = map->EventAt(i);
      if (e.Active && e.HasActivePage() && e.Layer == 1 && e.X == fx && e.Y == fy) return false;
    }
    if (TLcfgShip* vehicle = RiddenVehicle()) vehicle->Park();
    // Cleared before the step, so that CanMove goes by the hero's rules and no longer by the
    // vehicle's. VehicleType stays until the vehicle is parked, since RiddenVehicle needs it.
    InVehicle = 0;
    Leaving = 1;
    Speed = SpeedBeforeVehicle;
    // The target square was checked above, so this one step is made with walk-through on and the
    // route's setting returns after it.
    WalkThrough = 1;
    Step(d);
    WalkThrough = WalkThroughRoute;
    VehicleType = 0;
    PlayMusicBeforeVehicle();
    return true;
  }
  TLcfgShip* airship = Vehicle(TLcfgShip::kAirship);
  // The airship is boarded from its own square with both at rest, so there is no step to wait for
  // and InVehicle is set at once.
  if (airship && airship->MapID == MapID && airship->X == X && airship->Y == Y &&
      StepProgress == 0 && airship->StepProgress == 0) {
    VehicleType = TLcfgShip::kAirship;
    InVehicle = 1;
    Direction = Facing = dir::kLeft;
    airship->Ascent = 256;
    Flying = airship->Flying = 1;
    // Must be stored before the next line replaces it; leaving restores this value.
    SpeedBeforeVehicle = Speed;
    Speed = airship->Speed;
    if (system) {
      // The music playing now is stored before the vehicle's music starts, so that
      // PlayMusicBeforeVehicle can bring it back.
      system->Music[TLcfgSystem::kBeforeVehicleMusic].Assign(
          system->Music[TLcfgSystem::kCurrentMusic]);
      system->PlayMusic(system->SystemMusic(kAirshipMusic));
    }
    return true;
  }
  // The hero's own square must let him out on the side of the vehicle.
  if (!map->IsPassable(X, Y, ID, EdgeOfDirection(d))) return false;
  int type = 0;
  // The boat is tried first and wins if both vehicles share the square.
  for (int t = TLcfgShip::kBoat; t <= TLcfgShip::kShip; ++t) {
    const TLcfgShip* v = Vehicle(t);
    if (v && v->MapID == MapID && v->X == fx && v->Y == fy) {
      type = t;
      break;
    }
  }
  if (type == 0) return false;
  WalkThrough = 1;
  Step(d);
  WalkThrough = Hidden || WalkThroughRoute;
  // InVehicle stays 0 until the step is over. Update then completes the boarding and takes over
  // the vehicle's speed.
  Boarding = 1;
  VehicleType = type;
  SpeedBeforeVehicle = Speed;
  if (system) {
    system->Music[TLcfgSystem::kBeforeVehicleMusic].Assign(
        system->Music[TLcfgSystem::kCurrentMusic]);
    system->PlayMusic(system->SystemMusic(type == TLcfgShip::kBoat ? kBoatMusic : kShipMusic));
  }
  return true;
}

void TLcfgParty::ForceLeaveVehicle() {
  if (!InVehicle) return;
  if (TLcfgShip* airship = Vehicle(TLcfgShip::kAirship)) {
    airship->Descent = 0;
    airship->Flying = 0;
  }
  InVehicle = 0;
  // RiddenVehicle reads VehicleType, so the vehicle is parked before the type is cleared.
  if (TLcfgShip* vehicle = RiddenVehicle()) vehicle->Park();
  VehicleType = 0;
  Speed = SpeedBeforeVehicle;
  Flying = 0;
  PlayMusicBeforeVehicle();
}

bool TLcfgParty::CanLand() const {
  const TWorldLinks& links = WorldLinks();
  TLcfgMap* map = links.Map;
  if (!map) return false;
  const TLcfGroundItem* terrain = TerrainRecordUnder();
  if (!terrain || !terrain->AirshipLanding) return false;
  for (int i = 0; i < map->EventCount(); ++i) {
    const TLcfgCharacter& e = map->EventAt(i);
    // An event on any layer prevents landing, whereas leaving a boat is stopped only by one on the
    // hero's level.
    if (e.Active && e.HasActivePage() && e.X == X && e.Y == Y) return false;
  }
  for (int t = TLcfgShip::kBoat; t <= TLcfgShip::kShip; ++t) {
    const TLcfgShip* v = Vehicle(t);
    if (v && v->MapID == MapID && v->X == X && v->Y == Y) return false;
  }
  // Both layers must be open on at least one of their four sides, bits 1, 2, 4 and 8.
  return (map->UpperFlagsAt(X, Y) & 15) != 0 && (map->LowerFlagsAt(X, Y) & 15) != 0;
}

// --- The frame
// -------------------------------------------------------------------------------------

void TLcfgParty::DecideMove() {
  TWorldLinks& links = WorldLinks();
  TLcfgSystem* system = links.System;
  // 1. The airship rising or coming down.
  if (TLcfgShip* airship = Vehicle(TLcfgShip::kAirship)) {
    if (airship->Ascent >= 1) {
      // 256 falls to 0 in 32 frames, and meanwhile the hero takes no input and starts nothing.
      airship->Ascent = std::max(airship->Ascent - 8, 0);
      return;
    }
    if (airship->Descent >= 1) {
      airship->Descent = std::max(airship->Descent - 8, 0);
      if (airship->Descent != 0) return;
      if (!CanLand()) {
        // With no place to land, the airship climbs back from the ground and the hero stays
        // aboard.
        airship->Ascent = 256;
        return;
      }
      InVehicle = 0;
      Direction = Facing = dir::kDown;
      VehicleType = 0;
      Speed = SpeedBeforeVehicle;
      Flying = airship->Flying = 0;
      airship->Park();
      PlayMusicBeforeVehicle();
      return;
    }
  }
  // 2.-4.
  if (RouteOverriding) RunRoute(MoveRoute, RouteIndex, true);
  // A running script holds the hero still and discards a menu request, so the menu does not pop up
  // once the script ends.
  if (links.IsScriptRunning()) {
    MenuRequested = 0;
    return;
  }
  if (Paused || RouteOverriding) return;
  if (links.IsMessageShown()) return;
  // 5. A rolled encounter.
  if (EncounterPending) {
    // The encounter goes before the menu. If no monster group fits here, the scene is unchanged
    // and the frame goes on.
    MenuRequested = 0;
    StartEncounter();
    if (system && system->SceneNumber == EScene::Battle) return;
  }
  // 6. The menu.
  if (MenuRequested) {
    MenuRequested = 0;
    if (system) {
      system->SceneNumber = EScene::Menu;
      system->PlaySystemSound(2);
    }
    Frame = 1;
    AnimationCount = 0;
    return;
  }
  // 7.-8.
  CheckTouchHere(kEventTouch, false);
  if (links.CommonEvents && links.CommonEvents->AnyAutoStartReady()) return;
  // An event waiting to start must run before the hero takes another step.
  if (TLcfgMap* map = links.Map)
    for (int i = 0; i < map->EventCount(); ++i)
      if (map->EventAt(i).IsStartRequested()) return;
  // 9.-12. Input.
  const TMultiInput* input = links.Input;
  // Walk-through holds for this one attempt and is set back right after it.
  WalkThrough = WalkThroughRoute || ControlHeldInTestPlay();
  const int d = input ? DirectionFromKeypad(input->Dir4()) : -1;
  const bool started = d >= 0 && Step(d);
  WalkThrough = WalkThroughRoute;
  if (started) {
    if (TLcfgPartyInfo* party = links.PartyInfo) {
      party->CountStep();
      for (int p = 0; p < party->MemberCount(); ++p)
        if (TLcfgPlayerItem* member = party->MemberAt(p)) member->StepEffects(party->Steps);
    }
    // The roll comes at the start of the step, so an event touched on arrival can still cancel the
    // encounter.
    RollEncounter();
    return;
  }
  // A direction is held but the step was refused: the hero pushes against whatever is in front,
  // which can touch off an event there.
  if (d >= 0) {
    CheckFront(kHeroTouch, false);
    CheckFront(kEventTouch, false);
  }
  // Boarding and leaving come before events, so one press does not do both.
  if (input && input->IsTriggered(button::Decision) && !BoardOrLeave()) {
    CheckFront(kHeroTouch, true);
    CheckFront(kEventTouch, true);
    CheckTouchHere(kActionButton, true);
    CheckFront(kActionButton, true);
  }
}

void TLcfgParty::Update() {
  // An event that stepped into the hero earlier in this frame has updated
  // it already (to see whether it still stands in the way).
  if (UpdatedThisFrame) return;
  TLcfgCharacter::Update();
  if (Boarding && StepProgress == 0) {
    Boarding = 0;
    InVehicle = 1;
    Direction = Facing = dir::kLeft;
    if (const TLcfgShip* vehicle = RiddenVehicle()) Speed = vehicle->Speed;
  }
  if (Leaving && StepProgress == 0) Leaving = 0;
  // Done after the hero has moved, so the vehicle takes up his new position in the same frame.
  if (InVehicle)
    if (TLcfgShip* vehicle = RiddenVehicle()) vehicle->CarryWith(*this);
  UpdatePan();
  const TWorldLinks& links = WorldLinks();
  // The key is only noted here; DecideMove opens the menu when it gets to that stage.
  if (links.Input && links.Input->IsTriggered(button::Cancel) && links.System &&
      links.System->MenuAllowed && !links.IsMessageShown() && !links.IsScriptRunning())
    MenuRequested = 1;
}

void TLcfgParty::MoveTo(int32_t mapId, int32_t x, int32_t y) {
  TWorldLinks& links = WorldLinks();
  // A transfer to an area goes to the map the area lies on.
  if (links.MapTree) mapId = links.MapTree->TransferMapID(mapId);
  TLcfgMap* map = links.Map;
  // Compares with the map last entered. The test against 0 keeps "no map entered" from counting as
  // the same map.
  const bool sameMap = map && map->EnteredMapId() == mapId && mapId != 0;
  TLcfgCharacter::MoveTo(mapId, x, y);
  EncounterCounter = 0;
  MenuRequested = 0;
  if (TLcfgShip* vehicle = InVehicle ? RiddenVehicle() : nullptr) vehicle->MoveTo(mapId, x, y);
  if (map) {
    if (sameMap) {
      // On the same map nothing is reloaded, so changed events and tiles stay, and the current
      // anchor keeps a pan in place.
      map->SetViewX(int64_t{X} * 256 - AnchorX);
      map->SetViewY(int64_t{Y} * 256 - AnchorY);
      map->ApplyPanoramaSettings();
      if (TLcfgPanorama* panorama = links.Panorama) {
        panorama->SetX(map->ViewX);
        panorama->SetY(map->ViewY);
        panorama->RecomputeFixed();
      }
    } else {
      Frame = 1;
      AnimationCount = 0;
      // EnterMap reads the hero's MapID, so the base MoveTo above has to come first. Music and
      // permissions are inherited on a transfer but not when a saved game is loaded.
      map->EnterMap(true);
      map->ApplyTreeInheritance();
    }
  }
  RefreshGraphic();
}

// --- Encounters
// ------------------------------------------------------------------------------------

void TLcfgParty::RollEncounter() {
  const TWorldLinks& links = WorldLinks();
  const TLcfgMap* map = links.Map;
  if (!map || ControlHeldInTestPlay() || Flying) return;
  // Zero or less means no random encounters, and it would also break the division below.
  const int32_t steps = map->EncounterSteps();
  if (steps <= 0) return;
  const TLcfGroundItem* terrain = TerrainRecordUnder();
  const int32_t rate = terrain ? terrain->EncounterRate : 0;
  EncounterCounter += rate;
  const int64_t c = EncounterCounter, s = steps;
  double factor;
  if (c < 20 * s)
    factor = 1.0 / 16;
  else if (c < 40 * s)
    factor = 1.0 / 8;
  else if (c < 60 * s)
    factor = 1.0 / 4;
  else if (c < 100 * s)
    factor = 1.0 / 2;
  else if (c < 140 * s)
    factor = 2;
  else if (c < 160 * s)
    factor = 4;
  else if (c < 180 * s)
    factor = 8;
  else
    factor = 16;
  // With 25 steps and terrain rate 100, the first step has counter 100, below 500, so the factor
  // is 1/16 and the chance 0.0025. From counter 2500 the factor is 2 and the chance 0.08. A rate
  // of 0 gives 0, which no draw falls below.
  const double p = rate * (factor / steps) / 100;
  if (p * 65536 > Random(65536)) {
    EncounterCounter = 0;
    EncounterPending = 1;
  }
}

void TLcfgParty::StartEncounter() {
  // Cleared before any early return, so a search without a result is not repeated each frame.
  EncounterPending = 0;
  TWorldLinks& links = WorldLinks();
  if (!links.MapTree) return;
  const int32_t terrainId = TerrainUnder();
  std::vector<int32_t> candidates;
  for (const TLcfMapTreeItem& entry : *links.MapTree) {
    // Takes the map's own entry and those areas on it that hold the hero's square.
    const bool here = entry.ID == MapID ||
                      (entry.IsArea() && entry.ParentID == MapID && entry.AreaContains(X, Y));
    if (!here) continue;
    for (const TLcfEncountItem& e : entry.Encounters) {
      const TLcfMonGroupItem* troop = DataBase().MonGroup.Find(e.TroopID);
      // Duplicates are kept: a group listed by both the map and an area is twice as likely to be
      // drawn.
      if (troop && troop->AllowsTerrain(terrainId)) candidates.push_back(e.TroopID);
    }
  }
  if (candidates.empty()) return;
  TBattleRequest& battle = links.Battle;
  // Starts from a blank request, so nothing carries over from the last battle.
  battle = TBattleRequest{};
  battle.TroopId =
      candidates[static_cast<size_t>(Random(static_cast<uint32_t>(candidates.size())))];
  // A background set in the system state overrides the terrain's, and the terrain ID is then
  // passed as 0.
  if (links.System && !links.System->BattleBackground.empty()) {
    battle.Backdrop = links.System->BattleBackground;
    battle.TerrainId = 0;
  } else {
    const TLcfGroundItem* terrain = TerrainRecordUnder();
    battle.Backdrop = terrain ? terrain->BackgroundName : std::string();
    battle.TerrainId = terrainId;
  }
  battle.EscapeAllowed = 1;
  battle.DefeatAllowed = 0;
  battle.StartedByEvent = 0;
  // A chance of 1 in 32.
  battle.FirstStrike = Random(32) == 0;
  links.Field->StartBattle();
}

}  // namespace quorin
