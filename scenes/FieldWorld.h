#pragma once
// The run-time objects of the field that live for the whole program: the
// map state with its panorama, the hero, the three vehicles, the map's
// events, the common events, the teleport list and the tile and character
// graphics. Link() publishes them (and the field scene's seams) through the
// program-wide world links and services; StartNewGame() puts the party on
// its start position.
#include "graphics/GR_CharSet.h"
#include "graphics/GR_ChipSet.h"
#include "world/Event.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/Teleport.h"
#include "world/Vehicle.h"

namespace quorin {

class TLcfFieldScene;

class TFieldWorld {
 public:
  TFieldWorld();
  ~TFieldWorld();
  TFieldWorld(const TFieldWorld&) = delete;
  TFieldWorld& operator=(const TFieldWorld&) = delete;

  // Fills the world links (the map file, the tree, the system state and the
  // party must be linked by their owner) and the services' field hooks, and
  // hands the events to the field scene.
  void Link(TLcfFieldScene& field);
  // Clears everything Link() filled.
  void Unlink();
  // Every object here to its new-game state.
  void ResetAll();
  // The party's start position from the map tree; raises EQuorinError when
  // the game has none. The hero gets there through the field's transfer.
  void StartNewGame(TLcfFieldScene& field);

  TLcfgMap Map;
  TLcfgPanorama Panorama;
  TLcfgParty Hero;
  TLcfgShip Boat{TLcfgShip::kBoat}, Ship{TLcfgShip::kShip}, Airship{TLcfgShip::kAirship};
  TLcfgEvent Events;
  TLcfgCommonEvent CommonEvents;
  TLcfgTeleport Teleport;
  TLcfChipSetGraphic ChipSet;
  TLcfCharSetGraphic CharSets;

 private:
  bool linked_ = false;
};

}  // namespace quorin
