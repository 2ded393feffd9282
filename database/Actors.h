#pragma once
// Actors: the database side of a party member (the run-time actor keeps its
// own changing copy).
#include <array>
#include <cstdint>
#include <string>

#include "database/Classes.h"
#include "database/ParameterCurves.h"
#include "storage/Catalog.h"

namespace quorin {

using TLcfPlayerLearningItem = TLcfJobLearningItem;

class TLcfPlayerLearning : public TCatalogOf<TLcfPlayerLearningItem> {
 public:
  TLcfPlayerLearning() : TCatalogOf("Learned skill") {}
};

class TLcfPlayerItem : public TCatalogItem, public TLcfRankTables {
 public:
  std::string Name;
  std::string Title;
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  uint8_t SpriteTransparent = 0;
  int32_t InitialLevel = 1;
  int32_t FinalLevel = 99;
  uint8_t CriticalEnabled = 1;
  int32_t CriticalChance = 30;
  std::string FaceName;
  int32_t FaceIndex = 0;
  uint8_t TwoWeapons = 0;
  uint8_t LockEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongGuard = 0;
  TParameterCurves ParameterCurves{};
  int32_t ExpBase = 300;
  int32_t ExpInflation = 300;
  int32_t ExpCorrection = 0;
  std::array<uint16_t, 5> InitialEquipment{};  // item IDs of slots 0..4
  int32_t UnarmedAnimation = 1;
  int32_t ClassID = 0;
  int32_t Unused58 = 0;  // carried, not read by the player
  int32_t BattleX = 220;
  int32_t BattleY = 120;
  int32_t BattlerAnimation = 1;
  TLcfPlayerLearning Learning;
  int32_t Unused64 = 0;  // carried, not read by the player
  uint8_t Unused66 = 0;  // carried, not read by the player
  std::string Unused67;  // carried, not read by the player
  // The state and attribute ranks come with TLcfRankTables.
  TBattleCommandSlots BattleCommands{};

  TLcfPlayerItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  int32_t Curve(int p, int level) const { return CurveValue(ParameterCurves, p, level); }
  int32_t BattleCommand(int i) const { return BattleCommandAt(BattleCommands, i); }
  // Item ID of the initial equipment in slot 0..4; 0 outside.
  int32_t InitialEquipmentAt(int slot) const;

 protected:
  void AfterClear() override { FillDefaultCurves(ParameterCurves); }
};

class TLcfPlayer : public TCatalogOf<TLcfPlayerItem> {
 public:
  TLcfPlayer() : TCatalogOf("Actor") {}
};

}  // namespace quorin
