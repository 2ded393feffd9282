/*
 * Computes an actor's working values from the saved record, the database entry, the optional class
 * and the worn items, and changes the record as play goes on. Db() and Job() supply the base data,
 * EquippedItem() the worn items, and Curve() the parameters by level. Experience drives the level,
 * so level changes pass through GainExp or LoseExp, which also keep Hp and Sp within their
 * maximums. The automatic action scores skills and attacks with draws from the shared generator,
 * so the order of calls affects later draws. The catalog keeps a record for each database actor
 * and runs the party's battle animation.
 */
#include "battlers/Actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Random.h"
#include "battlers/BattlerLinks.h"
#include "database/DataBase.h"
#include "effects/ScreenEffects.h"
#include "storage/ByteSet.h"

namespace quorin {

namespace {

constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();
// Stands in Name or Title for "use the database text". An empty string could not serve, since an
// actor may be given an empty name.
constexpr char kSameAsDatabase[] = "\x01";

// Callers add up in 64 bits and narrow here, so a sum cannot overflow before it is limited. Both
// limits must themselves fit 32 bits.
int32_t Clamp64(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, low, high));
}

bool InBattleScene() {
  return BattlerLinks().Surroundings->CurrentScene() == EScene::Battle;
}

// Id 0 is an empty slot and gives null, as does an id that does not fit the 16-bit equipment
// entries. Callers therefore test the result instead of the id.
const TLcfItemItem* DbItem(int32_t id) {
  if (id < 1 || id > 0xFFFF) return nullptr;
  return DataBase().Item.Find(id);
}

}  // namespace

// --- Records --------------------------------------------------------------------

void TLcfgPlayerItem::DescribeField(TFieldTable& t) {
  t.String(1, Name, EEmpty::Write, kSameAsDatabase);
  t.String(2, Title, EEmpty::Write, kSameAsDatabase);
  t.String(11, SpriteName);
  t.Integer(12, SpriteIndex, 0);
  t.Integer(13, SpriteTransparent, 0);
  t.String(21, FaceName);
  t.Integer(22, FaceIndex, 0);
  t.Integer(31, Level, 1, kAlways);
  t.Integer(32, Exp, 0, kAlways);
  t.Integer(33, MaxHpBonus, 0, kAlways);
  t.Integer(34, MaxSpBonus, 0, kAlways);
  t.Integer(41, AttackBonus, 0);
  t.Integer(42, DefenseBonus, 0);
  t.Integer(43, SpiritBonus, 0);
  t.Integer(44, AgilityBonus, 0);
  // The count and the buffer after it are the stored form of Skills. BeforeSave fills them and
  // AfterLoad unpacks them; the same goes for fields 81 and 82 with StateTurns.
  t.Integer(51, skillCount_, 0, kAlways);
  t.Buffer(52, skillBytes_);
  t.Fixed(61, Equipment, uint16_t{0});
  t.Integer(71, Hp, 0, kAlways);
  t.Integer(72, Sp, 0, kAlways);
  t.Fixed(80, Commands, 0xFFFFFFFFu);
  t.Integer(81, stateCount_, 0);
  t.Buffer(82, stateBytes_);
  t.Boolean(83, OwnCommands, false);
  // -1 leaves the class to the database entry, while 0 means expressly no class. Job() is null for
  // both, but ClassOf() tells them apart.
  t.Integer(90, ClassId, -1);
  t.Integer(91, Row, 0);
  t.Boolean(92, TwoWeapons, false);
  t.Boolean(93, LockEquipment, false);
  t.Boolean(94, AutoBattle, false);
  t.Boolean(95, StrongGuard, false);
  t.Integer(96, BattlerAnimation, 0);
}

void TLcfgPlayerItem::AfterClear() {
  // Puts the record in its starting condition: first the run-time values, then, if the database
  // knows the actor, level, experience, skills and equipment. An unknown actor stops after the
  // first part.
  ResetUnit();
  Skills.clear();
  skillBytes_.clear();
  stateBytes_.clear();
  skillCount_ = stateCount_ = 0;
  Gauge = 0;
  ComboCount = 1;
  LastCommand = ComboCommand = 0;
  Hand = 0;
  UsableItemList.clear();
  AutoThisBattle = FigureReady = 0;
  classChanging_ = false;
  const TLcfPlayerItem* db = DataBase().Player.Find(ID);
  if (!db) return;
  // The level comes first because the experience, both curves and the list of starting skills
  // depend on it.
  Level = Clamp64(db->InitialLevel, 1, 99);
  Exp = ExpForLevel(Level);
  Hp = db->Curve(0, Level);
  Sp = db->Curve(1, Level);
  // TwoWeapons has to be set before the equipment below, since SlotAccepts reads it to decide
  // whether slot 1 may take a weapon.
  TwoWeapons = db->TwoWeapons;
  LockEquipment = db->LockEquipment;
  AutoBattle = db->AutoBattle;
  StrongGuard = db->StrongGuard;
  for (const TLcfPlayerLearningItem& entry : db->Learning)
    if (entry.LearnLevel <= Level) LearnSkill(entry.LearnSkill);
  std::array<int32_t, kSlots> initial{};
  for (int slot = 0; slot < kSlots; ++slot)
    initial[static_cast<size_t>(slot)] = db->InitialEquipmentAt(slot);
  const TLcfItemItem* first = DbItem(initial[0]);
  const TLcfItemItem* second = DbItem(initial[1]);
  // A two-handed weapon in either hand leaves no room for a second item, so slot 1 is emptied even
  // when the two-handed weapon is the one in slot 1.
  if (initial[0] && initial[1] &&
      ((first && first->IsTwoHandedWeapon()) || (second && second->IsTwoHandedWeapon())))
    initial[1] = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const int32_t id = initial[static_cast<size_t>(slot)];
    // CanEquip accepts 0 as "nothing", so empty slots are passed over first. Items that the actor
    // may not wear are dropped silently.
    if (!id || !CanEquip(slot, id)) continue;
    // Written directly and not through Equip, because starting items do not come out of the
    // party's inventory.
    Equipment[static_cast<size_t>(slot)] = static_cast<uint16_t>(id);
    if (const TLcfItemItem* item = DbItem(id)) AddArmorStates(*item);
  }
}

// Skills and StateTurns are the working copies; the counts and byte buffers are rebuilt from them
// before saving, two bytes to an entry.
void TLcfgPlayerItem::BeforeSave() {
  skillCount_ = static_cast<int32_t>(Skills.size());
  skillBytes_ = LittleU16Buffer(Skills);
  stateCount_ = static_cast<int32_t>(StateTurns.size());
  stateBytes_ = LittleU16Buffer(StateTurns);
}

void TLcfgPlayerItem::AfterLoad(const TReader& /*reader*/) {
  // A count that disagrees with its buffer uses what both hold.
  const int64_t skills =
      std::min<int64_t>(std::max(skillCount_, 0), static_cast<int64_t>(skillBytes_.size() / 2));
  // A count of 5 with a 7-byte buffer gives 3 entries, since 7 / 2 is 3. A negative count gives
  // none.
  Skills.clear();
  for (int64_t i = 0; i < skills; ++i) Skills.push_back(LittleU16At(skillBytes_, i));
  const int64_t states =
      std::min<int64_t>(std::max(stateCount_, 0), static_cast<int64_t>(stateBytes_.size() / 2));
  StateTurns.clear();
  for (int64_t i = 0; i < states; ++i) StateTurns.push_back(LittleU16At(stateBytes_, i));
  // The buffers have served their purpose once unpacked. The counts are set to what was really
  // read, so they agree with the lists even after a mismatch.
  skillBytes_.clear();
  stateBytes_.clear();
  skillCount_ = static_cast<int32_t>(Skills.size());
  stateCount_ = static_cast<int32_t>(StateTurns.size());
}

