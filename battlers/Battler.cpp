/*
 * Turns one combatant's base values, battle modifiers and held states into the numbers a battle
 * uses, and applies changes to its points and states. StateTurns is the shared core: a nonzero
 * counter means held, ForHeldStates maps counters to database records, and parameters,
 * restrictions and skill limits are answered by walking them. Points and states feed each other:
 * damage reaching 0 calls AddState(kKnockOut), while AddState and RemoveState write Hp and, in
 * battle, the pose and chosen action. The damage formulas only return an amount; the caller
 * applies it. BattlerLinks needs its Surroundings before states change or skills are tested, and
 * its Troop before normal damage is computed.
 */
#include "battlers/Battler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/Random.h"
#include "battlers/BattlerLinks.h"
#include "database/DataBase.h"
#include "graphics/Board.h"
#include "graphics/SystemGraphic.h"

namespace quorin {

namespace {

// Saturates instead of wrapping, so an oversized amount keeps its sign and stops at the nearest
// int32 limit.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Amounts from data or formulas, limited so that HP and SP arithmetic on 64
// bits cannot overflow.
int64_t Amount(int64_t value) {
  constexpr int64_t kLimit = int64_t{1} << 40;
  return std::clamp<int64_t>(value, -kLimit, kLimit);
}

// Applied before states act, so a doubled parameter can exceed 9999: 9999 becomes 19998.
int32_t ClampParameter(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, 1, 9999));
}

// Nothing for IDs the database does not hold (a save made with a larger
// database may still carry their turn counters).
const TLcfStatusItem* StateRecord(int32_t state) {
  // The first test also rejects 0, which the size comparison alone would let through to Find.
  if (state < 1 || static_cast<size_t>(state) > DataBase().Status.Count()) return nullptr;
  return DataBase().Status.Find(state);
}

// The halve / double rule of attack and defense: only halving halves, only
// doubling doubles, both or neither leave the value.
template <class Flag>
int32_t HalveOrDouble(const TLcfgUnitItem& unit, int32_t value, Flag flag) {
  // Flags rather than repeated arithmetic: three halving states still halve once. With 101,
  // halving gives 50 and doubling 202.
  bool halves = false, doubles = false;
  unit.ForHeldStates([&](const TLcfStatusItem& s) {
    if (!(s.*flag)) return;
    if (s.ParameterEffect == 0) halves = true;
    if (s.ParameterEffect == 1) doubles = true;
  });
  if (halves && !doubles) return std::max(value / 2, 1);
  if (doubles && !halves) return value * 2;
  return value;
}

// Spirit and agility: the first held state with the flag decides alone.
template <class Flag>
int32_t FirstStateDecides(const TLcfgUnitItem& unit, int32_t value, Flag flag) {
  // The walk runs by ascending ID and cannot be stopped, so the null test keeps the lowest ID. If
  // that state's effect is neither 0 nor 1 the value stays, even when a later state would change
  // it.
  const TLcfStatusItem* first = nullptr;
  unit.ForHeldStates([&](const TLcfStatusItem& s) {
    if (!first && s.*flag) first = &s;
  });
  if (!first) return value;
  if (first->ParameterEffect == 0) return std::max(value / 2, 1);
  if (first->ParameterEffect == 1) return value * 2;
  return value;
}

}  // namespace

TLcfgUnitItem::TLcfgUnitItem() {
  PopupSheet.Transparent = true;
}

TLcfgUnitItem::~TLcfgUnitItem() = default;

bool TLcfgUnitItem::InBattle() const {
  return BattlerLinks().Surroundings->CurrentScene() == EScene::Battle;
}

// Leaves Hp at 0, which RecoverHp refuses to raise, so a fresh unit needs RecoverAll or a direct
// write to get its points.
void TLcfgUnitItem::ResetUnit() {
  Visible = 1;
  Action.Reset();
  Hp = Sp = 0;
  AttackMod = DefenseMod = SpiritMod = AgilityMod = 0;
  AttributeShifts.clear();
  StateTurns.clear();
  Charged = 0;
  Row = 0;
  PendingRow = 0;
  PopupTimer = 0;
  Turns = 0;
  ActState = 0;
  ClassId = -1;
}

