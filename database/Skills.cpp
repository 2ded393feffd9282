/*
 * Binds the skill record to its numbered fields and tests its state and attribute sets. The sound
 * and the per-actor animation list are nested objects with field tables of their own.
 */
#include "database/Skills.h"

#include "storage/ByteSet.h"

namespace quorin {

// Defaults match the member initialisers in the header; keep the two in step, since they describe
// the same empty skill.
void TLcfSkillItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, Description);
  t.String(3, UseMessage1);
  t.String(4, UseMessage2);
  t.Integer(7, FailureMessage, 0);
  t.Fixed(8, SkillType, uint8_t{0});
  t.Integer(9, SpPercentMode, 0);
  t.Integer(10, SpPercent, 0);
  t.Integer(11, SpCost, 0);
  t.Fixed(12, Scope, uint8_t{0});
  t.Integer(13, SwitchID, 1);
  t.Integer(14, BattleAnimation, 1);
  t.Object(16, Sound);
  t.Boolean(18, UsableOnField, true);
  t.Boolean(19, UsableInBattle, false);
  t.Integer(20, StateMode, 0);
  t.Integer(21, AttackInfluence, 0);
  t.Integer(22, SpiritInfluence, 3);
  t.Integer(23, Variance, 4);
  t.Integer(24, Power, 0);
  t.Integer(25, Hit, 100);
  t.Boolean(31, AffectsHp, false);
  t.Boolean(32, AffectsSp, false);
  t.Boolean(33, AffectsAttack, false);
  t.Boolean(34, AffectsDefense, false);
  t.Boolean(35, AffectsSpirit, false);
  t.Boolean(36, AffectsAgility, false);
  t.Boolean(37, AbsorbDamage, false);
  t.Boolean(38, IgnoreDefense, false);
  t.Boolean(39, ShowMessageFlag, false);
  // Stored apart from the buffer it describes. HasState needs both, so replacing StateSet means
  // setting this too.
  t.Integer(41, StateSetSize, 0);
  t.Buffer(42, StateSet);
  t.Integer(43, AttributeSetSize, 0);
  t.Buffer(44, AttributeSet);
  t.Boolean(45, AffectsResistance, false);
  t.Integer(49, BattlerPose, -1);
  t.Object(50, PerActorAnimation);
}

// An ID past the set is simply not contained, so an empty set means the skill names no states.
bool TLcfSkillItem::HasState(int32_t stateID) const {
  return ByteSetContains(StateSet, StateSetSize, stateID);
}

bool TLcfSkillItem::HasAttribute(int32_t attributeID) const {
  return ByteSetContains(AttributeSet, AttributeSetSize, attributeID);
}

}  // namespace quorin