const TLcfPlayerItem& TLcfgPlayerItem::Db() const {
  return DataBase().Player.ByID(ID);
}

// Null sends callers back to the actor's own database data. That covers no class, a class left to
// the database, and a class number the database lacks.
const TLcfJobItem* TLcfgPlayerItem::Job() const {
  return ClassId > 0 ? DataBase().Job.Find(ClassId) : nullptr;
}

// The parameter p counts 0 maximum HP, 1 maximum SP, 2 attack, 3 defense, 4 spirit, 5 agility. A
// level outside 1..99 gives 0 instead of reading past the curve.
int32_t TLcfgPlayerItem::Curve(int p, int64_t level) const {
  if (level < 1 || level > 99) return 0;
  const int l = static_cast<int>(level);
  if (const TLcfJobItem* job = Job()) return job->Curve(p, l);
  return Db().Curve(p, l);
}

int32_t TLcfgPlayerItem::ClassOf() const {
  return ClassId != -1 ? ClassId : Db().ClassID;
}

// --- Names and graphics -------------------------------------------------------

std::string TLcfgPlayerItem::GetName() const {
  // SetName stores the marker when the new name equals the database name, so such an actor keeps
  // following the database.
  return Name == kSameAsDatabase ? Db().Name : Name;
}
std::string TLcfgPlayerItem::GetTitle() const {
  return Title == kSameAsDatabase ? Db().Title : Title;
}
void TLcfgPlayerItem::SetName(const std::string& name) {
  Name = name == Db().Name ? kSameAsDatabase : name;
}
void TLcfgPlayerItem::SetTitle(const std::string& title) {
  Title = title == Db().Title ? kSameAsDatabase : title;
}

// An empty SpriteName switches name, index and transparency to the database together. The three
// getters test that same field, so they cannot mix values from both sources.
std::string TLcfgPlayerItem::CurrentSpriteName() const {
  return SpriteName.empty() ? Db().SpriteName : SpriteName;
}
int32_t TLcfgPlayerItem::CurrentSpriteIndex() const {
  return SpriteName.empty() ? Db().SpriteIndex : SpriteIndex;
}
int32_t TLcfgPlayerItem::CurrentSpriteTransparent() const {
  // The database keeps a plain flag, which is turned into the 3 or 0 that SetSprite stores.
  if (SpriteName.empty()) return Db().SpriteTransparent ? 3 : 0;
  return SpriteTransparent;
}

void TLcfgPlayerItem::SetSprite(const std::string& name, int32_t index, bool transparent) {
  const TLcfPlayerItem& db = Db();
  // Setting the database's own graphic clears the override, so the record goes back to following
  // the database.
  if (name == db.SpriteName && index == db.SpriteIndex &&
      transparent == (db.SpriteTransparent != 0)) {
    SpriteName.clear();
    SpriteIndex = 0;
    SpriteTransparent = 0;
    return;
  }
  SpriteName = name;
  SpriteIndex = index;
  SpriteTransparent = transparent ? 3 : 0;
}

std::string TLcfgPlayerItem::CurrentFaceName() const {
  return FaceName.empty() ? Db().FaceName : FaceName;
}
int32_t TLcfgPlayerItem::CurrentFaceIndex() const {
  return FaceName.empty() ? Db().FaceIndex : FaceIndex;
}

void TLcfgPlayerItem::SetFace(const std::string& name, int32_t index) {
  const TLcfPlayerItem& db = Db();
  if (name == db.FaceName && index == db.FaceIndex) {
    FaceName.clear();
    FaceIndex = 0;
  } else {
    FaceName = name;
    FaceIndex = index;
  }
  const int position = PartyPosition();
  // The party holds faces by position, so a changed face is reloaded when the actor is a member.
  // Actors outside the party need nothing.
  if (position >= 0) BattlerLinks().Party->LoadFace(position);
}

// Gives the position from 0, or -1 when the actor is not in the party; callers that need an index
// must handle the -1.
int TLcfgPlayerItem::PartyPosition() const {
  const IParty& party = *BattlerLinks().Party;
  for (int p = 0; p < party.MemberCount(); ++p)
    if (party.MemberIdAt(p) == ID) return p;
  return -1;
}

// --- Parameters -----------------------------------------------------------------

const TLcfItemItem* TLcfgPlayerItem::EquippedItem(int slot) const {
  if (slot < 0 || slot >= kSlots) return nullptr;
  return DbItem(Equipment[static_cast<size_t>(slot)]);
}

// Adds one numeric field over the slots from firstSlot to lastSlot, both included. The pointer to
// member lets a single loop serve attack, defense, spirit and agility; empty slots add nothing.
int32_t TLcfgPlayerItem::ItemsSum(int32_t TLcfItemItem::*field, int firstSlot, int lastSlot) const {
  int64_t sum = 0;
  for (int slot = firstSlot; slot <= lastSlot; ++slot)
    if (const TLcfItemItem* item = EquippedItem(slot)) sum += item->*field;
  return Clamp64(sum, -100000000, 100000000);
}

const TLcfItemItem* TLcfgPlayerItem::HandWeapon() const {
  // Hand 1 means slot 1 and other values mean slot 0. A shield-type item there is no weapon, so
  // the result is null, which callers treat as unarmed.
  const TLcfItemItem* item = EquippedItem(Hand == 1 ? 1 : 0);
  return item && item->IsWeapon() ? item : nullptr;
}

// Items in slots 2..4, a shield-type item in slot 0 or 1, and the weapon in
// the striking hand.
int32_t TLcfgPlayerItem::HandItemsSum(int32_t TLcfItemItem::*field) const {
  // Leaves out the weapon in the resting hand. With weapons of attack 10 and 20, armour of 3 and
  // Hand 0 the sum is 13, where ItemsSum over all slots gives 33.
  int64_t sum = ItemsSum(field, 2, 4);
  for (int slot = 0; slot <= 1; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (item && item->ItemType == 2) sum += item->*field;
  }
  if (const TLcfItemItem* weapon = HandWeapon()) sum += weapon->*field;
  return Clamp64(sum, -100000000, 100000000);
}

int32_t TLcfgPlayerItem::MaxHp() const {
  // Never falls below 1, however negative the bonus, so code that divides by the maximum stays
  // clear of zero. MaxSp can be 0, and its users test for that.
  return Clamp64(int64_t{Curve(0, Level)} + MaxHpBonus, 1, 9999);
}

int32_t TLcfgPlayerItem::MaxSp() const {
  return Clamp64(int64_t{Curve(1, Level)} + MaxSpBonus, 0, 999);
}

// Counts the items of all slots, so an actor with two weapons gets both attack bonuses here.
// HandAttack is the figure for one hand.
int32_t TLcfgPlayerItem::BaseAttack() const {
  return Clamp64(
      int64_t{Curve(2, Level)} + AttackBonus + ItemsSum(&TLcfItemItem::AttackBonus, 0, 4), 1, 999);
}

int32_t TLcfgPlayerItem::BaseDefense() const {
  return Clamp64(int64_t{Curve(3, Level)} + DefenseMod + DefenseBonus +
                     ItemsSum(&TLcfItemItem::DefenseBonus, 0, 4),
                 1, 999);
}

int32_t TLcfgPlayerItem::BaseSpirit() const {
  return Clamp64(int64_t{Curve(4, Level)} + SpiritMod + SpiritBonus +
                     ItemsSum(&TLcfItemItem::SpiritBonus, 0, 4),
                 1, 999);
}

int32_t TLcfgPlayerItem::BaseAgility() const {
  return Clamp64(
      int64_t{Curve(5, Level)} + AgilityBonus + ItemsSum(&TLcfItemItem::AgilityBonus, 0, 4), 1,
      999);
}