// Index i belongs to state ID i + 1. The vector may be shorter than the database, as it grows only
// when a state is first set, or longer, in which case StateRecord filters the surplus.
void TLcfgUnitItem::ForHeldStates(const std::function<void(const TLcfStatusItem&)>& visit) const {
  for (size_t i = 0; i < StateTurns.size(); ++i) {
    if (StateTurns[i] == 0) continue;
    if (const TLcfStatusItem* s = StateRecord(static_cast<int32_t>(i + 1))) visit(*s);
  }
}

bool TLcfgUnitItem::AnyHeldState(const std::function<bool(const TLcfStatusItem&)>& test) const {
  bool any = false;
  ForHeldStates([&](const TLcfStatusItem& s) { any = any || test(s); });
  return any;
}

// --- Parameters ---------------------------------------------------------------

int32_t TLcfgUnitItem::Attack() const {
  // Added in 64 bits and clamped before the states apply: base 9000 with modifier 4500 gives 9999,
  // not 13500, as the value to halve or double.
  return AttackWithStates(ClampParameter(int64_t{BaseAttack()} + AttackMod));
}

int32_t TLcfgUnitItem::AttackWithStates(int32_t value) const {
  return HalveOrDouble(*this, value, &TLcfStatusItem::ChangesAttack);
}

int32_t TLcfgUnitItem::Defense() const {
  const int32_t value = ClampParameter(int64_t{BaseDefense()} + DefenseMod);
  return HalveOrDouble(*this, value, &TLcfStatusItem::ChangesDefense);
}

int32_t TLcfgUnitItem::Spirit() const {
  const int32_t value = ClampParameter(int64_t{BaseSpirit()} + SpiritMod);
  return FirstStateDecides(*this, value, &TLcfStatusItem::ChangesSpirit);
}

int32_t TLcfgUnitItem::Agility() const {
  const int32_t value = ClampParameter(int64_t{BaseAgility()} + AgilityMod);
  return FirstStateDecides(*this, value, &TLcfStatusItem::ChangesAgility);
}

// The modifier accumulates but stays between minus half the base and the whole base. With base 100
// and modifier 80, an amount of 50 stops at 100 and returns 20.
int32_t TLcfgUnitItem::ChangeParameter(int which, int32_t amount) {
  int32_t* mod = nullptr;
  int32_t base = 0;
  switch (which) {
    case 2:
      mod = &AttackMod;
      base = BaseAttack();
      break;
    case 3:
      mod = &DefenseMod;
      base = BaseDefense();
      break;
    case 4:
      mod = &SpiritMod;
      base = BaseSpirit();
      break;
    case 5:
      mod = &AgilityMod;
      base = BaseAgility();
      break;
    default:
      return 0;
  }
  const int32_t old = *mod;
  // A negative base would put low above high (base -10 gives 5 and -10), which std::clamp does not
  // allow; the min below then folds the range to high alone.
  const int64_t low = -(base / 2);
  const int64_t high = base;
  *mod =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{old} + amount, std::min(low, high), high));
  return *mod - old;
}

// --- Attribute resistance -----------------------------------------------------

int32_t TLcfgUnitItem::AttributeShift(int32_t attribute) const {
  // The vector stays empty until the first change, so a missing entry means no shift.
  if (attribute < 1 || static_cast<size_t>(attribute) > AttributeShifts.size()) return 0;
  // Entries are unsigned and stored one higher: 0, 1 and 2 mean -1, 0 and +1.
  return static_cast<int32_t>(AttributeShifts[static_cast<size_t>(attribute - 1)]) - 1;
}

int TLcfgUnitItem::EffectiveAttributeRank(int32_t attribute) const {
  return AttributeRank(attribute) + AttributeShift(attribute);
}

// Lowers the effective rank by one step and reports whether it did. From a shift of +1 two calls
// are needed to reach -1, where further calls are refused.
bool TLcfgUnitItem::WeakenResistance(int32_t attribute) {
  if (attribute < 1 || static_cast<size_t>(attribute) > DataBase().Attrib.Count()) return false;
  const int32_t shift = AttributeShift(attribute);
  if (AttributeRank(attribute) < 1 || shift < 0) return false;
  // New entries must be 1, the stored form of no shift; filling with 0 would lower every other
  // attribute too.
  if (AttributeShifts.size() < DataBase().Attrib.Count())
    AttributeShifts.resize(DataBase().Attrib.Count(), 1);
  // The first 1 is the step, the second the storage offset. The guard above ensures shift is at
  // least 0, so the result cannot go negative before the cast.
  AttributeShifts[static_cast<size_t>(attribute - 1)] = static_cast<uint16_t>(shift - 1 + 1);
  return true;
}

