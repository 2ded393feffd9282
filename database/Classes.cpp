/*
 * Describes the class record and its learned skills, binding each field to a chunk number and a
 * default. The rank rows come from the TLcfRankTables base.
 */
#include "database/Classes.h"

#include "storage/ByteSet.h"

namespace quorin {

void TLcfJobLearningItem::DescribeField(TFieldTable& t) {
  t.Integer(1, LearnLevel, 1);
  t.Integer(2, LearnSkill, 1);
}

void TLcfJobItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, Unused2);
  t.Fixed(21, TwoWeapons, uint8_t{0});
  t.Fixed(22, LockEquipment, uint8_t{0});
  t.Fixed(23, AutoBattle, uint8_t{0});
  t.Fixed(24, StrongGuard, uint8_t{0});
  t.Fixed(31, ParameterCurves, uint16_t{0});  // AfterClear puts in the built-in table
  t.Integer(41, ExpBase, 300);
  t.Integer(42, ExpInflation, 300);
  t.Integer(43, ExpCorrection, 0);
  t.Integer(62, BattlerAnimation, 1);
  t.Object(63, Learning);
  DescribeRanks(t);
  // The default has all 32 bits set, which is the pattern of -1 in a signed 32-bit slot.
  t.Fixed(80, BattleCommands, 0xFFFFFFFFu);
}

}  // namespace quorin