int32_t TLcfgPlayerItem::HandAgility() const {
  // Unlike BaseAgility this adds AgilityMod and counts just the striking hand's weapon.
  return Clamp64(int64_t{Curve(5, Level)} + AgilityMod + AgilityBonus +
                     HandItemsSum(&TLcfItemItem::AgilityBonus),
                 1, 999);
}

int32_t TLcfgPlayerItem::HandAttack() const {
  const int64_t value =
      int64_t{Curve(2, Level)} + AttackMod + AttackBonus + HandItemsSum(&TLcfItemItem::AttackBonus);
  // The inner limit narrows the 64-bit sum before the states act on it; the outer one brings the
  // changed result back to 1..9999.
  return Clamp64(AttackWithStates(Clamp64(value, 1, 9999)), 1, 9999);
}

int32_t TLcfgPlayerItem::HandAttackDamage(const TLcfgUnitItem& target) const {
  const TLcfItemItem* weapon = HandWeapon();
  // The striking weapon is caught in the test that DamageFrom uses for attributes. Unarmed, that
  // test is false for each attribute.
  return DamageFrom(HandAttack(), target,
                    [weapon](int32_t a) { return weapon && weapon->HasAttribute(a); });
}

int TLcfgPlayerItem::AttributeRank(int32_t attribute) const {
  int rank = Job() ? Job()->AttributeRank(attribute) : Db().AttributeRank(attribute);
  for (int slot = 0; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (item && !item->IsWeapon() && item->HasAttribute(attribute)) {
      // Worn non-weapon items raise the rank by one step in all, not one each, hence the break. A
      // rank of 4 stays 4 because of the limit below.
      ++rank;
      break;
    }
  }
  return std::clamp(rank, 0, 4);
}

int TLcfgPlayerItem::StateRank(int32_t state) const {
  return Job() ? Job()->StateRank(state) : Db().StateRank(state);
}

bool TLcfgPlayerItem::HasAttackAttribute(int32_t attribute) const {
  for (int slot = 0; slot <= 1; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (item && item->IsWeapon() && item->HasAttribute(attribute)) return true;
  }
  return false;
}

int32_t TLcfgPlayerItem::WeaponStateChance(int32_t state) const {
  int32_t chance = 0;
  // Both hands are looked at whatever Hand says. Two weapons with the same state do not add up:
  // chances of 30 and 50 give 50.
  for (int slot = 0; slot <= 1; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (item && item->IsWeapon() && item->HasState(state))
      chance = std::max(chance, item->StateChance);
  }
  return chance;
}

int32_t TLcfgPlayerItem::ArmorStateGuard(int32_t state) const {
  int32_t guard = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    // StateMode 0 marks armour that guards against its states, and 1 marks armour that puts them
    // on the wearer, as AddArmorStates does. As with weapons, the strongest guard counts and not
    // the sum.
    if (item && item->IsArmor() && item->StateMode == 0 && item->HasState(state))
      guard = std::max(guard, item->StateChance);
  }
  return guard;
}

double TLcfgPlayerItem::CriticalRate() const {
  const TLcfPlayerItem& db = Db();
  double rate = 0;
  // CriticalChance is a "one in N" figure and the result is a percentage: 30 gives about 3.33. A
  // figure of 0 or less counts as 100 percent, which also avoids the division by zero.
  if (db.CriticalEnabled) rate = db.CriticalChance > 0 ? 100.0 / db.CriticalChance : 100.0;
  // The weapon's bonus is added even when the actor has no critical hits of its own.
  if (const TLcfItemItem* weapon = HandWeapon()) rate += weapon->CriticalBonus;
  return rate;
}

int32_t TLcfgPlayerItem::HitRate() const {
  const TLcfItemItem* weapon = HandWeapon();
  // 90 applies to bare hands and to weapons whose own rate is -1.
  return weapon && weapon->HitRate != -1 ? weapon->HitRate : 90;
}

// Looks for one worn item with the flag set, among weapons when weapons is true and among armour
// otherwise. A flag on the other kind of item is ignored.
bool TLcfgPlayerItem::AnyWorn(bool weapons, uint8_t TLcfItemItem::*flag) const {
  for (int slot = 0; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (item && (weapons ? item->IsWeapon() : item->IsArmor()) && item->*flag) return true;
  }
  return false;
}

bool TLcfgPlayerItem::Preemptive() const {
  return AnyWorn(true, &TLcfItemItem::Preemptive);
}
bool TLcfgPlayerItem::DualAttack() const {
  // Asks the striking hand's weapon alone, so with two weapons the answer can change with Hand.
  // Preemptive and AttackAll accept either weapon.
  const TLcfItemItem* weapon = HandWeapon();
  return weapon && weapon->DualAttack;
}
bool TLcfgPlayerItem::AttackAll() const {
  return AnyWorn(true, &TLcfItemItem::AttackAll);
}
bool TLcfgPlayerItem::IgnoreEvasion() const {
  const TLcfItemItem* weapon = HandWeapon();
  return weapon && weapon->IgnoreEvasion;
}
bool TLcfgPlayerItem::PreventCritical() const {
  return AnyWorn(false, &TLcfItemItem::PreventCritical);
}
bool TLcfgPlayerItem::RaiseEvasion() const {
  return AnyWorn(false, &TLcfItemItem::RaiseEvasion);
}
bool TLcfgPlayerItem::HalfSpCost() const {
  return AnyWorn(false, &TLcfItemItem::HalfSpCost);
}
bool TLcfgPlayerItem::NoTerrainDamage() const {
  return AnyWorn(false, &TLcfItemItem::NoTerrainDamage);
}
int32_t TLcfgPlayerItem::WeaponSpCost() const {
  const TLcfItemItem* weapon = HandWeapon();
  return weapon ? weapon->WeaponSpCost : 0;
}

bool TLcfgPlayerItem::MayUse(const TLcfItemItem& item) const {
  // The class entries are shifted by one, so an actor without a class, whose ClassOf() is 0, asks
  // about entry 1 and class 1 about entry 2.
  if (DataBase().System.EquipByClass) return item.AllowsClass(ClassOf() + 1);
  return item.AllowsActor(ID);
}

bool TLcfgPlayerItem::CanUseItem(int32_t itemId) const {
  const TLcfItemItem* item = DbItem(itemId);
  if (!item) return false;
  // Items of type 6 skip the actor and class check, but the party must still own at least one.
  if (item->ItemType != 6 && !MayUse(*item)) return false;
  return BattlerLinks().Party->OwnedCount(itemId) > 0;
}

void TLcfgPlayerItem::RecoverAll() {
  TLcfgUnitItem::RecoverAll();
  // The armour states go on after the general recovery, so an actor in such armour does not end up
  // without the states it gives.
  ApplyArmorStates();
}

// --- Experience and levels ------------------------------------------------------

int32_t TLcfgPlayerItem::ExpForLevel(int64_t level) const {
  // Gives the total experience at which a level is reached. With base 30, inflation 10 and
  // correction 0, level 2 needs 30 + 10 = 40 and level 3 needs 60 + 30 = 90.
  if (level < 2) return 0;
  int64_t base, inflation, correction;
  if (const TLcfJobItem* job = Job()) {
    base = job->ExpBase;
    inflation = job->ExpInflation;
    correction = job->ExpCorrection;
  } else {
    const TLcfPlayerItem& db = Db();
    base = db.ExpBase;
    inflation = db.ExpInflation;
    correction = db.ExpCorrection;
  }
  // The running sum of (e - 1) x inflation for e = 2..L in closed form. The
  // sum only grows (inflation >= 0) or only shrinks, so the largest partial
  // result is at e = L or e = 2: checking both finds any step above the cap.
  const double l1 = static_cast<double>(level - 1);
  const auto partial = [&](double e) {
    const double s = static_cast<double>(inflation) * ((e - 1.0) * e / 2.0);
    return std::trunc(l1 * static_cast<double>(correction) + (l1 * static_cast<double>(base) + s));
  };
  const double last = partial(static_cast<double>(level));
  const double first = partial(2.0);
  // One above the cap means "out of reach": GainExp limits Exp to kMaxExp, and MaxLevel skips such
  // levels.
  if (last > kMaxExp || first > kMaxExp) return kMaxExp + 1;
  // Raising very low results to the smallest 32-bit value keeps the conversion defined.
  return static_cast<int32_t>(std::max(last, -2147483648.0));
}

