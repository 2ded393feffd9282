/*
 * Binds one actor's movement, weapon and ranged settings to their chunk numbers, which run from 2
 * to 9 and from 12 to 14.
 */
#include "database/CBAData.h"

namespace quorin {

void TLcfCBADataItem::DescribeField(TFieldTable& t) {
  t.Integer(2, Unused2, 0);
  t.Integer(3, WeaponShowKind, 0);
  t.Integer(4, WeaponImage, 0);
  t.Integer(5, MovementKind, 0);
  t.Integer(6, MovementValue, 0);
  t.Integer(7, RangedImageValue, 0);
  t.Boolean(8, Ranged, false);
  t.Integer(9, RangedValue, 0);
  t.Integer(12, RangedSpeed, 0);
  t.Integer(13, WeaponShowAnimation, 1);
  t.Integer(14, PoseRow, 3);
}

}  // namespace quorin
