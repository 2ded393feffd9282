/*
 * Describes the stored fields of a troop and its members, and looks up in a byte set where the
 * troop may appear.
 */
#include "database/Troops.h"

#include "storage/ByteSet.h"

namespace quorin {

void TLcfMonGroupMonsterItem::DescribeField(TFieldTable& t) {
  t.Integer(1, MonsterId, 1);
  t.Integer(2, MemberX, 0);
  t.Integer(3, MemberY, 0);
  t.Boolean(4, Invisible, false);
}

void TLcfMonGroupItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Object(2, Members);
  t.Integer(3, AutoAlign, 0);
  t.Integer(4, TerrainSetSize, 0);
  t.Buffer(5, TerrainSet);
  t.Boolean(6, RandomAppearance, false);
  t.Object(11, Pages, 1);
}

bool TLcfMonGroupItem::AllowsTerrain(int32_t terrainID) const {
  // The final 1 is the answer for an ID beyond the set.
  return ByteSetValue(TerrainSet, TerrainSetSize, terrainID, 1) != 0;
}

}  // namespace quorin