// Counts down from the final level to the highest one whose experience fits under the cap, and
// settles for 1 if none does.
int32_t TLcfgPlayerItem::MaxLevel() const {
  // Levels are 1..99; a final level from data outside that is limited.
  for (int32_t level = std::clamp(Db().FinalLevel, 1, 99); level >= 1; --level)
    if (ExpForLevel(level) <= kMaxExp) return level;
  return 1;
}

// Lowers current values to the maximums and never raises them. Called after a change of level or
// bonus, since either can shrink a maximum.
void TLcfgPlayerItem::ClampHpSp() {
  Hp = std::min(Hp, MaxHp());
  Sp = std::min(Sp, MaxSp());
}

void TLcfgPlayerItem::LearnFromList(int64_t above, int64_t upTo, bool showMessages,
                                    bool levelOneToo) {
  // The class's list takes the place of the actor's own. A positive class number that the database
  // lacks has no list, and then nothing is learned.
  const TCatalogOf<TLcfJobLearningItem>* list = nullptr;
  if (const TLcfJobItem* job = Job()) {
    list = &job->Learning;
  } else if (ClassId <= 0) {
    list = &Db().Learning;
  }
  if (!list) return;
  for (size_t i = 0; i < list->Count(); ++i) {
    const TLcfJobLearningItem& entry = list->ItemAt(i);
    // The lower end is left out and the upper one included: going from level 4 to 6 teaches the
    // entries for 5 and 6, not those for 4 again.
    const bool inRange = entry.LearnLevel > above && entry.LearnLevel <= upTo;
    if (!inRange && !(levelOneToo && entry.LearnLevel == 1)) continue;
    if (KnowsSkill(entry.LearnSkill)) continue;
    LearnSkill(entry.LearnSkill);
    // LearnSkill ignores ids that the database lacks, so the skill is checked again before its
    // name is looked up for the message.
    if (showMessages && KnowsSkill(entry.LearnSkill))
      BattlerLinks().Surroundings->PushMessage(DataBase().Skill.ByID(entry.LearnSkill).Name +
                                               DataBase().Vocabulary.SkillLearnedText);
  }
}

void TLcfgPlayerItem::GainExp(int64_t amount, bool showMessages) {
  // A negative amount lowers Exp but never the level, because the loop below only climbs; LoseExp
  // is the counterpart that lets levels fall.
  Exp = Clamp64(int64_t{Exp} + amount, 0, kMaxExp);
  const int32_t oldLevel = Level;
  const int32_t maxLevel = MaxLevel();
  while (Level < maxLevel && Exp >= ExpForLevel(int64_t{Level} + 1)) ++Level;
  // During a class change the level line is shown even if the level ends where it began.
  const bool pushed = showMessages && (Level > oldLevel || classChanging_);
  if (pushed) {
    const TLcfVocabulary& words = DataBase().Vocabulary;
    BattlerLinks().Surroundings->PushMessage(GetName() + " " + words.LevelLabel + " " +
                                             std::to_string(Level) + "\x01" + words.LevelUpText);
  }
  // A class change starts again from level 1, and the range above oldLevel would miss that level's
  // entries. They are asked for separately when the actor has a class.
  const bool levelOne = classChanging_ && Job() != nullptr;
  LearnFromList(oldLevel, Level, showMessages, levelOne);
  // An empty message closes the group after the level line and any skill lines. It depends on the
  // same condition as the level line, so the two come in pairs.
  if (pushed) BattlerLinks().Surroundings->PushMessage(std::string());
  ClampHpSp();
}

void TLcfgPlayerItem::LoseExp(int64_t amount) {
  // Drops a level as long as Exp is below what the present level needs. With thresholds 40 and 90,
  // an actor at level 3 with 90 who loses 60 has 30 and falls to level 1. Learned skills stay.
  Exp = Clamp64(int64_t{Exp} - amount, 0, kMaxExp);
  while (Level > 1 && Exp < ExpForLevel(Level)) --Level;
  ClampHpSp();
}

void TLcfgPlayerItem::GainLevels(int64_t levels, bool showMessages) {
  // Works out the experience still lacking to the target level. At level 1 with Exp 10 and a
  // threshold of 90 for level 3, two levels mean a gain of 80.
  GainExp(int64_t{ExpForLevel(int64_t{Level} + levels)} - Exp, showMessages);
}

void TLcfgPlayerItem::LoseLevels(int64_t levels) {
  // Exp lands exactly on the lower level's threshold, so progress within the present level is lost
  // too. A target below level 2 means 0.
  LoseExp(int64_t{Exp} - ExpForLevel(int64_t{Level} - levels));
}

// The index has the order used by Curve. An unknown index changes nothing.
void TLcfgPlayerItem::ChangeBonus(int which, int64_t amount) {
  switch (which) {
    case 0:
      MaxHpBonus = Clamp64(int64_t{MaxHpBonus} + amount, -9999, 9999);
      break;
    case 1:
      MaxSpBonus = Clamp64(int64_t{MaxSpBonus} + amount, -999, 999);
      break;
    case 2:
      AttackBonus = Clamp64(int64_t{AttackBonus} + amount, -999, 999);
      break;
    case 3:
      DefenseBonus = Clamp64(int64_t{DefenseBonus} + amount, -999, 999);
      break;
    case 4:
      SpiritBonus = Clamp64(int64_t{SpiritBonus} + amount, -999, 999);
      break;
    case 5:
      AgilityBonus = Clamp64(int64_t{AgilityBonus} + amount, -999, 999);
      break;
    default:
      return;
  }
  ClampHpSp();
}

