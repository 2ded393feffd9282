#pragma once
// Classes (jobs): parameter curves, experience curve, skills learned by level,
// resistance ranks and battle commands shared by the actors of the class.
#include <cstdint>
#include <string>

#include "database/ParameterCurves.h"
#include "database/RankTables.h"
#include "storage/Catalog.h"

namespace quorin {

// One skill learned at a level (the same record serves classes and actors).
class TLcfJobLearningItem : public TCatalogItem {
 public:
  int32_t LearnLevel = 1;
  int32_t LearnSkill = 1;

  TLcfJobLearningItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfJobLearning : public TCatalogOf<TLcfJobLearningItem> {
 public:
  TLcfJobLearning() : TCatalogOf("Learned skill") {}
};

class TLcfJobItem : public TCatalogItem, public TLcfRankTables {
 public:
  std::string Name;
  std::string Unused2;  // carried, not shown by the player
  uint8_t TwoWeapons = 0;
  uint8_t LockEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongGuard = 0;
  TParameterCurves ParameterCurves{};
  int32_t ExpBase = 300;
  int32_t ExpInflation = 300;
  int32_t ExpCorrection = 0;
  int32_t BattlerAnimation = 1;
  TLcfJobLearning Learning;
  // The state and attribute ranks come with TLcfRankTables.
  TBattleCommandSlots BattleCommands{};

  TLcfJobItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  int32_t Curve(int p, int level) const { return CurveValue(ParameterCurves, p, level); }
  int32_t BattleCommand(int i) const { return BattleCommandAt(BattleCommands, i); }

 protected:
  void AfterClear() override { FillDefaultCurves(ParameterCurves); }
};

class TLcfJob : public TCatalogOf<TLcfJobItem> {
 public:
  TLcfJob() : TCatalogOf("Class") {}
};

}  // namespace quorin
