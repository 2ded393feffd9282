#pragma once
// The save data holder: creates every run-time state object once and resets
// them all for a new game. The save file's sections follow the order of the
// members below (header 100, system 101, screen 102, pictures 103, hero 104,
// vehicles 105..107, actors 108, party 109, teleport list 110, map 111 with
// the map's events, panorama 112, map interpreter 113, common events 114).
//
// Objects that other parts of the program add later (map interpreter,
// monster group, battle interpreter) get a member here and a line in
// ResetAll at their place in the order.
#include <array>
#include <cstdint>
#include <string>

#include "battlers/Actor.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "storage/Catalog.h"
#include "world/Event.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/Teleport.h"
#include "world/Vehicle.h"

namespace quorin {

// The header of a save slot, shown by the load and save screens.
class TLcfgSaveHeader : public TCatalogBaseItem {
 public:
  double SavedAt = 0;  // days since 30 December 1899; 0: no save
  std::string LeaderName;
  int32_t LeaderLevel = 0;
  int32_t LeaderHP = 0;
  std::array<std::string, 4> FaceNames;
  std::array<int32_t, 4> FaceIndexes{};

  TLcfgSaveHeader() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // Members 0..3; empty text and 0 for other positions.
  std::string FaceName(int position) const;
  int32_t FaceIndex(int position) const;
  // Fills the leader and face fields from the party (time left to the caller).
  void FillFromParty(const TLcfgPartyInfo& party);
};

class TLcfgSaveData {
 public:
  // Creates every run-time object and resets it. The database should be
  // loaded (the actors, the start party and the common events come from it)
  // and the map tree linked in WorldLinks() (the vehicles take their start
  // positions from it).
  TLcfgSaveData();
  ~TLcfgSaveData();
  TLcfgSaveData(const TLcfgSaveData&) = delete;
  TLcfgSaveData& operator=(const TLcfgSaveData&) = delete;

  // Every run-time object to its new-game state, in save-file order (the map
  // tree must be linked as for the constructor).
  void ResetAll();

  TLcfgSaveHeader Header;
  TLcfgSystem System;
  TLcfgScreen Screen;
  TLcfgPicture Pictures;
  TLcfgParty Hero;
  TLcfgShip Boat{TLcfgShip::kBoat}, Ship{TLcfgShip::kShip}, Airship{TLcfgShip::kAirship};
  TLcfgPlayer Players;
  TLcfgPartyInfo PartyInfo;
  TLcfgTeleport Teleport;
  TLcfgMap Map;
  TLcfgEvent Events;  // the map's events, saved inside the map state
  TLcfgPanorama Panorama;
  // 113: the map interpreter (not built yet).
  TLcfgCommonEvent CommonEvents;
  // The monster group and the battle interpreter (not built yet).
};

// The program-wide holder, created (and reset) at its first use. A holder
// constructed while none is current becomes the program-wide one for its
// lifetime.
TLcfgSaveData& SaveData();

}  // namespace quorin