void TLcfgPlayerItem::ChangeClass(int32_t classId, bool keepLevelOne, bool showMessages,
                                  int parameterMode, int skillMode) {
  // Class 0, meaning none, is allowed; a negative number or an unknown class leaves the actor
  // untouched.
  if (classId < 0 || (classId > 0 && !DataBase().Job.Find(classId))) return;
  const std::vector<uint16_t> oldSkills = Skills;
  const bool changed = classId != ClassId;
  if (changed) {
    // Equipment comes off before the parameters are noted, so its bonuses are not carried over
    // into the permanent ones below. Reselecting the present class leaves equipment and skills in
    // place.
    for (int slot = 0; slot < kSlots; ++slot) Unequip(slot);
    Skills.clear();
  }
  // Level, Hp, Sp and parameters are noted while the old class still applies; once ClassId
  // changes, the same calls answer for the new one.
  const int32_t oldLevel = Level;
  const int32_t noteHp = Hp, noteSp = Sp;
  const int32_t noteMaxHp = MaxHp(), noteMaxSp = MaxSp();
  const int32_t noteAttack = Attack(), noteDefense = Defense(), noteSpirit = Spirit(),
                noteAgility = Agility();

  ClassId = classId;
  const TLcfPlayerItem& db = Db();
  const TLcfJobItem* job = Job();
  // These values are copied into the record because other methods read them there and do not ask
  // the class again. Without a class the actor's own database values return.
  TwoWeapons = job ? job->TwoWeapons : db.TwoWeapons;
  LockEquipment = job ? job->LockEquipment : db.LockEquipment;
  AutoBattle = job ? job->AutoBattle : db.AutoBattle;
  StrongGuard = job ? job->StrongGuard : db.StrongGuard;
  BattlerAnimation = job ? job->BattlerAnimation : db.BattlerAnimation;
  for (int i = 0; i < 7; ++i)
    Commands[static_cast<size_t>(i)] =
        static_cast<uint32_t>(job ? job->BattleCommand(i) : db.BattleCommand(i));
  // Makes CommandAt read the copied commands instead of the database's.
  OwnCommands = 1;

  // From any level up to 99 the target is 1 or less, so Exp goes to 0 and the level falls with it.
  // This runs under the new class's experience curve because ClassId is already set.
  LoseLevels(98);
  const bool learnNew = skillMode > 0 && changed;
  if (!keepLevelOne) {
    // While set, GainExp announces the level even without a rise and adds the class's level 1
    // skills. It is cleared right after, so ordinary gains do not behave that way.
    classChanging_ = learnNew;
    GainLevels(int64_t{oldLevel} - 1, showMessages && learnNew);
    classChanging_ = false;
  } else if (learnNew && job) {
    // The level stays at 1 here and GainExp does not run, so the level 1 skills are learned
    // directly.
    LearnFromList(0, 1, showMessages, true);
  }
  // Mode 0 puts back exactly the old skills and discards any picked up while regaining levels.
  // Mode 2 joins old and new, with LearnSkill skipping duplicates. Mode 1 adds no old skills.
  if (skillMode == 0) {
    Skills = oldSkills;
  } else if (skillMode == 2) {
    for (uint16_t skill : oldSkills) LearnSkill(skill);
  }

  // The bonuses must be zero first, because MaxHp(), Attack() and the others include them and the
  // differences below are taken against the bare new values.
  MaxHpBonus = MaxSpBonus = AttackBonus = DefenseBonus = SpiritBonus = AgilityBonus = 0;
  const auto set = [](int32_t& bonus, int64_t value, int64_t limit) {
    bonus = Clamp64(value, -limit, limit);
  };
  switch (parameterMode) {
    // Keeps the noted parameters: with an old maximum of 500 and a new one of 420, the bonus
    // becomes 80 and MaxHp() gives 500 again.
    case 0:
      set(MaxHpBonus, int64_t{noteMaxHp} - MaxHp(), 9999);
      set(MaxSpBonus, int64_t{noteMaxSp} - MaxSp(), 999);
      set(AttackBonus, int64_t{noteAttack} - Attack(), 999);
      set(DefenseBonus, int64_t{noteDefense} - Defense(), 999);
      set(SpiritBonus, int64_t{noteSpirit} - Spirit(), 999);
      set(AgilityBonus, int64_t{noteAgility} - Agility(), 999);
      break;
    // Aims at half the noted values: 500 / 2 - 420 is -170, which brings the maximum to 250.
    case 1:
      set(MaxHpBonus, int64_t{noteMaxHp} / 2 - MaxHp(), 9999);
      set(MaxSpBonus, int64_t{noteMaxSp} / 2 - MaxSp(), 999);
      set(AttackBonus, int64_t{noteAttack} / 2 - Attack(), 999);
      set(DefenseBonus, int64_t{noteDefense} / 2 - Defense(), 999);
      set(SpiritBonus, int64_t{noteSpirit} / 2 - Spirit(), 999);
      set(AgilityBonus, int64_t{noteAgility} / 2 - Agility(), 999);
      break;
    case 2: {
      int32_t* bonuses[] = {&MaxHpBonus,   &MaxSpBonus,  &AttackBonus,
                            &DefenseBonus, &SpiritBonus, &AgilityBonus};
      // Cancels the growth since level 1, so the parameters start from the new curve's first level
      // whatever level was regained.
      for (int p = 0; p < 6; ++p)
        set(*bonuses[p], int64_t{Curve(p, 1)} - Curve(p, Level), p == 0 ? 9999 : 999);
      break;
    }
    // Other modes leave the bonuses at zero, and the new curve stands unchanged.
    default:
      break;
  }
  // The drop to level 1 may have cut Hp and Sp on the way, so the noted values are put back within
  // the final maximums. This has to follow the bonuses, which still move those maximums.
  Hp = std::clamp(noteHp, 1, std::max(MaxHp(), 1));
  Sp = std::clamp(noteSp, 0, MaxSp());
}

// --- Skills ---------------------------------------------------------------------

void TLcfgPlayerItem::LearnSkill(int32_t skill) {
  if (skill < 1 || skill > 0xFFFF || !DataBase().Skill.Find(skill)) return;
  // Inserting at the lower bound keeps the list ascending and without duplicates. The range check
  // above makes the narrowing to 16 bits exact.
  const auto it = std::lower_bound(Skills.begin(), Skills.end(), skill);
  if (it != Skills.end() && *it == skill) return;
  Skills.insert(it, static_cast<uint16_t>(skill));
}

void TLcfgPlayerItem::ForgetSkill(int32_t skill) {
  const auto it = std::find(Skills.begin(), Skills.end(), skill);
  if (it != Skills.end()) Skills.erase(it);
}

bool TLcfgPlayerItem::KnowsSkill(int32_t skill) const {
  return std::find(Skills.begin(), Skills.end(), skill) != Skills.end();
}

// --- Equipment ------------------------------------------------------------------

bool TLcfgPlayerItem::SlotAccepts(int slot, const TLcfItemItem& item) const {
  // Slots 0 to 4 take item types 1 to 5 in order, except that slot 1 also takes a weapon when the
  // actor may wield two.
  switch (slot) {
    case 0:
      return item.ItemType == 1;
    case 1:
      return item.ItemType == 2 || (TwoWeapons && item.ItemType == 1);
    case 2:
      return item.ItemType == 3;
    case 3:
      return item.ItemType == 4;
    default:
      return item.ItemType == 5;
  }
}

bool TLcfgPlayerItem::CanEquip(int slot, int32_t itemId) const {
  // A bad slot is a mistake of the calling code and throws, whereas an unsuitable item is an
  // ordinary "no". The slot is checked first, so id 0 does not hide it.
  if (slot < 0 || slot >= kSlots)
    throw EQuorinError("internal error: equipment slot " + std::to_string(slot));
  if (itemId == 0) return true;
  const TLcfItemItem* item = DbItem(itemId);
  return item && MayUse(*item) && SlotAccepts(slot, *item);
}

void TLcfgPlayerItem::AddArmorStates(const TLcfItemItem& item) {
  if (!item.IsArmor() || item.StateMode != 1) return;
  const bool battle = InBattleScene();
  const auto states = static_cast<int32_t>(DataBase().Status.Count());
  // Outside battle just the lasting states, those with Persistence 1, are put on; battle states
  // would have no meaning on the map.
  for (int32_t s = 1; s <= states; ++s)
    if (item.HasState(s) && (battle || DataBase().Status.ByID(s).Persistence == 1)) AddState(s);
}

