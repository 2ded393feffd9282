#pragma once
// The hero: the character the player moves, standing for the whole party on
// the map. It turns input into steps, checks the action-button and touch
// triggers of map events, counts steps toward random encounters, opens the
// main menu, boards and leaves vehicles and carries the one it rides, keeps
// the view on itself (with panning) and carries out transfers.
#include <cstdint>

#include "world/Character.h"

namespace quorin {

class TLcfgPartyInfo;
class TLcfgShip;

class TLcfgParty : public TLcfgCharacter {
 public:
  static constexpr int32_t kAnchorX = 2304;  // 9 tiles from the left, 1/16 pixel
  static constexpr int32_t kAnchorY = 1792;  // 7 tiles from the top

  TLcfgParty();
  void DescribeField(TFieldTable& t) override;

  // Overridden operations.
  bool CollidesWith(const TLcfgCharacter& other, bool ownTileBlocks) const override;
  bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  bool Step(int direction) override;
  void Advance(int32_t amount) override;
  void DecideMove() override;
  void SetGraphic(const std::string& name, int32_t index) override;
  // The transfer: an area's ID goes to its parent map.
  void MoveTo(int32_t mapId, int32_t x, int32_t y) override;
  void Update() override;
  // Nothing while hidden (the hero visibility command).
  void Draw(TKireloBoard& board) override;

  void RefreshGraphic();
  // Starts the events standing on the hero's square (not same-level ones)
  // whose trigger is t; true when one started.
  bool CheckTouchHere(int trigger, bool byKey);
  // Same-level events in front (across up to three counters for the action
  // button).
  bool CheckFront(int trigger, bool byKey);
  bool BoardOrLeave();
  void ForceLeaveVehicle();
  void StartEncounter();
  // Direction 0 up, 1 right, 2 down, 3 left; speed 1..6.
  void PanView(int direction, int32_t tiles, int32_t speed);
  void ResetPan(int32_t speed);
  int32_t PanFramesLeft() const;
  void SetViewAnchor(int32_t x, int32_t y);
  // The airship could land on the hero's square.
  bool CanLand() const;
  // The vehicle ridden or being boarded, if any.
  TLcfgShip* RiddenVehicle() const;
  bool RidesAirship() const { return InVehicle && VehicleType == 3; }
  // In the air on the airship (no teleport or escape then).
  bool IsFlying() const { return Flying != 0; }

  static int32_t PanSpeedFor(int32_t speed);

  // Saved fields.
  uint8_t Boarding = 0;
  uint8_t InVehicle = 0;
  int32_t VehicleType = 0;  // 0 none, 1 boat, 2 ship, 3 airship
  uint8_t Leaving = 0;
  int32_t SpeedBeforeVehicle = 4;
  uint8_t MenuRequested = 0;
  uint8_t ViewFollows = 1;
  int32_t AnchorX = kAnchorX, AnchorY = kAnchorY;
  int32_t AnchorTargetX = kAnchorX, AnchorTargetY = kAnchorY;
  int32_t PanSpeed = 16;
  int32_t EncounterCounter = 0;
  uint8_t EncounterPending = 0;
  int32_t MapSaveCounter = 0;
  int32_t DatabaseSaveCounter = 0;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;

 private:
  void RollEncounter();
  void ApplyTerrainOfStep();
  // A terrain's damage (above 0) or recovery (below 0) for every member;
  // returns how many members lost hit points.
  static int TerrainDamage(TLcfgPartyInfo& party, int32_t amount);
  void PlayMusicBeforeVehicle();
  void ScrollWithStep(int32_t amount);
  void UpdatePan();
  bool StartEventsAt(int32_t x, int32_t y, int trigger, bool byKey, bool sameLevel);
  bool ControlHeldInTestPlay() const;
};

}  // namespace quorin
