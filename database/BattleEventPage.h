/*
 * Each page pairs one trigger record with the command list inherited from the base page.
 * TriggerFlags holds one bit per condition, and the fields after it hold the operands those
 * conditions compare with. The list class gives access to pages by position or by ID.
 */
#pragma once
// Troop battle event pages: the trigger conditions and the command list.
#include <cstdint>

#include "database/BaseEventPage.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfBattleEventTrigger : public TCatalogBaseItem {
 public:
  // Bits of TriggerFlags.
  static constexpr uint16_t kSwitchA = 1 << 0;
  static constexpr uint16_t kSwitchB = 1 << 1;
  static constexpr uint16_t kVariable = 1 << 2;
  static constexpr uint16_t kTurn = 1 << 3;
  static constexpr uint16_t kFatigue = 1 << 4;
  static constexpr uint16_t kEnemyHP = 1 << 5;
  static constexpr uint16_t kActorHP = 1 << 6;
  static constexpr uint16_t kEnemyTurn = 1 << 7;
  // From this bit on (value 256) the flags no longer fit in one byte, so the field is 16 bits
  // wide.
  static constexpr uint16_t kActorTurn = 1 << 8;
  static constexpr uint16_t kCommand = 1 << 9;

  // Conditions combine by OR: kSwitchA with kTurn is 1 + 8 = 9.
  uint16_t TriggerFlags = 0;
  int32_t TriggerSwitchA = 1;
  int32_t TriggerSwitchB = 1;
  int32_t TriggerVariableID = 1;
  int32_t TriggerVariableValue = 0;
  int32_t TurnInterval = 0;
  int32_t TurnBase = 0;
  int32_t FatigueMin = 0;
  int32_t FatigueMax = 100;
  int32_t EnemyIndex = 0;
  int32_t EnemyHPMin = 0;
  int32_t EnemyHPMax = 100;
  int32_t ActorIndexHP = 1;
  int32_t ActorHPMin = 0;
  int32_t ActorHPMax = 100;
  int32_t EnemyTurnIndex = 0;
  int32_t EnemyTurnInterval = 0;
  int32_t EnemyTurnBase = 0;
  int32_t ActorTurnID = 1;
  int32_t ActorTurnInterval = 0;
  int32_t ActorTurnBase = 0;
  int32_t CommandActorID = 1;
  int32_t CommandID = 1;

  // Called in this constructor because a virtual call made while a base is being constructed does
  // not reach this class's DescribeField.
  TLcfBattleEventTrigger() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfBattleEventPageItem : public TLcfBaseEventPageItem {
 public:
  TLcfBattleEventTrigger Trigger;

  TLcfBattleEventPageItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfBattleEventPage : public TCatalogOf<TLcfBattleEventPageItem> {
 public:
  TLcfBattleEventPage() : TCatalogOf("Battle event page") {}
  // PageAt takes a position in the list, PageByID the ID of the page.
  TLcfBattleEventPageItem& PageAt(size_t index) { return ByIndex(index); }
  const TLcfBattleEventPageItem& PageAt(size_t index) const { return ByIndex(index); }
  TLcfBattleEventPageItem& PageByID(int32_t id) { return ByID(id); }
  const TLcfBattleEventPageItem& PageByID(int32_t id) const { return ByID(id); }
};

}  // namespace quorin