void TLcfgPlayerItem::Equip(int slot, int32_t itemId) {
  if (!CanEquip(slot, itemId)) return;
  const int32_t old = Equipment[static_cast<size_t>(slot)];
  if (old == itemId) return;
  // An item in the other hand would push out a two-handed weapon, which must not happen to a
  // cursed one, so the change is refused before anything is moved.
  const auto cursedTwoHanded = [this](int s) {
    const TLcfItemItem* item = EquippedItem(s);
    return item && item->IsTwoHandedWeapon() && item->Cursed;
  };
  if ((slot == 0 && cursedTwoHanded(1)) || (slot == 1 && cursedTwoHanded(0))) return;
  IParty& party = *BattlerLinks().Party;
  if (old) party.AddItem(old, 1);
  if (itemId) party.RemoveItem(itemId, 1);
  // The slot changes before any state does, so KeepsState, which looks at worn items, no longer
  // counts the old armour.
  Equipment[static_cast<size_t>(slot)] = static_cast<uint16_t>(itemId);
  if (const TLcfItemItem* oldItem = DbItem(old);
      oldItem && oldItem->IsArmor() && oldItem->StateMode == 1) {
    const auto states = static_cast<int32_t>(DataBase().Status.Count());
    for (int32_t s = 1; s <= states; ++s)
      if (oldItem->HasState(s)) RemoveState(s);
  }
  // New states come after the old ones are removed, so a state that both items give is still there
  // at the end.
  if (const TLcfItemItem* newItem = DbItem(itemId)) AddArmorStates(*newItem);
  if (slot <= 1 && Equipment[0] && Equipment[1]) {
    const TLcfItemItem* a = EquippedItem(0);
    const TLcfItemItem* b = EquippedItem(1);
    // The hand just changed wins and the other is emptied. A shield put in slot 1 beside a
    // two-handed weapon in slot 0 takes that weapon off.
    if ((a && a->IsTwoHandedWeapon()) || (b && b->IsTwoHandedWeapon())) Unequip(slot == 0 ? 1 : 0);
  }
}

// Writes the slot directly, without touching the inventory or states and without asking whether
// the actor may wear the item. Id 0 empties the slot, and the two-handed rule still holds.
void TLcfgPlayerItem::SetEquipment(int slot, int32_t itemId) {
  if (slot < 0 || slot >= kSlots || itemId < 0 || itemId > 0xFFFF) return;
  Equipment[static_cast<size_t>(slot)] = static_cast<uint16_t>(itemId);
  if (slot <= 1 && Equipment[0] && Equipment[1]) {
    const TLcfItemItem* a = EquippedItem(0);
    const TLcfItemItem* b = EquippedItem(1);
    if ((a && a->IsTwoHandedWeapon()) || (b && b->IsTwoHandedWeapon()))
      Equipment[slot == 0 ? 1 : 0] = 0;
  }
}

int TLcfgPlayerItem::EquipCandidateCount(int slot) const {
  const IParty& party = *BattlerLinks().Party;
  int count = 0;
  for (int entry = 0; entry < party.InventoryCount(); ++entry) {
    const TLcfItemItem* item = DbItem(party.ItemIdAt(entry));
    if (item && MayUse(*item) && SlotAccepts(slot, *item)) ++count;
  }
  // The extra entry is "wear nothing". Three suitable items give a count of 4, and
  // EquipCandidateAt returns 0 for the last index.
  return count + 1;
}

int32_t TLcfgPlayerItem::EquipCandidateAt(int slot, int n) const {
  const IParty& party = *BattlerLinks().Party;
  for (int entry = 0; entry < party.InventoryCount(); ++entry) {
    const TLcfItemItem* item = DbItem(party.ItemIdAt(entry));
    // The filter and the order must match EquipCandidateCount, or list positions and items would
    // drift apart. n counts down on suitable items only, because the earlier conditions cut the
    // test short.
    if (item && MayUse(*item) && SlotAccepts(slot, *item) && n-- == 0) return item->ID;
  }
  return 0;
}

bool TLcfgPlayerItem::KeepsState(int32_t state) const {
  // Tells whether worn armour still imposes the state. Slot 0 is skipped because it takes weapons
  // only. A state that is not lasting is kept during battle alone.
  for (int slot = 1; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (!item || !item->IsArmor() || item->StateMode != 1 || !item->HasState(state)) continue;
    if (DataBase().Status.ByID(state).Persistence == 1 || InBattleScene()) return true;
  }
  return false;
}

void TLcfgPlayerItem::ApplyArmorStates() {
  const auto states = static_cast<int32_t>(DataBase().Status.Count());
  for (int slot = 1; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (!item || !item->IsArmor() || item->StateMode != 1) continue;
    for (int32_t s = 1; s <= states; ++s)
      if (item->HasState(s)) AddState(s);
  }
  // The pose follows the worst state, so it is chosen once all of them are on.
  PoseFromStates();
}

void TLcfgPlayerItem::RemoveArmorBattleStates() {
  const auto states = static_cast<int32_t>(DataBase().Status.Count());
  for (int slot = 1; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (!item || !item->IsArmor() || item->StateMode != 1) continue;
    for (int32_t s = 1; s <= states; ++s)
      if (item->HasState(s) && DataBase().Status.ByID(s).Persistence == 0) SetStateTurns(s, 0);
  }
}

void TLcfgPlayerItem::PoseFromStates() {
  // Poses belong to battle, so elsewhere the present one is left alone. A knock-out comes before
  // other states, and without any state an accepted ReturnPose is used or else 15.
  if (!InBattleScene()) return;
  const int32_t worst = WorstState();
  if (worst == kKnockOut) {
    Pose = poses::kDead;
  } else if (worst != 0) {
    Pose = poses::kState;
  } else {
    Pose = (ReturnPose == 1 || ReturnPose == 2 || ReturnPose == 13) ? ReturnPose : 15;
  }
}

// Lists the inventory as pairs of id and quantity, then adds worn items that can use a skill. Two
// of an item in the bag and one worn make 3.
void TLcfgPlayerItem::UsableItems() {
  UsableItemList.clear();
  const IParty& party = *BattlerLinks().Party;
  for (int entry = 0; entry < party.InventoryCount(); ++entry)
    UsableItemList.emplace_back(static_cast<uint16_t>(party.ItemIdAt(entry)),
                                static_cast<uint8_t>(std::min(party.QuantityAt(entry), 99)));
  for (int slot = 0; slot < kSlots; ++slot) {
    const TLcfItemItem* item = EquippedItem(slot);
    if (!item || !item->UsesSkill) continue;
    const auto id = static_cast<uint16_t>(item->ID);
    // The search and the insertion rely on the inventory being in ascending order of id, and
    // inserting at the bound keeps it so. Quantities stop at 99, which fits the 8-bit entry.
    const auto it = std::lower_bound(UsableItemList.begin(), UsableItemList.end(), id,
                                     [](const auto& e, uint16_t v) { return e.first < v; });
    if (it != UsableItemList.end() && it->first == id) {
      it->second = static_cast<uint8_t>(std::min(it->second + 1, 99));
    } else {
      UsableItemList.insert(it, {id, 1});
    }
  }
}

// --- Battle commands ------------------------------------------------------------

int32_t TLcfgPlayerItem::CommandAt(int position) const {
  // Six positions can be asked for although seven entries are stored; the seventh is room for
  // ChangeCommand's end marker. The stored 0xFFFFFFFF comes back as -1.
  if (position < 0 || position > 5) return -1;
  if (OwnCommands) return static_cast<int32_t>(Commands[static_cast<size_t>(position)]);
  return Db().BattleCommand(position);
}

