/*
 * Ties the run-time state to a field scene. The constructor binds references into the state and
 * sets up the tile and character graphics owned here; Link publishes those graphics, and Unlink or
 * the destructor withdraws them. StartNewGame needs an earlier Link and throws without one.
 */
#include "scenes/FieldWorld.h"

#include "base/Errors.h"
#include "maps/MapTree.h"
#include "scenes/FieldScene.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

TFieldWorld::TFieldWorld(TLcfgSaveData& state)
    : Map(state.Map),
      Panorama(state.Panorama),
      Hero(state.Hero),
      Boat(state.Boat),
      Ship(state.Ship),
      Airship(state.Airship),
      Events(state.Events),
      CommonEvents(state.CommonEvents),
      Teleport(state.Teleport),
      state_(state) {
  ChipSet.SetTransparent(true);
  CharSets.Transparent = true;
}

TFieldWorld::~TFieldWorld() {
  Unlink();
}

void TFieldWorld::Link(TLcfFieldScene& field) {
  TWorldLinks& links = WorldLinks();
  links.ChipSet = &ChipSet;
  links.CharSets = &CharSets;
  if (links.System && !links.SystemGraphic) links.SystemGraphic = links.System->SystemGraphic();
  links.Field.Set(field.Sequences());
  field_ = &field;
}

void TFieldWorld::Unlink() {
  if (!field_) return;
  TWorldLinks& links = WorldLinks();
  // Pointers are cleared only while they still point here, so a world linked later keeps its own.
  if (links.ChipSet == &ChipSet) links.ChipSet = nullptr;
  if (links.CharSets == &CharSets) links.CharSets = nullptr;
  links.Field.ClearIf(field_->Sequences());
  field_ = nullptr;
}

void TFieldWorld::StartNewGame() {
  if (!field_) throw EMissingService("field for the new game");
  state_.ResetAll();
  const TLcfMapTree* tree = WorldLinks().MapTree;
  const int32_t mapId = tree ? tree->StartPosition.StartMap(0) : 0;
  if (mapId == 0) throw EQuorinError("The game has no start position for the party");
  // Resetting the field also resets its sequences, so this must come before the transfer is
  // requested, or the request would be lost.
  field_->Reset();
  TFieldSequences& sequences = field_->Sequences();
  sequences.RequestTransfer(mapId, tree->StartPosition.StartX(0), tree->StartPosition.StartY(0), 0);
  sequences.PerformTransfer();
}

}  // namespace quorin
