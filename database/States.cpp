/*
 * Ties the fields of a state to chunk numbers and default values in one table, which clearing and
 * loading both go through. The defaults depend on the ID, so the ID has to be in place before the
 * table is walked. SetID and AfterLoad apply the special rules of state 1 around that, and
 * RankRate reads the five rates.
 */
#include "database/States.h"

#include "database/RankTables.h"

namespace quorin {

void TLcfStatusItem::DescribeField(TFieldTable& t) {
  const bool knockedOut = IsKnockedOutState();
  t.String(1, Name);
  t.Fixed(2, Persistence, uint8_t{knockedOut ? uint8_t{1} : uint8_t{0}});
  if (knockedOut) {
    // Left out, state 1's colour and priority would read back as 5 and 100,
    // so it always writes them (Value ^ 1 never equals Value).
    t.Integer(3, Color, 5, Color ^ 1);
    t.Integer(4, Priority, 100, Priority ^ 1);
  } else {
    t.Integer(3, Color, 6);
    t.Integer(4, Priority, 50);
  }
  t.Fixed(5, Restriction, uint8_t{knockedOut ? uint8_t{1} : uint8_t{0}});
  t.Integer(11, RateA, 100);
  t.Integer(12, RateB, 80);
  t.Integer(13, RateC, 60);
  t.Integer(14, RateD, 30);
  t.Integer(15, RateE, 0);
  t.Integer(21, HoldTurns, 0);
  t.Integer(22, AutoReleaseChance, 0);
  t.Integer(23, DamageReleaseChance, 0);
  t.Integer(30, ParameterEffect, 0);
  t.Boolean(31, ChangesAttack, false);
  t.Boolean(32, ChangesDefense, false);
  t.Boolean(33, ChangesSpirit, false);
  t.Boolean(34, ChangesAgility, false);
  t.Integer(35, HitPercent, 100);
  t.Boolean(36, AvoidsAttacks, false);
  t.Boolean(37, ReflectsSkills, false);
  t.Boolean(38, LocksEquipment, false);
  t.Integer(39, StatePose, 6);
  t.Boolean(41, SkillLimited, false);
  t.Integer(42, SkillLimit, 0);
  t.Boolean(43, MagicLimited, false);
  t.Integer(44, MagicLimit, 0);
  t.Integer(45, HpChangeKind, 0);
  t.Integer(46, SpChangeKind, 0);
  t.String(51, ActorMessage);
  t.String(52, MonsterMessage);
  t.String(53, AlreadyMessage);
  t.String(54, TurnMessage);
  t.String(55, RecoveryMessage);
  t.Integer(61, HpChangePercent, 0);
  t.Integer(62, HpChangeAmount, 0);
  t.Integer(63, HpStepInterval, 0);
  t.Integer(64, HpStepAmount, 0);
  t.Integer(65, SpChangePercent, 0);
  t.Integer(66, SpChangeAmount, 0);
  t.Integer(67, SpStepInterval, 0);
  t.Integer(68, SpStepAmount, 0);
}

void TLcfStatusItem::SetID(int32_t id) {
  // Taken before the base call, which gives the item its ID. Clear then runs with ID 1 and picks
  // the knocked-out branch; an item that already had an ID keeps its values when renumbered to 1.
  const bool fresh = ID == 0;
  TCatalogItem::SetID(id);
  if (fresh && id == 1) Clear();
}

void TLcfStatusItem::AfterLoad(const TReader& /*reader*/) {
  if (!IsKnockedOutState()) return;
  // Texts stored for state 1 are dropped after reading, whatever the data held.
  AlreadyMessage.clear();
  TurnMessage.clear();
}

int32_t TLcfStatusItem::RankRate(int rank) const {
  // With the defaults, rank 3 gives 30 and rank 5 gives 100.
  return RateOfRank(rank, {RateA, RateB, RateC, RateD, RateE}, 100);
}

}  // namespace quorin