void TLcfgPlayerItem::ChangeCommand(int32_t command, bool add) {
  if (command < 0 || static_cast<size_t>(command) > DataBase().Battle.BattleCommands.Count())
    return;
  // The first change copies the database's commands into the record, so the edit starts from what
  // the actor has and leaves the database as it is.
  if (!OwnCommands) {
    for (int i = 0; i < 7; ++i)
      Commands[static_cast<size_t>(i)] = static_cast<uint32_t>(Db().BattleCommand(i));
    OwnCommands = 1;
  }
  const auto at = [this](int i) -> int32_t {
    return static_cast<int32_t>(Commands[static_cast<size_t>(i)]);
  };
  const auto put = [this](int i, int32_t v) {
    Commands[static_cast<size_t>(i)] = static_cast<uint32_t>(v);
  };
  if (add) {
    for (int p = 0; p <= 5; ++p) {
      if (at(p) == command) return;
      // An entry below 1 is free. Adding 5 to 1, 2, 0 gives 1, 2, 5, 0. At position 5 the closing
      // 0 goes into the seventh entry, and with six commands already there nothing is added.
      if (at(p) < 1) {
        put(p, command);
        put(p + 1, 0);
        return;
      }
    }
    return;
  }
  // Removing command 0 means removing all of them: the list becomes a 0 followed by -1 entries.
  if (command == 0) {
    for (int i = 0; i < 7; ++i) put(i, -1);
    put(0, 0);
    return;
  }
  for (int p = 0; p < 7; ++p) {
    if (at(p) != command) continue;
    // Moves the later entries up one place, so removing 2 from 1, 2, 3, 0 leaves 1, 3, 0.
    for (int i = p; i < 6; ++i) put(i, at(i + 1));
    return;
  }
}

// --- Walking ----------------------------------------------------------------------

void TLcfgPlayerItem::StepEffects(int32_t steps) {
  // The ids are gathered first, so that changes of Hp or Sp in the second loop do not disturb the
  // walk over the held states.
  std::vector<int32_t> held;
  ForHeldStates([&](const TLcfStatusItem& s) { held.push_back(s.ID); });
  for (int32_t id : held) {
    const TLcfStatusItem& s = DataBase().Status.ByID(id);
    // An interval of 3 acts on steps 3, 6, 9 and so on. The test for a positive interval comes
    // first because the remainder by zero is undefined.
    if (s.HpStepInterval > 0 && steps % s.HpStepInterval == 0) {
      if (s.HpChangeKind == 1) {
        RecoverHp(s.HpStepAmount);
      } else if (s.HpChangeKind == 0) {
        DamageHp(s.HpStepAmount, false);
        BattlerLinks().Screen->FlashPartyDamage();
      }
    }
    if (s.SpStepInterval > 0 && steps % s.SpStepInterval == 0) {
      if (s.SpChangeKind == 1) {
        RecoverSp(s.SpStepAmount);
      } else if (s.SpChangeKind == 0) {
        SpendSp(s.SpStepAmount);
        BattlerLinks().Screen->FlashPartyDamage();
      }
    }
  }
}

// --- The automatic action ---------------------------------------------------------

namespace {

// The first living troop member (the one the scores favour), or null.
const TLcfgUnitItem* FirstLivingMonster() {
  ITroop& troop = *BattlerLinks().Troop;
  for (int i = 0; i < troop.Size(); ++i)
    if (const TLcfgUnitItem* m = troop.MemberAt(i); m && m->IsAlive()) return m;
  return nullptr;
}

}  // namespace

// Scores a skill on one unit without drawing a random number of its own, so ChooseAutoAction can
// call it again to pick the target.
double TLcfgPlayerItem::SkillValueOn(int32_t skillId, const TLcfgUnitItem& target) const {
  const TLcfSkillItem* skill = DataBase().Skill.Find(skillId);
  if (!skill) return 0;
  // The automatic choice weighs the cost as stated, halving equipment aside.
  const double cost = FullSkillSpCost(*skill);
  if (skill->Scope >= 2) {
    if (target.Hp > 0) {
      if (!skill->AffectsHp) return 0;
      const int32_t maxHp = std::max(target.MaxHp(), 1);
      // Healing counts up to the HP that are lacking. With 150 of 200 HP and an effect of 80, 50
      // count and give 0.25; a cost of 10 from a maximum of 100 SP takes off 0.0125.
      const double a = std::min<int64_t>(SkillEffectAmount(skillId, target), maxHp - target.Hp);
      double v = a / maxHp;
      if (MaxSp() > 0) v = std::max(v - cost / MaxSp() * 0.125, 0.0);
      return v;
    }
    // For a fallen ally just the removal of the knock-out counts: power 50 gives 1.05, more than
    // healing a living ally can reach, and the cost is ignored.
    return skill->HasState(kKnockOut) ? skill->Power / 1000.0 + 1.0 : 0.0;
  }
  if (!target.IsAlive() || !skill->AffectsHp) return 0;
  const double a = std::min(SkillEffectAmount(skillId, target), target.Hp);
  double v = a / target.Hp;
  // A blow that takes all remaining HP scores 1.5 instead of 1. Equal numbers divide to exactly
  // 1.0, so the comparison is reliable, and it has to come before the cost is taken off.
  if (v == 1.0) v = 1.5;
  if (MaxSp() > 0) v = std::max(v - cost / MaxSp() * 0.25, 0.0);
  // Steers the choice towards the first living monster: 1.5 becomes 2.75 there. The pointer
  // comparison needs target to be the troop's own object and not a copy.
  if (&target == FirstLivingMonster()) v = v * 1.5 + 0.5;
  return v;
}

double TLcfgPlayerItem::SkillValue(int32_t skillId) const {
  const TLcfSkillItem* skill = DataBase().Skill.Find(skillId);
  // A skill that cannot be used now scores 0 and therefore never beats an attack.
  if (!skill || !CanUseSkill(skillId) || !skill->IsNormalKind()) return 0;
  ITroop& troop = *BattlerLinks().Troop;
  const IParty& party = *BattlerLinks().Party;
  double value = 0;
  switch (skill->Scope) {
    case 0:
    case 1:
      for (int i = 0; i < troop.Size(); ++i) {
        const TLcfgUnitItem* m = troop.MemberAt(i);
        if (!m) continue;
        const double v = SkillValueOn(skillId, *m);
        // One target counts its best score, all targets the sum, so a skill that strikes a group
        // gains with the number of enemies. Members are treated the same way below.
        value = skill->Scope == 0 ? std::max(value, v) : value + v;
      }
      break;
    case 2:
      value = SkillValueOn(skillId, *this);
      break;
    default:
      for (int p = 0; p < party.MemberCount(); ++p) {
        const TLcfgPlayerItem* member = party.MemberAt(p);
        if (!member) continue;
        const double v = SkillValueOn(skillId, *member);
        value = skill->Scope == 3 ? std::max(value, v) : value + v;
      }
      break;
  }
  // The draw adds 0 to 0.99 and happens just for a positive score. The number of draws thus
  // depends on the scores, and a change here shifts what the shared generator gives later callers.
  if (value > 0) {
    const int32_t draw = Random(100);
    value += draw / 100.0;
  }
  return value;
}

double TLcfgPlayerItem::AttackValue(const TLcfgUnitItem& target) const {
  if (!target.IsAlive()) return 0;
  const double a = std::min(NormalAttackDamage(target), target.Hp);
  double v = a / target.Hp;
  if (v == 1.0) v = 1.5;
  if (&target == FirstLivingMonster()) v = v * 1.5 + 0.5;
  // Taking 30 of 60 HP gives 0.5, or 1.25 on the first living monster, and so 0.75 or 1.875 plus a
  // draw of up to 0.99. Each call draws anew, so two calls for one target can differ.
  if (v > 0) {
    const int32_t draw = Random(100);
    return draw / 100.0 + v * 1.5;
  }
  return v;
}