bool TLcfgUnitItem::StrengthenResistance(int32_t attribute) {
  if (attribute < 1 || static_cast<size_t>(attribute) > DataBase().Attrib.Count()) return false;
  const int32_t shift = AttributeShift(attribute);
  // Mirror of WeakenResistance: the base rank must leave room for one more step, and the shift
  // stops at +1.
  if (AttributeRank(attribute) > 3 || shift > 0) return false;
  if (AttributeShifts.size() < DataBase().Attrib.Count())
    AttributeShifts.resize(DataBase().Attrib.Count(), 1);
  AttributeShifts[static_cast<size_t>(attribute - 1)] = static_cast<uint16_t>(shift + 1 + 1);
  return true;
}

// --- States -------------------------------------------------------------------

int32_t TLcfgUnitItem::StateTurnsOf(int32_t state) const {
  if (!StateRecord(state) || static_cast<size_t>(state) > StateTurns.size()) return 0;
  return StateTurns[static_cast<size_t>(state - 1)];
}

// Writes the counter only; the effects on Hp, weaker states, action and pose belong to AddState
// and RemoveState.
void TLcfgUnitItem::SetStateTurns(int32_t state, int32_t turns) {
  if (!StateRecord(state)) return;
  // Only ever grows, so surplus counters from a larger database survive.
  if (StateTurns.size() < DataBase().Status.Count())
    StateTurns.resize(DataBase().Status.Count(), 0);
  // Clamped because counters are 16 bits wide: 70000 becomes 65535 instead of wrapping to 4464.
  StateTurns[static_cast<size_t>(state - 1)] =
      static_cast<uint16_t>(std::clamp<int32_t>(turns, 0, 0xFFFF));
}

// Adding a state already held restarts its counter at 1. The new state takes part in the priority
// contest and can be evicted at once, so everything after the eviction judges the states that
// remain.
void TLcfgUnitItem::AddState(int32_t state) {
  if (!StateRecord(state)) return;
  SetStateTurns(state, 1);
  if (state == kKnockOut) Hp = 0;
  int32_t top = std::numeric_limits<int32_t>::min();
  ForHeldStates([&](const TLcfStatusItem& s) { top = std::max(top, s.Priority); });
  // IDs are collected first because RemoveState changes the counters being walked.
  std::vector<int32_t> evicted;
  ForHeldStates([&](const TLcfStatusItem& s) {
    // With priorities 50, 45 and 40 the top is 50, so 40 goes and 45 stays. The 64-bit subtraction
    // cannot overflow for very low priorities.
    if (int64_t{s.Priority} <= int64_t{top} - 10) evicted.push_back(s.ID);
  });
  for (int32_t id : evicted) RemoveState(id);
  if (!InBattle()) return;
  Pose = poses::kState;
  // The old choice no longer holds under a random-attack state. A monster picks again immediately,
  // and its new pick still has to pass the two checks below.
  if ((AttacksEnemiesAtRandom() || AttacksAlliesAtRandom()) &&
      Action.Kind != TLcfgUnitActItem::kAuto) {
    if (IsMonster()) ChooseAutoAction();
    Charged = 0;
  }
  if (!CanAct()) {
    Charged = 0;
    Action.Kind = TLcfgUnitActItem::kNone;
  }
  // The new state may limit skills or magic, so a skill chosen earlier can have become unusable.
  if (Action.Kind == TLcfgUnitActItem::kSkill && !CanUseSkill(Action.SkillId)) {
    Charged = 0;
    Action.Kind = TLcfgUnitActItem::kNone;
  }
  // Tests Hp, not the state just added, and comes last so that the dead pose replaces the state
  // pose.
  if (Hp == 0) {
    Pose = poses::kDead;
    AttackMod = DefenseMod = SpiritMod = AgilityMod = 0;
    AttributeShifts.clear();
    Charged = 0;
    Gauge = 0;
  }
}

