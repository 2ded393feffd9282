#pragma once
// What belongs to the party as a whole: members in order with their face
// pictures, gold, the sorted inventory, the two count-down timers and the
// battle, turn and step counters. Everything that gives or takes items or
// money goes through these operations, so their limits hold everywhere.
#include <array>
#include <cstdint>
#include <vector>

#include "battlers/BattlerLinks.h"
#include "graphics/Sheet.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfgPlayerItem;

// The party is the one its actors reach through their links (IParty).
class TLcfgPartyInfo : public TCatalogBaseItem, public IParty {
 public:
  static constexpr int kMaxMembers = 4;
  static constexpr int kMaxQuantity = 99;
  static constexpr int32_t kMaxGold = 999999;
  static constexpr int32_t kMaxTimerFrames = 359999;

  struct TTimer {
    int32_t Frames = 0;
    uint8_t Running = 0;
    uint8_t Shown = 0;
    uint8_t RunsInBattle = 0;
  };

  // Empty until the first Clear (the save data holder's ResetAll), which
  // builds the start party of the database from the run-time actors.
  TLcfgPartyInfo();

  void DescribeField(TFieldTable& t) override;

  // --- Membership -----------------------------------------------------------
  int MemberCount() const override { return static_cast<int>(Members.size()); }
  int32_t MemberIdAt(int position) const override;
  // The run-time actor at a party position, or null.
  TLcfgPlayerItem* MemberAt(int position) const override;
  bool IsMember(int32_t actorId) const;
  void AddMember(int32_t actorId);
  void RemoveMember(int32_t actorId);
  TKireloSheet& FaceSheet(int position) { return Faces.at(static_cast<size_t>(position)); }
  void LoadFace(int position) override;
  void DrawFace(int position, TKireloBoard& board, int x, int y);

  // --- Inventory ------------------------------------------------------------
  int InventoryCount() const override { return static_cast<int>(ItemIds.size()); }
  int32_t ItemIdAt(int entry) const override;
  int32_t QuantityAt(int entry) const override;
  void AddItem(int32_t itemId, int64_t amount) override;
  void RemoveItem(int32_t itemId, int64_t amount) override;
  void UseItem(int32_t itemId);
  int32_t OwnedCount(int32_t itemId) const override;
  int32_t EquippedCount(int32_t itemId) const;
  bool HasItem(int32_t itemId) const;
  bool ItemUsableNow(int32_t itemId) const;

  // --- Money ----------------------------------------------------------------
  void AddGold(int64_t amount);
  void RemoveGold(int64_t amount);

  // --- Timers (0 is the first, 1 the second) ---------------------------------
  void SetTimerSeconds(int timer, int64_t seconds);
  void StartTimer(int timer, bool shown, bool runsInBattle);
  void StopTimer(int timer);
  int32_t TimerSeconds(int timer) const;
  TTimer& Timer(int timer) { return Timers.at(static_cast<size_t>(timer)); }
  // Once a frame in the field (and in battle while a timer runs there).
  void TickTimers();
  bool AnyTimerRunsInBattle() const;

  // --- Counters -------------------------------------------------------------
  void CountBattle() { ++Battles; }
  void CountVictory() { ++Victories; }
  void CountDefeat() { ++Defeats; }
  void CountEscape() { ++Escapes; }
  void ResetTurns() { TurnCounter = 0; }
  void CountTurn() { ++TurnCounter; }
  void CountStep() { ++Steps; }
  bool TurnMatches(int32_t a, int32_t n) const;

  // --- Averages -------------------------------------------------------------
  int32_t AverageAgility() const;
  int32_t AverageLevel() const;
  // 0 (all at full HP and SP) to 100; 0 for an empty party.
  int32_t Fatigue() const;

  // Saved fields.
  std::vector<uint16_t> Members;
  std::vector<uint16_t> ItemIds;     // strictly ascending
  std::vector<uint8_t> Quantities;   // 1..99
  std::vector<uint8_t> UseCounters;  // uses made of the current piece
  int32_t Gold = 0;
  std::array<TTimer, 2> Timers{};
  int32_t Battles = 0;
  int32_t Victories = 0;
  int32_t Defeats = 0;
  int32_t Escapes = 0;
  int32_t TurnCounter = 0;
  int32_t Steps = 0;

  // Not saved: the face of each party position (48 x 48, transparent).
  std::array<TKireloSheet, kMaxMembers> Faces;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;

 private:
  int FindEntry(int32_t itemId) const;
  void SortInventory();
  void RemoveEntry(int entry);

  bool ready_ = false;  // set after construction; Clear then builds the start party
  int32_t memberCount_ = 0;
  int32_t inventoryCount_ = 0;
  TBytes memberBytes_, itemBytes_, quantityBytes_, useBytes_;
};

}  // namespace quorin
