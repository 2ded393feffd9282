#pragma once
// What actors and monsters reach outside themselves: the party they belong
// to, the troop they fight, the screen they flash and shake, and the facts
// of the running game that change their rules. The run-time state root
// fills the links when it is created and clears them when it goes; a
// battler that needs one that was never handed over raises EMissingService.
#include <cstdint>
#include <optional>
#include <string>

#include "base/Required.h"
#include "shell/SceneNumber.h"

namespace quorin {

class TLcfSkillItem;
class TLcfSystemGraphic;
class TLcfgPlayerItem;
class TLcfgScreen;
class TLcfgUnitItem;

// The party as its actors see it: the members in order and the inventory.
// The party itself (TLcfgPartyInfo) implements it.
class IParty {
 public:
  virtual ~IParty() = default;
  virtual int MemberCount() const = 0;
  virtual int32_t MemberIdAt(int position) const = 0;
  // The run-time actor at a party position, or null.
  virtual TLcfgPlayerItem* MemberAt(int position) const = 0;
  // Reloads the face picture of a position after its actor's face changed.
  virtual void LoadFace(int position) = 0;
  virtual int InventoryCount() const = 0;
  virtual int32_t ItemIdAt(int entry) const = 0;
  virtual int32_t QuantityAt(int entry) const = 0;
  virtual int32_t OwnedCount(int32_t itemId) const = 0;
  virtual void AddItem(int32_t itemId, int64_t amount) = 0;
  virtual void RemoveItem(int32_t itemId, int64_t amount) = 0;
};

// The monsters of the running battle and its condition; outside a battle
// the troop is empty.
class ITroop {
 public:
  virtual ~ITroop() = default;
  virtual int Size() const = 0;
  // The monster at a troop position, or null.
  virtual TLcfgUnitItem* MemberAt(int position) = 0;
  // 0 normal, 1 initiative, 2 back attack, 3 surround, 4 pincer.
  virtual int Condition() const = 0;
};

// The facts of the running game that battlers ask about, and the sounds and
// messages they give out.
class IBattlerSurroundings {
 public:
  virtual ~IBattlerSurroundings() = default;
  // The menu and the battle change which skills may be used.
  virtual EScene CurrentScene() const = 0;
  // The window skin of the running game; null before one is loaded.
  virtual TLcfSystemGraphic* SystemGraphic() = 0;
  // For a teleport, escape or switch skill: whether the menu may use it now;
  // nullopt for any other kind (the caller decides).
  virtual std::optional<bool> FieldSkillUsable(const TLcfSkillItem& skill) const = 0;
  // Appends one line to the message pool (an empty line ends a page).
  virtual void PushMessage(const std::string& line) = 0;
  // Plays a sound file (already looked up) once.
  virtual void PlaySound(const std::string& path, int32_t volume, int32_t tempo,
                         int32_t balance) = 0;
};

struct TBattlerLinks {
  TRequired<IParty> Party{"party"};
  TRequired<ITroop> Troop{"troop"};
  TRequired<TLcfgScreen> Screen{"screen effects"};
  TRequired<IBattlerSurroundings> Surroundings{"run-time state"};

  void Reset() {
    Party.Clear();
    Troop.Clear();
    Screen.Clear();
    Surroundings.Clear();
  }
  // The names of the links never handed over (see TGameServices::Missing).
  std::string Missing() const {
    std::string missing;
    NoteMissing(missing, Party, Troop, Screen, Surroundings);
    return missing;
  }
};

// The program-wide links.
TBattlerLinks& BattlerLinks();

}  // namespace quorin
