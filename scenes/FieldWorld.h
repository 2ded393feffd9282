#pragma once
// The field's view of the run-time state: the map state with its panorama,
// the hero, the three vehicles, the map's events, the common events and the
// teleport list belong to the run-time state root (which creates, links and
// resets them); the tile and character graphics, which are not saved, live
// here. Link() publishes the graphics and the field scene's seams through
// the program-wide world links and services; StartNewGame() puts the party
// on its start position.
#include "game/GameState.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"

namespace quorin {

class TLcfFieldScene;

class TFieldWorld {
 public:
  explicit TFieldWorld(TLcfgSaveData& state = SaveData());
  ~TFieldWorld();
  TFieldWorld(const TFieldWorld&) = delete;
  TFieldWorld& operator=(const TFieldWorld&) = delete;

  // Fills the world links (the map file, the tree, the system state and the
  // party must be linked by their owner) and the services' field hooks, and
  // hands the events to the field scene.
  void Link(TLcfFieldScene& field);
  // Clears everything Link() filled.
  void Unlink();
  // The party's start position from the map tree; raises EQuorinError when
  // the game has none. The hero gets there through the field's transfer.
  // (The run-time state is reset by the save data holder beforehand.)
  void StartNewGame(TLcfFieldScene& field);

  // The save data holder's objects.
  TLcfgMap& Map;
  TLcfgPanorama& Panorama;
  TLcfgParty& Hero;
  TLcfgShip &Boat, &Ship, &Airship;
  TLcfgEvent& Events;
  TLcfgCommonEvent& CommonEvents;
  TLcfgTeleport& Teleport;

  TLcfChipSetGraphic ChipSet;
  TLcfCharSetGraphic CharSets;

 private:
  bool linked_ = false;
};

}  // namespace quorin