void TLcfgUnitItem::RemoveState(int32_t state) {
  if (!StateRecord(state) || KeepsState(state)) return;
  // Sampled before the counter is cleared: only a before-and-after comparison shows that this
  // removal ended the last state of that restriction. If another one is still held, the action
  // stays.
  const bool enemies = AttacksEnemiesAtRandom();
  const bool allies = AttacksAlliesAtRandom();
  if (static_cast<size_t>(state) <= StateTurns.size())
    StateTurns[static_cast<size_t>(state - 1)] = 0;
  // Ending the knock-out revives with 1 HP; a higher value is left alone.
  if (state == kKnockOut) Hp = std::max(Hp, 1);
  if (!InBattle()) return;
  if ((enemies && !AttacksEnemiesAtRandom()) || (allies && !AttacksAlliesAtRandom()))
    Action.Kind = TLcfgUnitActItem::kNone;
  PoseAfterStateChange();
}

int32_t TLcfgUnitItem::WorstState() const {
  int32_t worst = 0;
  int32_t best = std::numeric_limits<int32_t>::min();
  ForHeldStates([&](const TLcfStatusItem& s) {
    // With >= and ascending IDs, a tie goes to the higher ID: states 3 and 7 of equal priority
    // give 7. With nothing held the result stays 0.
    if (s.Priority >= best) {
      best = s.Priority;
      worst = s.ID;
    }
  });
  return worst;
}

// Refreshes the TopStates snapshot, highest priority first. Each pass takes the best state not yet
// picked, ties again going to the higher ID, and slots left over become 0.
void TLcfgUnitItem::RankStates() {
  std::vector<int32_t> picked;
  for (int32_t& entry : TopStates) {
    entry = 0;
    int32_t best = std::numeric_limits<int32_t>::min();
    ForHeldStates([&](const TLcfStatusItem& s) {
      if (std::find(picked.begin(), picked.end(), s.ID) != picked.end()) return;
      if (s.Priority >= best) {
        best = s.Priority;
        entry = s.ID;
      }
    });
    if (entry != 0) picked.push_back(entry);
  }
}

std::string TLcfgUnitItem::StateCaption() const {
  const int32_t worst = WorstState();
  return worst ? DataBase().Status.ByID(worst).Name : DataBase().Vocabulary.NormalConditionText;
}

int32_t TLcfgUnitItem::StateColor() const {
  const int32_t worst = WorstState();
  return worst ? DataBase().Status.ByID(worst).Color : 0;
}

int32_t TLcfgUnitItem::StateHitRate() const {
  int32_t rate = 100;
  // The lowest percentage wins and they are not multiplied: 80 and 50 give 50. Starting at 100
  // means no state can raise the rate.
  ForHeldStates([&](const TLcfStatusItem& s) { rate = std::min(rate, s.HitPercent); });
  return rate;
}

bool TLcfgUnitItem::AvoidsAttacks() const {
  return AnyHeldState([](const TLcfStatusItem& s) { return s.AvoidsAttacks != 0; });
}

bool TLcfgUnitItem::ReflectsSkills() const {
  return AnyHeldState([](const TLcfStatusItem& s) { return s.ReflectsSkills != 0; });
}

bool TLcfgUnitItem::LocksEquipment() const {
  return AnyHeldState([](const TLcfStatusItem& s) { return s.LocksEquipment != 0; });
}

bool TLcfgUnitItem::CanAct() const {
  return !AnyHeldState([](const TLcfStatusItem& s) { return s.Restriction == 1; });
}

bool TLcfgUnitItem::AttacksEnemiesAtRandom() const {
  return AnyHeldState([](const TLcfStatusItem& s) { return s.Restriction == 2; });
}

bool TLcfgUnitItem::AttacksAlliesAtRandom() const {
  return AnyHeldState([](const TLcfStatusItem& s) { return s.Restriction == 3; });
}

bool TLcfgUnitItem::ActsFreely() const {
  return CanAct() && !AttacksEnemiesAtRandom() && !AttacksAlliesAtRandom();
}

// Decided from the state records, not from Hp: a state that forbids acting counts only if it has
// no chance of releasing by itself.
bool TLcfgUnitItem::IsDown() const {
  return AnyHeldState(
      [](const TLcfStatusItem& s) { return s.Restriction == 1 && s.AutoReleaseChance == 0; });
}

