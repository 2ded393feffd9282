/*
 * Places, moves and draws one vehicle on top of the general character code, branching on
 * VehicleType for its sprite, the terrain it may enter and its animation. Clearing, loading and
 * changing the graphic each end in RefreshGraphic, where a non-empty override name wins over the
 * database sprite. CarryWith copies the hero's movement into the vehicle, while DecideMove moves
 * it only along an overriding route. Ascent and Descent set the height of the sprite and the level
 * of its shadow, and count only while Flying is set.
 */
#include "world/Vehicle.h"

#include <algorithm>

#include "database/DataBase.h"
#include "graphics/SystemGraphic.h"
#include "maps/MapTree.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

// Both members clamp the argument themselves, since VehicleType is declared first and is
// initialised before creationType_ has a value. A type of 7 becomes 3, and 0 becomes 1.
TLcfgShip::TLcfgShip(int32_t type)
    : VehicleType(std::clamp(type, 1, 3)), creationType_(std::clamp(type, 1, 3)) {
  ID = 0;
  Clear();
}

void TLcfgShip::DescribeField(TFieldTable& t) {
  TLcfgCharacter::DescribeField(t);
  // The type belongs to the object (see AfterLoad); Clear keeps it.
  t.Integer(101, VehicleType, creationType_, 0);
  t.Integer(106, Ascent, 0);
  t.Integer(107, Descent, 0);
  t.String(111, GraphicNameOverride);
  t.Integer(112, GraphicIndexOverride, 0);
}

void TLcfgShip::AfterClear() {
  TLcfgCharacter::AfterClear();
  if (const TLcfMapTree* tree = WorldLinks().MapTree) {
    const TLcfMapStartPosition& start = tree->StartPosition;
    MapID = start.StartMap(VehicleType);
    X = WithinReach(start.StartX(VehicleType));
    Y = WithinReach(start.StartY(VehicleType));
  }
  Speed = VehicleType == kAirship ? 5 : 4;
  SavedFrequency = Frequency;
  Park();
  RefreshGraphic();
}

void TLcfgShip::AfterLoad(const TReader& reader) {
  // A file's type does not turn the boat into the ship.
  VehicleType = creationType_;
  TLcfgCharacter::AfterLoad(reader);
  // This must follow the restored type, which selects the database sprite when there is no
  // override.
  RefreshGraphic();
}

const std::string& TLcfgShip::DatabaseGraphicName() const {
  const TLcfSystem& s = DataBase().System;
  return VehicleType == kBoat   ? s.Vehicle1Sprite
         : VehicleType == kShip ? s.Vehicle2Sprite
                                : s.Vehicle3Sprite;
}

int32_t TLcfgShip::DatabaseGraphicIndex() const {
  const TLcfSystem& s = DataBase().System;
  return VehicleType == kBoat   ? s.Vehicle1SpriteIndex
         : VehicleType == kShip ? s.Vehicle2SpriteIndex
                                : s.Vehicle3SpriteIndex;
}

void TLcfgShip::RefreshGraphic() {
  if (!GraphicNameOverride.empty())
    SetGraphic(GraphicNameOverride, GraphicIndexOverride);
  else
    SetGraphic(DatabaseGraphicName(), DatabaseGraphicIndex());
}

void TLcfgShip::ChangeGraphic(const std::string& name, int32_t index) {
  // Choosing the database sprite clears the override instead of storing a copy, so later refreshes
  // keep following the database.
  if (name == DatabaseGraphicName() && index == DatabaseGraphicIndex()) {
    GraphicNameOverride.clear();
    GraphicIndexOverride = 0;
  } else {
    GraphicNameOverride = name;
    GraphicIndexOverride = index;
  }
  RefreshGraphic();
}

void TLcfgShip::Park() {
  Direction = Facing = dir::kLeft;
}

void TLcfgShip::CarryWith(const TLcfgParty& hero) {
  MapID = hero.MapID;
  X = hero.X;
  Y = hero.Y;
  Direction = hero.Direction;
  Facing = hero.Facing;
  StepProgress = hero.StepProgress;
  Jumping = hero.Jumping;
  JumpStartX = hero.JumpStartX;
  JumpStartY = hero.JumpStartY;
  StopCount = hero.StopCount;
  UpdatedThisFrame = 1;
  // A route still running would compete with the hero for control of the vehicle.
  if (RouteOverriding) CancelMoveRoute();
  // Runs last because it reads the Jumping and StopCount values just copied from the hero.
  UpdateAnimation();
}

