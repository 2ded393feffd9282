/*
 * Ties each stored field of an actor to a number, and most to a default value, in one table, and
 * gives bounds-checked access to the initial equipment. The numbers identify the fields in the
 * stored data, so they must not be reassigned.
 */
#include "database/Actors.h"

#include "storage/ByteSet.h"

namespace quorin {

void TLcfPlayerItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, Title);
  t.String(3, SpriteName);
  t.Integer(4, SpriteIndex, 0);
  t.Boolean(5, SpriteTransparent, false);
  t.Integer(7, InitialLevel, 1);
  t.Integer(8, FinalLevel, 99);
  t.Boolean(9, CriticalEnabled, true);
  t.Integer(10, CriticalChance, 30);
  t.String(15, FaceName);
  t.Integer(16, FaceIndex, 0);
  t.Boolean(21, TwoWeapons, false);
  t.Boolean(22, LockEquipment, false);
  t.Boolean(23, AutoBattle, false);
  t.Boolean(24, StrongGuard, false);
  t.Fixed(31, ParameterCurves, uint16_t{0});  // AfterClear puts in the built-in table
  t.Integer(41, ExpBase, 300);
  t.Integer(42, ExpInflation, 300);
  t.Integer(43, ExpCorrection, 0);
  t.Fixed(51, InitialEquipment, uint16_t{0});
  t.Integer(56, UnarmedAnimation, 1);
  t.Integer(57, ClassID, 0);
  t.Integer(58, Unused58, 0);
  t.Integer(59, BattleX, 220);
  t.Integer(60, BattleY, 120);
  t.Integer(62, BattlerAnimation, 1);
  t.Object(63, Learning);
  t.Integer(64, Unused64, 0);
  t.Boolean(66, Unused66, false);
  t.String(67, Unused67);
  // The rank fields belong to the TLcfRankTables base, which describes them itself.
  DescribeRanks(t);
  t.Fixed(80, BattleCommands, 0xFFFFFFFFu);
}

int32_t TLcfPlayerItem::InitialEquipmentAt(int slot) const {
  // Tested while slot is still signed: -1 would become a huge index after the cast.
  if (slot < 0 || slot >= static_cast<int>(InitialEquipment.size())) return 0;
  return InitialEquipment[static_cast<size_t>(slot)];
}

}  // namespace quorin