// b is the first matching turn and a the period: a = 3, b = 2 matches turns 2, 5 and 8. A period
// of 0 matches turn b alone.
bool TLcfgUnitItem::TurnCountMatches(int32_t a, int32_t b) const {
  if (a == 0) return Turns == b;
  // Widened because the remainder of the lowest int32 by -1 is undefined in 32 bits.
  const int64_t mod = a;
  return Turns >= b && Turns % mod == b % mod;
}

// --- Hit points and skill points ----------------------------------------------

int32_t TLcfgUnitItem::RecoverHp(int64_t amount) {
  amount = Amount(amount);
  // Healing cannot revive; the knock-out state has to be removed first, which sets Hp to 1.
  if (Hp == 0) return 0;
  const int32_t old = Hp;
  // The lower bound of 1 means even a negative amount cannot knock out here.
  Hp = static_cast<int32_t>(std::clamp<int64_t>(Hp + amount, 1, std::max(MaxHp(), 1)));
  // The popup shows the requested amount while the return value is the real gain: 90 of 100 HP
  // healed by 50 shows 50 and returns 10.
  ShowPopupNumber(ToInt32(amount), 9);
  PopupTimer = 131;
  return Hp - old;
}

int32_t TLcfgUnitItem::DamageHp(int64_t amount, bool canKill) {
  amount = Amount(amount);
  if (Hp == 0) return 0;
  const int32_t old = Hp;
  // A negative amount raises Hp, up to MaxHp.
  Hp = static_cast<int32_t>(std::clamp<int64_t>(Hp - amount, 0, std::max(MaxHp(), 0)));
  if (Hp == 0) {
    if (canKill) {
      AddState(kKnockOut);
    } else {
      Hp = 1;
    }
    // DrawPopup shows nothing above 127, so a blow that reaches 0 is displayed at once, while the
    // 131 below holds the number back for the first four counts.
    PopupTimer = 127;
  } else {
    PopupTimer = 131;
  }
  ShowPopupNumber(ToInt32(amount), 0);
  // Read after the knock-out handling, so it is the real loss: 30 HP hit for 50 returns 30, or 29
  // when killing is not allowed.
  return old - Hp;
}

void TLcfgUnitItem::LoseHp(int64_t amount, bool canKill) {
  amount = Amount(amount);
  if (Hp == 0) return;
  const int32_t old = Hp;
  Hp = static_cast<int32_t>(std::clamp<int64_t>(Hp - amount, 0, std::max(MaxHp(), 0)));
  if (Hp == 0) {
    if (canKill) {
      AddState(kKnockOut);
    } else {
      Hp = 1;
    }
  }
  if (Hp < old) {
    // From 30 HP an amount of 50 shows 50 if it may kill, otherwise the 29 really lost. Unlike
    // DamageHp, nothing is shown when Hp did not fall.
    ShowPopupNumber(canKill ? ToInt32(amount) : old - Hp, 0);
    PopupTimer = 127;
  }
}

int32_t TLcfgUnitItem::HurtHp(int64_t amount) {
  amount = Amount(amount);
  if (Hp == 0) return 0;
  const int32_t old = Hp;
  Hp = static_cast<int32_t>(std::clamp<int64_t>(Hp - amount, 0, std::max(MaxHp(), 0)));
  // This loss never knocks out: 5 HP hurt by 20 leaves 1 and returns 4.
  Hp = std::max(Hp, 1);
  if (Hp < old) {
    ShowPopupNumber(old - Hp, 0);
    PopupTimer = 127;
  }
  return old - Hp;
}

int32_t TLcfgUnitItem::RecoverSp(int64_t amount) {
  amount = Amount(amount);
  const int32_t old = Sp;
  // Works from 0 SP as well, unlike RecoverHp, and shows no popup.
  Sp = static_cast<int32_t>(std::clamp<int64_t>(Sp + amount, 0, std::max(MaxSp(), 0)));
  return Sp - old;
}

int32_t TLcfgUnitItem::SpendSp(int64_t amount) {
  amount = Amount(amount);
  const int32_t old = Sp;
  Sp = static_cast<int32_t>(std::clamp<int64_t>(Sp - amount, 0, std::max(MaxSp(), 0)));
  return old - Sp;
}

// Clears the counters directly instead of through RemoveState, so KeepsState is not asked and
// action and pose stay as they are.
void TLcfgUnitItem::RecoverAll() {
  std::fill(StateTurns.begin(), StateTurns.end(), 0);
  Hp = MaxHp();
  Sp = MaxSp();
}

