#pragma once
// How the map state, the characters, the hero and the vehicles reach each
// other and the parts of the program around them. The run-time state root
// (game/GameState) points the object links at its objects when it is
// created; the main window links the map tree, the map file, the input and
// the graphics, and hands over the seams once at start-up (tests through
// their fixtures). Nothing here is owned.
//
// A missing object link reads as null and the code that needs it does
// nothing, as for a world without a map yet. A missing seam is a fault of
// the program's set-up: using it raises EMissingService.
#include <array>
#include <cstdint>
#include <string>

#include "base/Required.h"
#include "world/FieldSeams.h"
#include "world/Scripters.h"

namespace quorin {

class TCatalog;
class TKireloBoard;
class TLcfCharSetGraphic;
class TLcfChipSetGraphic;
class TLcfMap;
class TLcfMapTree;
class TLcfgCommonEvent;
class TLcfgEvent;
class TLcfgMap;
class TLcfgPanorama;
class TLcfgParty;
class TLcfgPartyInfo;
class TLcfgPicture;
class TLcfgPlayer;
class TLcfgScreen;
class TLcfgShip;
class TLcfgSystem;
class TLcfgTeleport;
class TLcfSystemGraphic;
class TMultiInput;

// What the battle scene reads when it starts (written by the encounter and
// by the battle command). The command's result slot is the interpreter's.
struct TBattleRequest {
  int32_t TroopId = 0;
  std::string Backdrop;
  int32_t Formation = 0;
  int32_t Condition = 0;  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer
  int32_t TerrainId = 0;
  uint8_t EscapeAllowed = 1;
  uint8_t DefeatAllowed = 0;
  uint8_t FirstStrike = 0;
  uint8_t StartedByEvent = 0;
  // The screen was black when the battle started (the battle shows it again
  // only when it was not).
  bool ScreenWasBlack = false;
};

struct TWorldLinks {
  // --- Data and state --------------------------------------------------------
  TLcfMapTree* MapTree = nullptr;
  TLcfMap* MapFile = nullptr;  // the current map's file
  TLcfgSystem* System = nullptr;
  TLcfgPartyInfo* PartyInfo = nullptr;
  TLcfgPlayer* Actors = nullptr;
  TLcfgScreen* Screen = nullptr;
  TLcfgPicture* Pictures = nullptr;
  TLcfgMap* Map = nullptr;
  TLcfgPanorama* Panorama = nullptr;
  TLcfgParty* Hero = nullptr;
  std::array<TLcfgShip*, 3> Vehicles{};  // boat, ship, airship
  TLcfgEvent* Events = nullptr;          // the current map's events
  TLcfgCommonEvent* CommonEvents = nullptr;
  TLcfgTeleport* Teleport = nullptr;
  const TMultiInput* Input = nullptr;
  TBattleRequest Battle;

  // --- Graphics (drawing is skipped without them) -----------------------------
  TLcfChipSetGraphic* ChipSet = nullptr;
  TLcfCharSetGraphic* CharSets = nullptr;
  TLcfSystemGraphic* SystemGraphic = nullptr;  // the airship's shadow

  // --- Seams, handed over once -----------------------------------------------
  TRequired<IMapScripter> MapScripter{"map interpreter"};
  TRequired<IFieldMessageWindow> MessageWindow{"message window"};
  TRequired<IFieldSequences> Field{"field sequences"};
  TRequired<IMapLayerGenerator> Generator{"map layer generator"};

  void Reset() { *this = TWorldLinks{}; }
  // The names of the seams never handed over (see TGameServices::Missing).
  std::string MissingSeams() const {
    std::string missing;
    NoteMissing(missing, MapScripter, MessageWindow, Field, Generator);
    return missing;
  }

  bool IsScriptRunning() const { return MapScripter->IsRunning(); }
  bool IsMessageShown() const { return MessageWindow->IsShown(); }
};

// The program-wide links.
TWorldLinks& WorldLinks();

}  // namespace quorin