void TLcfgPlayerItem::ChooseAutoAction() {
  // The old action is cleared first, so an actor who cannot act is left with the reset action.
  Action.Reset();
  if (!CanAct()) return;
  ITroop& troop = *BattlerLinks().Troop;
  const IParty& party = *BattlerLinks().Party;
  // States that force random attacks come before any scoring. With an empty troop Random(0) gives
  // 0, so the index is never negative.
  if (AttacksEnemiesAtRandom()) {
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    Action.TargetKind = TLcfgUnitActItem::kOneMonster;
    Action.TargetIndex = Random(static_cast<uint32_t>(std::max(troop.Size(), 0)));
    return;
  }
  if (AttacksAlliesAtRandom()) {
    Action.Kind = TLcfgUnitActItem::kBasic;
    Action.Basic = TLcfgUnitActItem::kAttack;
    Action.TargetKind = TLcfgUnitActItem::kOneMember;
    Action.TargetIndex = Random(static_cast<uint32_t>(party.MemberCount()));
    return;
  }
  // Holds one score for each entry of Skills in the same order, so that an index found here leads
  // to the skill. The scores are kept because scoring again would draw again.
  std::vector<double> scores;
  double best = 0;
  for (uint16_t skill : Skills) {
    scores.push_back(SkillValue(skill));
    best = std::max(best, scores.back());
  }
  double bestAttack = 0;
  for (int i = 0; i < troop.Size(); ++i)
    if (const TLcfgUnitItem* m = troop.MemberAt(i))
      bestAttack = std::max(bestAttack, AttackValue(*m));
  // The best-scoring unit of a list by a score, the first on ties.
  const auto pickBest = [](int count, const auto& unitAt, const auto& score) {
    int chosen = 0;
    // Starting below zero lets the first unit present win even if its score is 0. With no unit at
    // all, index 0 is the result.
    double top = -1;
    for (int i = 0; i < count; ++i) {
      const TLcfgUnitItem* unit = unitAt(i);
      if (!unit) continue;
      const double v = score(*unit);
      if (v > top) {
        top = v;
        chosen = i;
      }
    }
    return chosen;
  };
  const auto troopAt = [&](int i) -> const TLcfgUnitItem* { return troop.MemberAt(i); };
  const auto memberAt = [&](int i) -> const TLcfgUnitItem* { return party.MemberAt(i); };
  // On equal scores the attack is preferred. Getting here means best is above zero, so the list is
  // not empty and the search for the exact value must find an entry.
  if (bestAttack < best) {
    size_t index = 0;
    while (scores[index] != best) ++index;
    const int32_t skillId = Skills[index];
    const TLcfSkillItem& skill = DataBase().Skill.ByID(skillId);
    Action.Kind = TLcfgUnitActItem::kSkill;
    Action.SkillId = skillId;
    const auto on = [&](const TLcfgUnitItem& u) { return SkillValueOn(skillId, u); };
    switch (skill.Scope) {
      case 0:
        Action.TargetKind = TLcfgUnitActItem::kOneMonster;
        Action.TargetIndex = pickBest(troop.Size(), troopAt, on);
        break;
      case 1:
        Action.TargetKind = TLcfgUnitActItem::kAllMonsters;
        break;
      case 2:
        Action.TargetKind = TLcfgUnitActItem::kOneMember;
        // PartyPosition() gives -1 outside the party, which must not end up as a target index.
        Action.TargetIndex = std::max(PartyPosition(), 0);
        break;
      case 3:
        Action.TargetKind = TLcfgUnitActItem::kOneMember;
        Action.TargetIndex = pickBest(party.MemberCount(), memberAt, on);
        break;
      default:
        Action.TargetKind = TLcfgUnitActItem::kWholeParty;
        break;
    }
    return;
  }
  Action.Kind = TLcfgUnitActItem::kBasic;
  Action.Basic = TLcfgUnitActItem::kAttack;
  // A weapon that strikes all monsters needs no single target.
  if (AttackAll()) {
    Action.TargetKind = TLcfgUnitActItem::kAllMonsters;
    return;
  }
  Action.TargetKind = TLcfgUnitActItem::kOneMonster;
  // Scores the targets again, with fresh draws for those whose score is positive, so the pick can
  // differ from the one behind bestAttack.
  Action.TargetIndex =
      pickBest(troop.Size(), troopAt, [&](const TLcfgUnitItem& u) { return AttackValue(u); });
}

// --- The catalog ------------------------------------------------------------------

void TLcfgPlayer::ResetAll() {
  // The count follows the database before each record is cleared to its starting values. A running
  // animation is dropped as well.
  SetCount(DataBase().Player.Count());
  for (TLcfgPlayerItem& actor : *this) actor.Clear();
  Animation = TAnimation{};
}

void TLcfgPlayer::Complete() {
  const auto count = static_cast<int32_t>(DataBase().Player.Count());
  // Records that are already there are kept; just the gaps are filled with actors in their
  // starting condition.
  for (int32_t id = 1; id <= count; ++id)
    if (!Find(id)) Require(id).Clear();
}

void TLcfgPlayer::LoadFromStream(TReader& reader) {
  // The gaps are filled even when loading fails halfway, so the catalog has all actors before the
  // error is passed on.
  try {
    TCatalog::LoadFromStream(reader);
  } catch (...) {
    Complete();
    throw;
  }
  Complete();
}

// A target of 0 or more is a party position and -1 is the whole party. -2 matches no member, so
// the screen effects alone are shown.
void TLcfgPlayer::PlayAnimation(int32_t id, bool mirror, int32_t target) {
  Animation.Id = id;
  Animation.Mirror = mirror;
  Animation.Target = target;
  const TLcfAnimationItem* record = id != 0 ? DataBase().Animation.Find(id) : nullptr;
  if (record) {
    AnimationGraphic.Setup(record, mirror ? 1 : 0, false);
  } else {
    // Animation 0 (or one the database lacks) shows nothing and ends at once.
    AnimationGraphic.Setup(nullptr, 0, false);
    AnimationGraphic.Clear();
  }
  Animation.Counter = 0;
  Animation.Playing = true;
}

// The members' own effects advance on each call, whether or not an animation is playing.
void TLcfgPlayer::UpdateAnimation() {
  TBattlerLinks& links = BattlerLinks();
  const IParty& party = *links.Party;
  for (int p = 0; p < party.MemberCount(); ++p)
    if (TLcfgPlayerItem* member = party.MemberAt(p)) member->UpdateEffects();
  if (!Animation.Playing) return;
  ++Animation.Counter;
  const TLcfAnimationItem* record =
      Animation.Id != 0 ? DataBase().Animation.Find(Animation.Id) : nullptr;
  // Without a record the length is 0, so the animation ends on its first update.
  const int64_t length = !record                  ? 0
                         : Animation.Target == -2 ? AnimationGraphic.TimingLength()
                                                  : static_cast<int64_t>(record->FrameCount());
  // A frame lasts two updates. With 5 frames the counter shows something from 1 to 9 and the
  // animation ends at 10, before a sixth frame could be asked for.
  if (Animation.Counter >= length * 2) {
    Animation.Playing = false;
    return;
  }
  const int frame = Animation.Counter / 2;
  const TAnimationFlash screen = AnimationGraphic.ScreenFlash(frame);
  links.Screen->Flash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  const TAnimationFlash flash = AnimationGraphic.TargetFlash(frame);
  const int shake = AnimationGraphic.ShakeAt(frame);
  for (int p = 0; p < party.MemberCount(); ++p) {
    if (Animation.Target != -1 && Animation.Target != p) continue;
    TLcfgPlayerItem* member = party.MemberAt(p);
    if (!member) continue;
    member->StartFlash(flash.Red, flash.Green, flash.Blue, flash.Level, 0);
    // Shake kind 1 moves the members aimed at, while kind 2 moves the screen once, outside the
    // loop.
    if (shake == 1) member->StartShake(3, 4, 30);
  }
  if (shake == 2) links.Screen->Shake(3, 4, 30, 0);
  // Odd counter values meet each frame exactly once, 1 for frame 0 and 3 for frame 1, so a sound
  // does not start twice.
  if (Animation.Counter % 2 == 1) {
    AnimationGraphic.PlayFrameSounds(
        frame, [&links](const std::string& path, int volume, int tempo, int balance) {
          links.Surroundings->PlaySound(path, volume, tempo, balance);
        });
  }
}

}  // namespace quorin