// --- Skills and damage --------------------------------------------------------

int32_t TLcfgUnitItem::FullSkillSpCost(const TLcfSkillItem& skill) const {
  if (skill.SpPercentMode == 0) return skill.SpCost;
  // Multiplied in 64 bits before dividing, rounding down: 25 percent of 130 SP costs 32.
  return ToInt32(int64_t{MaxSp()} * skill.SpPercent / 100);
}

int32_t TLcfgUnitItem::SkillSpCost(const TLcfSkillItem& skill) const {
  // Held in 64 bits so that adding 1 cannot overflow. A cost of 5 halves to 3 when fixed and to 2
  // when taken as a percentage.
  const int64_t cost = FullSkillSpCost(skill);
  if (!HalfSpCost()) return static_cast<int32_t>(cost);
  // A fixed cost rounds its half up, a percent cost down.
  return ToInt32(skill.SpPercentMode == 0 ? (cost + 1) / 2 : cost / 2);
}

bool TLcfgUnitItem::CanUseSkill(int32_t skillId) const {
  if (skillId <= 0) return false;
  const TLcfSkillItem* skill = DataBase().Skill.Find(skillId);
  if (!skill || SkillSpCost(*skill) > Sp) return false;
  // With no limiting state, only an influence of 11 or more is refused. Among several limits the
  // strictest wins, and a limit of 3 already bars influence 3.
  int32_t skillLimit = 11, magicLimit = 11;
  ForHeldStates([&](const TLcfStatusItem& s) {
    if (s.SkillLimited) skillLimit = std::min(skillLimit, s.SkillLimit);
    if (s.MagicLimited) magicLimit = std::min(magicLimit, s.MagicLimit);
  });
  if (skill->AttackInfluence >= skillLimit || skill->SpiritInfluence >= magicLimit) return false;
  if (IsActor() && !skill->AffectsResistance) {
    const auto attributes = static_cast<int32_t>(DataBase().Attrib.Count());
    for (int32_t a = 1; a <= attributes; ++a) {
      // An actor must carry every type 0 attribute of the skill; one missing is enough to refuse.
      // Skills that affect resistance are exempt.
      if (!skill->HasAttribute(a) || DataBase().Attrib.ByID(a).AttributeType != 0) continue;
      if (!HasAttackAttribute(a)) return false;
    }
  }
  const IBattlerSurroundings& surroundings = *BattlerLinks().Surroundings;
  const EScene scene = surroundings.CurrentScene();
  if (scene == EScene::Menu) {
    // A definite answer from the surroundings is final, yes or no; only an empty one falls through
    // to the general menu rules.
    if (const std::optional<bool> usable = surroundings.FieldSkillUsable(*skill)) return *usable;
    if (skill->Scope < 2 || skill->Scope > 4) return false;
    if (skill->AffectsHp || skill->AffectsSp) return true;
    // A skill touching neither HP nor SP is still usable from the menu if it names a state with
    // persistence 1.
    const auto states = static_cast<int32_t>(DataBase().Status.Count());
    for (int32_t s = 1; s <= states; ++s)
      if (skill->HasState(s) && DataBase().Status.ByID(s).Persistence == 1) return true;
    return false;
  }
  if (scene == EScene::Battle)
    return skill->IsNormalKind() || (skill->SkillType == 3 && skill->UsableInBattle);
  return false;
}

// Asked of the target, not the caster. The order matters: once the target is down, only a skill
// naming the knock-out state counts, whatever else it affects.
bool TLcfgUnitItem::SkillWouldAffect(int32_t skillId) const {
  const TLcfSkillItem* skill = DataBase().Skill.Find(skillId);
  if (!skill) return false;
  if (skill->SkillType == 3) return true;
  if (skill->SkillType == 1 || skill->SkillType == 2) return false;
  if (skill->Scope <= 1) return IsAlive();
  if (!IsAlive()) return skill->HasState(kKnockOut);
  if (skill->AffectsHp || skill->AffectsSp || skill->AffectsAttack || skill->AffectsDefense ||
      skill->AffectsSpirit || skill->AffectsAgility)
    return true;
  // Naming a state is not enough; the target must currently hold it.
  if (AnyHeldState([&](const TLcfStatusItem& s) { return skill->HasState(s.ID); })) return true;
  if (skill->AffectsResistance) {
    for (int32_t a = 1; a <= skill->AttributeSetSize; ++a)
      if (skill->HasAttribute(a)) return true;
  }
  return false;
}

