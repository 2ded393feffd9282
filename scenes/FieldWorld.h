#pragma once
// The field's view of the run-time state: the map state with its panorama,
// the hero, the three vehicles, the map's events, the common events and the
// teleport list belong to the run-time state root (which creates, links and
// resets them); the tile and character graphics, which are not saved, live
// here. Link() publishes the graphics and the field's sequences through the
// world links; StartNewGame() begins a new game on the field.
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

  // Links the graphics and the field's sequences (the run-time state root
  // links its own objects).
  void Link(TLcfFieldScene& field);
  // Clears everything Link() filled.
  void Unlink();
  // A new game: every run-time object reset, then the party sent to its
  // start position from the map tree through the field's transfer. Raises
  // EQuorinError when the game has no start position.
  void StartNewGame();

  // The run-time state root's objects.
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
  TLcfgSaveData& state_;
  TLcfFieldScene* field_ = nullptr;
};

}  // namespace quorin
