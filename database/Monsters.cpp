/*
 * Maps enemies and their action patterns to numbered fields and maintains their two rank sets. A
 * rank set is a byte buffer plus a count; setters grow it, and trimming shortens it without
 * changing the rank that a lookup gives, unless a limit cuts off real entries. Saving through the
 * enemy list trims against the bound state and attribute lists first, then writes the record.
 */
#include "database/Monsters.h"

#include <algorithm>

#include "storage/ByteSet.h"

namespace quorin {

namespace {

// Sets one rank and makes the count equal to the buffer size again. With 5 bytes, a count of 3 and
// ID 7, the buffer is first cut to 3, then grown to reach ID 7 with the gap holding the outside
// rank.
void PutRank(TBytes& set, int32_t& count, int32_t id, uint8_t rank, uint8_t outside) {
  if (id < 1) return;
  // Entries between the count and the buffer's end were outside the set.
  const size_t inside = std::min<size_t>(set.size(), static_cast<size_t>(std::max(count, 0)));
  // Without this cut, growing the count would bring the leftover bytes back as real ranks.
  set.resize(inside);
  ByteSetPut(set, id, rank, outside);
  count = static_cast<int32_t>(set.size());
}

// Applies the limit before dropping the tail, because the cut can expose more entries equal to the
// outside rank. For ranks 0, 1, 3, 1, 1 with outside rank 1, no limit leaves 3 entries, while a
// limit of 2 leaves just the first.
void TrimRanks(TBytes& set, int32_t& count, uint8_t outside, size_t limit) {
  // A negative count is taken as 0; cast directly to size_t it would become huge and let the whole
  // buffer through.
  size_t length = std::min<size_t>(set.size(), static_cast<size_t>(std::max(count, 0)));
  if (limit != 0) length = std::min(length, limit);
  while (length > 0 && set[length - 1] == outside) --length;
  set.resize(length);
  count = static_cast<int32_t>(length);
}

}  // namespace

void TLcfMonsterActItem::DescribeField(TFieldTable& t) {
  t.Fixed(1, ActKind, uint8_t{0});
  t.Fixed(2, ActBasic, uint8_t{0});
  t.Integer(3, ActSkill, 1);
  t.Integer(4, TransformInto, 1);
  t.Fixed(5, ConditionKind, uint8_t{0});
  t.Integer(6, ConditionLow, 0);
  t.Integer(7, ConditionHigh, 0);
  t.Integer(8, ConditionSwitch, 1);
  t.Boolean(9, SetsSwitchOn, false);
  t.Integer(10, OnSwitch, 1);
  t.Boolean(11, SetsSwitchOff, false);
  t.Integer(12, OffSwitch, 1);
  t.Integer(13, Rating, 50);
}

void TLcfMonsterItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, BattlerName);
  t.Integer(3, Hue, 0);
  t.Integer(4, BaseMaxHp, 10);
  t.Integer(5, BaseMaxSp, 10);
  t.Integer(6, BaseAttack, 10);
  t.Integer(7, BaseDefense, 10);
  t.Integer(8, BaseSpirit, 10);
  t.Integer(9, BaseAgility, 10);
  t.Boolean(10, Translucent, false);
  t.Integer(11, ExpReward, 0);
  t.Integer(12, GoldReward, 0);
  t.Integer(13, DropItem, 0);
  t.Integer(14, DropChance, 100);
  t.Boolean(21, CriticalEnabled, false);
  t.Integer(22, CriticalChance, 30);
  t.Boolean(26, OftenMisses, false);
  t.Boolean(28, Levitates, false);
  t.Integer(31, StateRankCount, 0);
  t.Buffer(32, StateRanks);
  t.Integer(33, AttributeRankCount, 0);
  t.Buffer(34, AttributeRanks);
  t.Object(42, Actions, 1);
}

// The fallback must be the same constant that the setter and the trimming use, otherwise dropped
// entries would read back as a different rank.
int TLcfMonsterItem::StateRank(int32_t stateID) const {
  return ByteSetValue(StateRanks, StateRankCount, stateID, kMonsterStateRankOutside);
}

int TLcfMonsterItem::AttributeRank(int32_t attributeID) const {
  return ByteSetValue(AttributeRanks, AttributeRankCount, attributeID,
                      kMonsterAttributeRankOutside);
}

void TLcfMonsterItem::SetStateRank(int32_t stateID, uint8_t rank) {
  PutRank(StateRanks, StateRankCount, stateID, rank, kMonsterStateRankOutside);
}

void TLcfMonsterItem::SetAttributeRank(int32_t attributeID, uint8_t rank) {
  PutRank(AttributeRanks, AttributeRankCount, attributeID, rank, kMonsterAttributeRankOutside);
}

void TLcfMonsterItem::TrimRankSets(size_t stateLimit, size_t attributeLimit) {
  TrimRanks(StateRanks, StateRankCount, kMonsterStateRankOutside, stateLimit);
  TrimRanks(AttributeRanks, AttributeRankCount, kMonsterAttributeRankOutside, attributeLimit);
}

// The item must be a TLcfMonsterItem, as the cast is unchecked. Trimming changes the object in
// memory, so ranks beyond the bound lists are gone from it after a save.
void TLcfMonster::SaveItem(TCatalogItem& item, TWriter& writer) {
  auto& monster = static_cast<TLcfMonsterItem&>(item);
  // An empty bound list would allow nothing, so it is read as no bound.
  monster.TrimRankSets(states_ ? states_->Count() : 0, attributes_ ? attributes_->Count() : 0);
  // Comes after the trimming so that the shortened buffers and their counts are what gets written.
  monster.SaveToStream(writer);
}

}  // namespace quorin