// Takes the highest rate within each of the two attribute groups, then combines the groups. Type 0
// rates of 50 and 150 with another type at 50 turn a base of 100 into 150, then 75. Without
// attributes the base is unchanged.
int64_t TLcfgUnitItem::ApplyAttributes(int64_t base, const TLcfgUnitItem& target,
                                       const std::function<bool(int32_t)>& carries) const {
  bool physical = false, magical = false;
  int64_t c = 0, d = 0;
  const auto attributes = static_cast<int32_t>(DataBase().Attrib.Count());
  for (int32_t a = 1; a <= attributes; ++a) {
    if (!carries(a)) continue;
    const TLcfAttribItem& attribute = DataBase().Attrib.ByID(a);
    const int64_t rate = attribute.RankRate(target.EffectiveAttributeRank(a));
    if (attribute.AttributeType == 0) {
      // The first rate replaces the initial 0 outright; a plain max would turn a lone negative
      // rate into 0.
      c = physical ? std::max(c, rate) : rate;
      physical = true;
    } else {
      d = magical ? std::max(d, rate) : rate;
      magical = true;
    }
  }
  if (physical && magical) {
    if (c >= 0 && d >= 0) return (base * c / 100) * d / 100;
    // With a negative rate involved only the lower one applies, since multiplying two negatives
    // would give a positive result.
    return base * std::min(c, d) / 100;
  }
  if (physical) return base * c / 100;
  if (magical) return base * d / 100;
  return base;
}

bool StandsInRow(int condition, int32_t row, EBattleRow which) {
  // Front and Back are 0 and 1, so 1 - w below names the opposite row.
  const int32_t w = static_cast<int32_t>(which);
  switch (condition) {
    case 0:
    case 1:
      return row == w;
    case 2:  // a back attack turns the rows round
      return row == 1 - w;
    case 3:  // surrounded: every row is both
      return true;
    default:  // a pincer attack: none
      return false;
  }
}

int32_t TLcfgUnitItem::NormalAttackDamage(const TLcfgUnitItem& target) const {
  return DamageFrom(Attack(), target, [this](int32_t a) { return HasAttackAttribute(a); });
}

// Each step truncates, so their order affects the result. Attack 100 against defense 80 gives 50 -
// 20 = 30; an actor in front raises it to 37, and an actor target at the back then takes 27, if no
// attributes apply.
int32_t TLcfgUnitItem::DamageFrom(int32_t attack, const TLcfgUnitItem& target,
                                  const std::function<bool(int32_t)>& carries) const {
  const int condition = BattlerLinks().Troop->Condition();
  int64_t b = std::max<int64_t>(0, attack / 2 - target.Defense() / 4);
  if (IsActor() && StandsInRow(condition, Row, EBattleRow::Front)) b = b * 125 / 100;
  b = ApplyAttributes(b, target, carries);
  if (target.IsActor() && StandsInRow(condition, target.Row, EBattleRow::Back)) b = b * 75 / 100;
  return ToInt32(b);
}

int32_t TLcfgUnitItem::SkillEffectAmount(int32_t skillId, const TLcfgUnitItem& target) const {
  const TLcfSkillItem* skill = DataBase().Skill.Find(skillId);
  if (!skill) return 0;
  // Power 20, attack 100 at influence 5 and spirit 80 at influence 10 give 20 + 25 + 20 = 65.
  int64_t b = int64_t{skill->Power} + int64_t{Attack()} * skill->AttackInfluence / 20 +
              int64_t{Spirit()} * skill->SpiritInfluence / 40;
  // Defense counts at half the attacker's weight: defense 40 and spirit 80 at the same influences
  // take off 5 + 10, leaving 50.
  if (skill->Scope <= 1 && !skill->IgnoreDefense)
    b -= int64_t{target.Defense()} * skill->AttackInfluence / 40 +
         int64_t{target.Spirit()} * skill->SpiritInfluence / 80;
  // Floored before the attributes, so a negative result can come only from a negative rate.
  if (b < 0) b = 0;
  int64_t r = ApplyAttributes(b, target, [skill](int32_t a) { return skill->HasAttribute(a); });
  if (r > 0 && skill->Variance > 0) {
    // An amount of 50 with variance 4 gives a span of 20, half of which is subtracted from the
    // draw again. The minimum of 1 keeps small amounts varying, and the maximum keeps l + 1 within
    // the argument's type.
    const int64_t l = std::clamp<int64_t>(r * skill->Variance / 10, 1, 0x7FFFFFFE);
    const int64_t draw = Random(static_cast<uint32_t>(l + 1));
    r = r + draw - l / 2;
  }
  return ToInt32(r);
}

