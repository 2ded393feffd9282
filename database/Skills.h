#pragma once
// Skills: normal skills and the teleport, escape and switch kinds.
#include <cstdint>
#include <string>

#include "database/CBAData.h"
#include "database/Music.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfSkillItem : public TCatalogItem {
 public:
  std::string Name;
  std::string Description;
  std::string UseMessage1;
  std::string UseMessage2;
  int32_t FailureMessage = 0;
  uint8_t SkillType = 0;  // 0 normal, 1 teleport, 2 escape, 3 switch, 4+ normal subsets
  int32_t SpPercentMode = 0;
  int32_t SpPercent = 0;
  int32_t SpCost = 0;
  uint8_t Scope = 0;  // 0 one enemy, 1 all enemies, 2 user, 3 one ally, 4 all allies
  int32_t SwitchID = 1;
  int32_t BattleAnimation = 1;
  TLcfSound Sound;
  uint8_t UsableOnField = 1;
  uint8_t UsableInBattle = 0;
  int32_t StateMode = 0;
  int32_t AttackInfluence = 0;
  int32_t SpiritInfluence = 3;
  int32_t Variance = 4;
  int32_t Power = 0;
  int32_t Hit = 100;
  uint8_t AffectsHp = 0;
  uint8_t AffectsSp = 0;
  uint8_t AffectsAttack = 0;
  uint8_t AffectsDefense = 0;
  uint8_t AffectsSpirit = 0;
  uint8_t AffectsAgility = 0;
  uint8_t AbsorbDamage = 0;
  uint8_t IgnoreDefense = 0;
  uint8_t ShowMessageFlag = 0;
  int32_t StateSetSize = 0;
  TBytes StateSet;
  int32_t AttributeSetSize = 0;
  TBytes AttributeSet;
  uint8_t AffectsResistance = 0;
  int32_t BattlerPose = -1;  // carried; the pose row comes from PerActorAnimation
  TLcfCBAData PerActorAnimation;

  TLcfSkillItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  bool IsNormalKind() const { return SkillType == 0 || SkillType >= 4; }
  // False for IDs outside the set.
  bool HasState(int32_t stateID) const;
  bool HasAttribute(int32_t attributeID) const;
};

class TLcfSkill : public TCatalogOf<TLcfSkillItem> {
 public:
  TLcfSkill() : TCatalogOf("Skill") {}
};

}  // namespace quorin
