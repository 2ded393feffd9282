/*
 * Binds the item record to its numbered fields and answers questions about who may use an item and
 * what it touches. The queries read the same members that the field table fills, passing a byte
 * buffer together with its separately stored size. Permission sets and effect sets differ in what
 * an ID beyond the set means, and the choice of helper decides that.
 */
#include "database/Items.h"

#include "storage/ByteSet.h"

namespace quorin {

// The number is the field's key in the record and the last value its default. The defaults repeat
// the member initialisers in the header, so a change to one has to be made in both places.
void TLcfItemItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, Description);
  t.Fixed(3, ItemType, uint8_t{0});
  t.Integer(5, Price, 0);
  t.Integer(6, Uses, 1);
  t.Integer(11, AttackBonus, 0);
  t.Integer(12, DefenseBonus, 0);
  t.Integer(13, SpiritBonus, 0);
  t.Integer(14, AgilityBonus, 0);
  t.Fixed(15, TwoHanded, uint8_t{0});
  t.Integer(16, WeaponSpCost, 0);
  t.Integer(17, HitRate, 90);
  t.Integer(18, CriticalBonus, 0);
  t.Integer(20, WeaponAnimation, 1);
  t.Boolean(21, Preemptive, false);
  t.Boolean(22, DualAttack, false);
  t.Boolean(23, AttackAll, false);
  t.Boolean(24, IgnoreEvasion, false);
  t.Boolean(25, PreventCritical, false);
  t.Boolean(26, RaiseEvasion, false);
  t.Boolean(27, HalfSpCost, false);
  t.Boolean(28, NoTerrainDamage, false);
  t.Boolean(29, Cursed, false);
  t.Fixed(31, EntireParty, uint8_t{0});
  t.Integer(32, HpPercent, 0);
  t.Integer(33, HpPoints, 0);
  t.Integer(34, SpPercent, 0);
  t.Integer(35, SpPoints, 0);
  t.Boolean(37, MenuOnly, false);
  t.Boolean(38, KnockedOutOnly, false);
  t.Integer(41, MaxHpGain, 0);
  t.Integer(42, MaxSpGain, 0);
  t.Integer(43, AttackGain, 0);
  t.Integer(44, DefenseGain, 0);
  t.Integer(45, SpiritGain, 0);
  t.Integer(46, AgilityGain, 0);
  t.Fixed(51, ShowSkillName, uint8_t{0});
  t.Integer(53, SkillID, 1);
  t.Integer(55, SwitchID, 1);
  t.Boolean(57, UsableOnField, true);
  t.Boolean(58, UsableInBattle, false);
  // The size is a field of its own beside the buffer, so code that changes a set must update both;
  // the lookups below take the pair.
  t.Integer(61, ActorSetSize, 0);
  t.Buffer(62, ActorSet);
  t.Integer(63, StateSetSize, 0);
  t.Buffer(64, StateSet);
  t.Integer(65, AttributeSetSize, 0);
  t.Buffer(66, AttributeSet);
  t.Integer(67, StateChance, 0);
  t.Integer(68, StateMode, 0);
  t.Integer(69, WeaponBattlerAnimation, -1);
  t.Object(70, PerActorAnimation, 1);
  t.Boolean(71, UsesSkill, false);
  t.Integer(72, ClassSetSize, 0);
  t.Buffer(73, ClassSet);
  t.Integer(75, RangedTrajectory, 0);
  t.Integer(76, RangedTarget, 0);
}

// Type 1 gives slot 0 and type 5 gives slot 4. Type 0 and types from 6 up give -1, so test for
// that before using the result as an index.
int TLcfItemItem::EquipSlot() const {
  if (ItemType >= 1 && ItemType <= 5) return ItemType - 1;
  return -1;
}

// The last argument is the value for an ID the set does not cover. It is 1, so a short or empty
// set leaves the remaining actors allowed.
bool TLcfItemItem::AllowsActor(int32_t actorID) const {
  return ByteSetValue(ActorSet, ActorSetSize, actorID, 1) != 0;
}

bool TLcfItemItem::AllowsClass(int32_t classID) const {
  return ByteSetValue(ClassSet, ClassSetSize, classID, 1) != 0;
}

// Membership has no permissive fallback, unlike the two checks above.
bool TLcfItemItem::HasState(int32_t stateID) const {
  return ByteSetContains(StateSet, StateSetSize, stateID);
}

bool TLcfItemItem::HasAttribute(int32_t attributeID) const {
  return ByteSetContains(AttributeSet, AttributeSetSize, attributeID);
}

}  // namespace quorin