// Hp and Sp carry over. States end through RemoveState, so a state the battler must keep stays,
// and an ending knock-out leaves at least 1 HP.
void TLcfgUnitItem::ResetAfterBattle() {
  Action.Reset();
  AttackMod = DefenseMod = SpiritMod = AgilityMod = 0;
  std::vector<int32_t> ending;
  ForHeldStates([&](const TLcfStatusItem& s) {
    if (s.Persistence == 0 || s.AutoReleaseChance > 0) ending.push_back(s.ID);
  });
  for (int32_t id : ending) RemoveState(id);
  AttributeShifts.clear();
  Charged = 0;
  ActState = 0;
}

// --- Display helpers ----------------------------------------------------------

void TLcfgUnitItem::RenderPopup() {
  PopupSheet.Clear();
  TLcfSystemGraphic* graphic = BattlerLinks().Surroundings->SystemGraphic();
  // Without a system graphic the sheet stays blank, though PopupText and PopupColour keep their
  // values.
  if (!graphic) return;
  PopupSheet.Palette = graphic->SystemSheet.Palette;
  PopupSheet.UpdateColors();
  graphic->DrawText(PopupSheet, 0, 0, PopupText, PopupColour);
}

// Does not touch PopupTimer; callers set it themselves to choose when the number appears.
void TLcfgUnitItem::ShowPopupNumber(int32_t value, int colour) {
  PopupText = std::to_string(value);
  PopupColour = colour;
  RenderPopup();
}

void TLcfgUnitItem::ShowPopupText(const std::string& text) {
  // Hidden until the timer has dropped by 96 to 127.
  PopupTimer = 223;
  PopupText = text;
  PopupColour = 0;
  RenderPopup();
}

void TLcfgUnitItem::DrawPopup(TKireloBoard& board, int shakeX, int shakeY) {
  if (PopupTimer < 1 || PopupTimer > 127) return;
  const auto rise = static_cast<int>(std::trunc(KireloSin(PopupTimer) * 8));
  // Only the left 48 of the sheet's 64 columns are drawn.
  board.Draw(X - 18 + shakeX, Y - rise + shakeY, PopupSheet, TRect{0, 0, 48, 16});
}

void TLcfgUnitItem::StartFlash(int red, int green, int blue, double strength, int frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = frames;
}

void TLcfgUnitItem::StartShake(int power, int speed, int frames) {
  ShakePower = power;
  ShakeSpeed = speed;
  ShakeFrames = frames;
}

void TLcfgUnitItem::UpdateEffects() {
  if (FlashFrames > 0) {
    --FlashFrames;
    // Fades evenly to exactly 0: strength 10 over 4 frames goes 7.5, 5, 2.5, 0. The + 1 restores
    // the count before the decrement and avoids dividing by 0 on the last frame.
    FlashStrength = FlashStrength - FlashStrength / (FlashFrames + 1);
  }
  if (ShakeFrames > 0) {
    // The remaining frame count drives the phase. The product is formed in 64 bits and reduced
    // below 256 before narrowing.
    const int angle = static_cast<int>((int64_t{ShakeSpeed} + 2) * ShakeFrames * 4 % 256);
    const auto t = static_cast<int32_t>(std::trunc(KireloSin(angle) * (2 * ShakePower + 1)));
    // Limits how far the offset may move per frame. Power 4 and speed 5 give a step of 6, and the
    // + 1 keeps weak shakes moving.
    const int32_t step = ShakePower * ShakeSpeed / 4 + 1;
    ShakeOffset = std::max(ShakeOffset - step, std::min(ShakeOffset + step, t));
    --ShakeFrames;
  }
  // Also runs on the frame the countdown ends, so the figure returns to its place at once, not
  // step by step.
  if (ShakeFrames == 0) ShakeOffset = 0;
}

}  // namespace quorin
