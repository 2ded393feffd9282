/*
 * Declares the item record and its list. One record type serves the different kinds of item, with
 * ItemType telling them apart, so a record carries fields that its own kind may not use. The
 * equipment predicates derive from ItemType alone or together with TwoHanded, while the set
 * queries work on pairs of a size and a byte buffer. Construction ends with Clear, which puts the
 * fields at their defaults.
 */
#pragma once
// Items: equipment, medicine, books, special and switch items.
#include <cstdint>
#include <string>

#include "database/CBAData.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfItemItem : public TCatalogItem {
 public:
  std::string Name;
  std::string Description;
  // EquipSlot, IsWeapon and IsArmor depend on this numbering: types 1 to 5 must stay contiguous,
  // because the slot is the type minus 1.
  uint8_t ItemType = 0;  // 0 common, 1 weapon, 2..5 armour, 6 medicine, ... 10 switch
  int32_t Price = 0;
  int32_t Uses = 1;
  int32_t AttackBonus = 0;
  int32_t DefenseBonus = 0;
  int32_t SpiritBonus = 0;
  int32_t AgilityBonus = 0;
  uint8_t TwoHanded = 0;
  int32_t WeaponSpCost = 0;
  int32_t HitRate = 90;
  int32_t CriticalBonus = 0;
  int32_t WeaponAnimation = 1;
  uint8_t Preemptive = 0;
  uint8_t DualAttack = 0;
  uint8_t AttackAll = 0;
  uint8_t IgnoreEvasion = 0;
  uint8_t PreventCritical = 0;
  uint8_t RaiseEvasion = 0;
  uint8_t HalfSpCost = 0;
  uint8_t NoTerrainDamage = 0;
  uint8_t Cursed = 0;
  uint8_t EntireParty = 0;
  int32_t HpPercent = 0;
  int32_t HpPoints = 0;
  int32_t SpPercent = 0;
  int32_t SpPoints = 0;
  uint8_t MenuOnly = 0;
  uint8_t KnockedOutOnly = 0;
  int32_t MaxHpGain = 0;
  int32_t MaxSpGain = 0;
  int32_t AttackGain = 0;
  int32_t DefenseGain = 0;
  int32_t SpiritGain = 0;
  int32_t AgilityGain = 0;
  uint8_t ShowSkillName = 0;
  int32_t SkillID = 1;
  int32_t SwitchID = 1;
  uint8_t UsableOnField = 1;
  uint8_t UsableInBattle = 0;
  // Number of entries that count as part of ActorSet; it is stored separately and must be kept in
  // step with the buffer. The state, attribute and class sets follow the same pattern.
  int32_t ActorSetSize = 0;
  TBytes ActorSet;
  int32_t StateSetSize = 0;
  TBytes StateSet;
  int32_t AttributeSetSize = 0;
  TBytes AttributeSet;
  int32_t StateChance = 0;
  int32_t StateMode = 0;
  int32_t WeaponBattlerAnimation = -1;
  TLcfCBAData PerActorAnimation;  // Clear: one default entry (ID 1)
  uint8_t UsesSkill = 0;
  int32_t ClassSetSize = 0;
  TBytes ClassSet;
  int32_t RangedTrajectory = 0;
  int32_t RangedTarget = 0;

  TLcfItemItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Equipment slot 0..4 of types 1..5; -1 for anything that is not worn.
  int EquipSlot() const;
  bool IsWeapon() const { return ItemType == 1; }
  bool IsArmor() const { return ItemType >= 2 && ItemType <= 5; }
  // Both parts are needed, since TwoHanded can be set on an item that is not a weapon. Only the
  // exact value 1 counts, not just any non-zero value.
  bool IsTwoHandedWeapon() const { return IsWeapon() && TwoHanded == 1; }
  // True for IDs outside the set.
  bool AllowsActor(int32_t actorID) const;
  bool AllowsClass(int32_t classID) const;
  // False for IDs outside the set.
  bool HasState(int32_t stateID) const;
  bool HasAttribute(int32_t attributeID) const;
};

class TLcfItem : public TCatalogOf<TLcfItemItem> {
 public:
  TLcfItem() : TCatalogOf("Item") {}
};

}  // namespace quorin
