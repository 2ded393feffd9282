#pragma once
// How the map state, the characters, the hero and the vehicles reach each
// other and the rest of the program. The owner of the run-time state fills
// the pointers once (tests fill the ones they need); every hook may stay
// empty and then answers its documented default. Nothing here is owned.
//
//   WorldLinks().MapTree = &tree;  WorldLinks().MapFile = &map;
//   WorldLinks().Map = &mapState;  WorldLinks().Hero = &hero;
//   WorldLinks().ScriptRunning = [&] { return interpreter.IsRunning(); };
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace quorin {

class TCatalog;
class TKireloBoard;
class TLcfCharSetGraphic;
class TLcfChipSetGraphic;
class TLcfChipSetItem;
class TLcfMap;
class TLcfMapTree;
class TLcfgMap;
class TLcfgCommonEvent;
class TLcfgEvent;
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
};

// Name, index and transparency of a character graphic.
struct TCharacterLook {
  std::string Name;
  int32_t Index = 0;
  int32_t Transparency = 0;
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

  // --- Seams to the interpreter, the message window and the scenes -----------
  // The map interpreter runs a script (default false).
  std::function<bool()> ScriptRunning;
  // The message window is shown (default false).
  std::function<bool()> MessageShown;
  // Some common event's auto-start condition holds (default false).
  std::function<bool()> CommonAutoStartReady;
  // The map's layout generator fills both layers; the hero's square is given.
  std::function<void(int32_t x, int32_t y)> GenerateLayers;
  // A new map was loaded with this tile set (default: the tile set graphic,
  // when linked, takes the record and loads its picture).
  std::function<void(const TLcfChipSetItem& chipSet)> ChipSetChanged;
  // The look of the party leader (default: the database actor's sprite).
  std::function<TCharacterLook(int32_t actorId)> ActorLook;
  // A step's terrain damage (above 0) or recovery (below 0) for every party
  // member; returns how many members were damaged (default 0).
  std::function<int(int32_t amount)> TerrainDamage;
  // Every party member's per-step effects (the states of the actors).
  std::function<void()> StepEffects;
  // The field starts the battle written into Battle (default: the current
  // scene becomes the battle).
  std::function<void()> StartBattle;

  void Reset() { *this = TWorldLinks{}; }

  bool IsScriptRunning() const { return ScriptRunning && ScriptRunning(); }
  bool IsMessageShown() const { return MessageShown && MessageShown(); }
  bool IsCommonAutoStartReady() const { return CommonAutoStartReady && CommonAutoStartReady(); }
};

// The program-wide links.
TWorldLinks& WorldLinks();

}  // namespace quorin
