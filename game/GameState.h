#pragma once
// The run-time state root: creates every saved run-time object once, links
// them to each other and to the parts of the program that reach them, and
// resets them all for a new game. The save file's sections follow the order
// of the members below (header 100, system 101, screen 102, pictures 103,
// hero 104, vehicles 105..107, actors 108, party 109, teleport list 110,
// map 111 with the map's events, panorama 112, map interpreter 113, common
// events 114); save/ reads and writes the files.
//
// Objects that other parts of the program add later (map interpreter,
// monster group, battle interpreter) get a member here, a line in ResetAll
// at their place in the order and, when others reach them, a link in Link.
#include <optional>
#include <string>

#include "battlers/Actor.h"
#include "battlers/BattlerLinks.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "save/SaveHeader.h"
#include "world/Event.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/Teleport.h"
#include "world/Vehicle.h"

namespace quorin {

class TSaveImage;

// Builds a holder that stays out of the program-wide links: a fresh state
// that a save file is read into before it may replace the running one.
struct TDetachedState {};

class TLcfgSaveData final : public IBattlerSurroundings,
                            public ITroop,
                            public IScreenAnimationHost {
 public:
  // Creates every run-time object, links them (Link) and resets them. The
  // database should be loaded (the actors, the start party and the common
  // events come from it) and the map tree linked in WorldLinks() (the
  // vehicles take their start positions from it).
  TLcfgSaveData();
  // Creates and resets the objects without linking them or becoming the
  // program-wide holder (see TDetachedLinks in game/SaveGame.h).
  explicit TLcfgSaveData(TDetachedState);
  ~TLcfgSaveData() override;
  TLcfgSaveData(const TLcfgSaveData&) = delete;
  TLcfgSaveData& operator=(const TLcfgSaveData&) = delete;

  // Every run-time object to its new-game state, in save-file order (the map
  // tree must be linked as for the constructor).
  void ResetAll();
  // Points the program-wide world and battler links at these objects (done
  // by the constructor; again after something cleared the links).
  void Link();
  // Clears every link that still points at these objects.
  void Unlink();
  // Fills the header's leader and face fields from the party (the save time
  // is the caller's).
  void FillHeaderFromParty();

  // --- Save files (game/SaveGame.cpp) ----------------------------------------
  // Writes the game into the slot's file: the header filled from the party
  // with the time now, then every section. Raises EQuorinError when the file
  // cannot be written; the slot then keeps the save it held.
  void SaveSlot(int slot);
  // The whole file as SaveSlot writes it, with the header as it stands.
  TBytes EncodeSave();
  // Loads the slot's game. False when the file is missing or cannot be read
  // whole (then nothing was changed), and false when the game it holds
  // cannot be entered (then the running game is put back as it was).
  bool LoadSlot(int slot);
  // Replaces the running game with a save read by ReadSaveImage; false, with
  // the running game put back, when it cannot be entered.
  bool LoadImage(const TSaveImage& image);
  // The map interpreter's saved record (null for a detached holder and
  // while no interpreter saves anything).
  TCatalogBaseItem* MapScripterRecord();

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

  // IBattlerSurroundings
  EScene CurrentScene() const override { return System.SceneNumber; }
  TLcfSystemGraphic* SystemGraphic() override { return System.SystemGraphic(); }
  std::optional<bool> FieldSkillUsable(const TLcfSkillItem& skill) const override;
  void PushMessage(const std::string& line) override;
  void PlaySound(const std::string& path, int32_t volume, int32_t tempo, int32_t balance) override;

  // ITroop: the monster group is not built yet, so no battle has monsters;
  // the condition is the one of the battle asked for.
  int Size() const override { return 0; }
  TLcfgUnitItem* MemberAt(int /*position*/) override { return nullptr; }
  int Condition() const override;

  // IScreenAnimationHost: the map animation's record and target (its sounds
  // play through PlaySound above).
  const TLcfAnimationItem* FindAnimation(int id) override;
  IScreenAnimationTarget* FindTarget(int code) override;

 private:
  // Reads every section of a checked save into the objects, in file order.
  void ReadSections(const TSaveImage& image);
  // What follows the reading of one section before the next is read.
  void AfterSection(int32_t id);
  // Party members, inventory entries, skills and equipment whose IDs the
  // database lacks are dropped, so the game never looks them up.
  void ForgetUnknownIds();

  bool detached_ = false;
};

// The program-wide holder, created (and reset) at its first use. A holder
// constructed while none is current becomes the program-wide one for its
// lifetime.
TLcfgSaveData& SaveData();

}  // namespace quorin
