#pragma once
// Battler animation sets: the poses of an actor's battle figure and the
// weapon strips shown while it strikes.
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

// One pose: a 144 x 48 strip of a "BattleCharSet" image, or a battle animation.
class TLcfBattleMyCharacterItem : public TCatalogItem {
 public:
  std::string Name;
  std::string PoseFile;
  int32_t PoseRow = 0;
  int32_t PoseKind = 0;  // 0 image strip, otherwise the battle animation PoseAnimation
  int32_t PoseAnimation = 1;

  TLcfBattleMyCharacterItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // A fresh pose among the first twelve gets its editor name.
  void SetID(int32_t id) override;

 protected:
  void AfterClear() override;
};

class TLcfBattleMyCharacter : public TCatalogOf<TLcfBattleMyCharacterItem> {
 public:
  TLcfBattleMyCharacter() : TCatalogOf("Battler pose") {}
};

// One weapon strip of a "BattleWeapon" image.
class TLcfCBAWeaponItem : public TCatalogItem {
 public:
  std::string Name;
  std::string WeaponFile;
  int32_t WeaponRow = 0;

  TLcfCBAWeaponItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfCBAWeapon : public TCatalogOf<TLcfCBAWeaponItem> {
 public:
  TLcfCBAWeapon() : TCatalogOf("Battler weapon") {}
};

constexpr int kBattlerPoseCount = 32;
constexpr int kBattlerWeaponCount = 32;

class TLcfAnimation2Item : public TCatalogItem {
 public:
  std::string Name;
  int32_t AnimationSpeed = 20;
  TLcfBattleMyCharacter Poses;  // Clear: 32 poses, IDs 1..32
  TLcfCBAWeapon WeaponImages;   // Clear: 32 entries, IDs 1..32

  TLcfAnimation2Item() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfAnimation2 : public TCatalogOf<TLcfAnimation2Item> {
 public:
  TLcfAnimation2() : TCatalogOf("Battler animation") {}
};

}  // namespace quorin