bool TLcfgShip::IsOnScreen() {
  const TLcfgParty* hero = WorldLinks().Hero;
  return hero && MapID == hero->MapID && TLcfgCharacter::IsOnScreen();
}

bool TLcfgShip::CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const {
  // The hero never blocks a vehicle; everyone else goes through the general collision rules.
  if (&other == WorldLinks().Hero) return false;
  return TLcfgCharacter::CollidesWith(other, ownTileBlocks);
}

bool TLcfgShip::CanMove(int32_t /*fromX*/, int32_t /*fromY*/, int32_t toX, int32_t toY) {
  TLcfgMap* map = WorldLinks().Map;
  if (!map || !map->InsideMap(toX, toY)) return false;
  if (WalkThrough) return true;
  // Wrapping comes before the comparisons below, which need exact matches with the characters' X
  // and Y.
  toX = map->WrapX(toX);
  toY = map->WrapY(toY);
  if (VehicleType != kAirship) {
    for (int i = 0; i < map->CharacterCount(); ++i) {
      TLcfgCharacter& other = map->CharacterAt(i);
      if (&other == this || other.X != toX || other.Y != toY) continue;
      // The update may move the other character off the tile, so its position is tested again
      // before it can block.
      other.Update();
      if (other.X == toX && other.Y == toY && CollidesWith(other, false)) return false;
    }
  }
  const TLcfChipSetItem* chips = map->ChipSet();
  const int32_t lower = map->LowerTileAt(toX, toY);
  if (!chips || lower < 0) return false;
  const TLcfGroundItem* terrain =
      DataBase().Ground.Find(chips->TerrainOfTile(static_cast<uint32_t>(lower)));
  if (!terrain) return false;
  const uint8_t allowed = VehicleType == kBoat   ? terrain->BoatPassable
                          : VehicleType == kShip ? terrain->ShipPassable
                                                 : terrain->AirshipPassable;
  if (!allowed) return false;
  if (VehicleType == kAirship) return true;
  // Only the boat and ship get this far: besides suitable terrain, they need bit 16 set on the
  // upper tile.
  const int32_t upper = map->EffectiveUpperTileAt(toX, toY, ID);
  return upper >= 0 && (chips->UpperPassabilityOf(static_cast<uint32_t>(upper)) & 16) != 0;
}

void TLcfgShip::DecideMove() {
  if (RouteOverriding) RunRoute(MoveRoute, RouteIndex, true);
}

void TLcfgShip::UpdateAnimation() {
  if (Jumping || (VehicleType == kAirship && !Flying)) {
    Frame = 1;
    AnimationCount = 0;
    return;
  }
  ++AnimationCount;
  // The frame advances every 12 calls while StopCount is 0 and every 16 otherwise, so a full cycle
  // takes 48 or 64 calls.
  if (AnimationCount >= (StopCount == 0 ? 12 : 16)) {
    Frame = (Frame + 1) % 4;
    AnimationCount = 0;
  }
}

int32_t TLcfgShip::FlightHeight() const {
  if (!Flying) return 0;
  // Descent takes precedence when positive. An Ascent of 256 gives height 0, 64 gives 12 and 0
  // gives 16; a Descent of 64 gives 4.
  return Descent > 0 ? Descent / 16 : (256 - Ascent) / 16;
}

void TLcfgShip::Draw(TKireloBoard& board) {
  if (!Active) return;
  if (!Flying) {
    TLcfgCharacter::Draw(board);
    return;
  }
  const TWorldLinks& links = WorldLinks();
  TLcfSystemGraphic* graphic = links.SystemGraphic
                                   ? links.SystemGraphic
                                   : (links.System ? links.System->SystemGraphic() : nullptr);
  if (graphic) {
    const int shakeX = links.Screen ? links.Screen->ShakeX : 0;
    const int shakeY = links.Screen ? links.Screen->ShakeY : 0;
    const int level = Descent > 0 ? Descent : 256 - Ascent;
    // The flight height is left out here, so the shadow stays at ground level while the sprite
    // below is raised.
    graphic->DrawShadow(board, ScreenX() + shakeX - 8, ScreenY() + shakeY - JumpHeight() - 16,
                        level);
  }
  DrawCopies(board, FlightHeight());
}

}  // namespace quorin
