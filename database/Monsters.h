#pragma once
// Enemies and their action patterns.
#include <cstddef>
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfMonsterActItem : public TCatalogItem {
 public:
  uint8_t ActKind = 0;   // 0 basic action, 1 skill, 2 transformation
  uint8_t ActBasic = 0;  // 0 attack ... 7 do nothing
  int32_t ActSkill = 1;
  int32_t TransformInto = 1;
  uint8_t ConditionKind = 0;
  int32_t ConditionLow = 0;
  int32_t ConditionHigh = 0;
  int32_t ConditionSwitch = 1;
  uint8_t SetsSwitchOn = 0;
  int32_t OnSwitch = 1;
  uint8_t SetsSwitchOff = 0;
  int32_t OffSwitch = 1;
  int32_t Rating = 50;

  TLcfMonsterActItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfMonsterAct : public TCatalogOf<TLcfMonsterActItem> {
 public:
  TLcfMonsterAct() : TCatalogOf("Enemy action") {}
};

// Rank of a state or attribute ID the set does not cover.
constexpr uint8_t kMonsterStateRankOutside = 1;      // B
constexpr uint8_t kMonsterAttributeRankOutside = 2;  // C

class TLcfMonsterItem : public TCatalogItem {
 public:
  std::string Name;
  std::string BattlerName;
  int32_t Hue = 0;
  int32_t BaseMaxHp = 10;
  int32_t BaseMaxSp = 10;
  int32_t BaseAttack = 10;
  int32_t BaseDefense = 10;
  int32_t BaseSpirit = 10;
  int32_t BaseAgility = 10;
  uint8_t Translucent = 0;
  int32_t ExpReward = 0;
  int32_t GoldReward = 0;
  int32_t DropItem = 0;
  int32_t DropChance = 100;
  uint8_t CriticalEnabled = 0;
  int32_t CriticalChance = 30;
  uint8_t OftenMisses = 0;
  uint8_t Levitates = 0;
  int32_t StateRankCount = 0;
  TBytes StateRanks;
  int32_t AttributeRankCount = 0;
  TBytes AttributeRanks;
  TLcfMonsterAct Actions;  // Clear: one pattern with ID 1

  TLcfMonsterItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Rank 0..4 (A..E); 1 (B) for states and 2 (C) for attributes outside the set.
  int StateRank(int32_t stateID) const;
  int AttributeRank(int32_t attributeID) const;
  // Set a rank, growing the set with the outside rank.
  void SetStateRank(int32_t stateID, uint8_t rank);
  void SetAttributeRank(int32_t attributeID, uint8_t rank);
  // Drop trailing entries that equal the outside rank and entries beyond the
  // given number of states / attributes (0: no bound); counts follow.
  void TrimRankSets(size_t stateLimit = 0, size_t attributeLimit = 0);

 protected:
  void BeforeSave() override { TrimRankSets(); }
};

// The enemy list. When bound to the database's state and attribute lists, the
// rank sets it writes go no further than those lists.
class TLcfMonster : public TCatalogOf<TLcfMonsterItem> {
 public:
  TLcfMonster() : TCatalogOf("Enemy") {}
  void BindRankLimits(const TCatalog* states, const TCatalog* attributes) {
    states_ = states;
    attributes_ = attributes;
  }
  void SaveItem(TCatalogItem& item, TWriter& writer) override;

 private:
  const TCatalog* states_ = nullptr;
  const TCatalog* attributes_ = nullptr;
};

}  // namespace quorin
