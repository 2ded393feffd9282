#pragma once
// States (conditions). State 1 is the knocked-out state: it starts from other
// defaults and never carries the "already" and per-turn messages.
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfStatusItem : public TCatalogItem {
 public:
  std::string Name;
  uint8_t Persistence = 0;  // 0 ends with the battle, 1 stays
  int32_t Color = 6;
  int32_t Priority = 50;
  uint8_t Restriction = 0;  // 0 none, 1 cannot act, 2/3 attacks enemies/allies at random
  int32_t RateA = 100;
  int32_t RateB = 80;
  int32_t RateC = 60;
  int32_t RateD = 30;
  int32_t RateE = 0;
  int32_t HoldTurns = 0;
  int32_t AutoReleaseChance = 0;
  int32_t DamageReleaseChance = 0;
  int32_t ParameterEffect = 0;  // 0 halves, 1 doubles
  uint8_t ChangesAttack = 0;
  uint8_t ChangesDefense = 0;
  uint8_t ChangesSpirit = 0;
  uint8_t ChangesAgility = 0;
  int32_t HitPercent = 100;
  uint8_t AvoidsAttacks = 0;
  uint8_t ReflectsSkills = 0;
  uint8_t LocksEquipment = 0;
  int32_t StatePose = 6;
  uint8_t SkillLimited = 0;
  int32_t SkillLimit = 0;
  uint8_t MagicLimited = 0;
  int32_t MagicLimit = 0;
  int32_t HpChangeKind = 0;  // 0 loss, 1 recovery, other none
  int32_t SpChangeKind = 0;
  std::string ActorMessage;
  std::string MonsterMessage;
  std::string AlreadyMessage;
  std::string TurnMessage;
  std::string RecoveryMessage;
  int32_t HpChangePercent = 0;
  int32_t HpChangeAmount = 0;
  int32_t HpStepInterval = 0;
  int32_t HpStepAmount = 0;
  int32_t SpChangePercent = 0;
  int32_t SpChangeAmount = 0;
  int32_t SpStepInterval = 0;
  int32_t SpStepAmount = 0;

  TLcfStatusItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // A fresh item that becomes state 1 takes the knocked-out defaults.
  void SetID(int32_t id) override;

  bool IsKnockedOutState() const { return ID == 1; }
  // Infliction chance per cent for a target of rank 0..4 (A..E); 100 (no
  // change) for any other rank.
  int32_t RankRate(int rank) const;

 protected:
  void AfterLoad(const TReader& reader) override;
};

class TLcfStatus : public TCatalogOf<TLcfStatusItem> {
 public:
  TLcfStatus() : TCatalogOf("State") {}
};

}  // namespace quorin
