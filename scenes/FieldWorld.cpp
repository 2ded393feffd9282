#include "scenes/FieldWorld.h"

#include "base/Errors.h"
#include "maps/MapTree.h"
#include "scenes/FieldScene.h"
#include "world/GameServices.h"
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
      Teleport(state.Teleport) {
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
  links.ScriptRunning = [&field] { return field.MapScripter().IsRunning(); };
  links.MessageShown = [&field] { return field.MessageWindow().IsShown(); };
  links.CommonAutoStartReady = [this] { return CommonEvents.AnyAutoStartReady(); };
  links.StartBattle = [&field] { field.StartBattle(); };

  TGameServices& services = GameServices();
  services.RefreshAllEvents = [this] { Events.RefreshAll(); };
  field.SetEvents(&Events, &CommonEvents);
  linked_ = true;
}

void TFieldWorld::Unlink() {
  if (!linked_) return;
  linked_ = false;
  TWorldLinks& links = WorldLinks();
  if (links.ChipSet == &ChipSet) links.ChipSet = nullptr;
  if (links.CharSets == &CharSets) links.CharSets = nullptr;
  links.ScriptRunning = nullptr;
  links.MessageShown = nullptr;
  links.CommonAutoStartReady = nullptr;
  links.StartBattle = nullptr;
  TGameServices& services = GameServices();
  services.RefreshAllEvents = nullptr;
}

void TFieldWorld::StartNewGame(TLcfFieldScene& field) {
  const TLcfMapTree* tree = WorldLinks().MapTree;
  const int32_t mapId = tree ? tree->StartPosition.StartMap(0) : 0;
  if (mapId == 0) throw EQuorinError("The game has no start position for the party");
  field.Reset();
  field.RequestTransfer(mapId, tree->StartPosition.StartX(0), tree->StartPosition.StartY(0), 0);
  field.PerformTransfer();
}

}  // namespace quorin
