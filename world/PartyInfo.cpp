/*
 * Keeps the party's members, items, gold, timers and battle counters, and answers questions about
 * them. The inventory is three parallel vectors, where one index means the same item in each and
 * the IDs rise strictly, so that lookups can search by halving. BeforeSave packs the vectors into
 * byte buffers; AfterLoad unpacks them, limits the values and restores the order. Members are held
 * as IDs, and their live data is fetched through WorldLinks when needed and may be absent. Faces
 * follow the member positions, so a change of membership reloads the ones that moved.
 */
#include "world/PartyInfo.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "graphics/AssetImage.h"
#include "graphics/Board.h"
#include "storage/ByteSet.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/MenuSkills.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// A default that neither count can equal: members stop at kMaxMembers, and the inventory has at
// most one entry per 16-bit ID.
constexpr int32_t kAlways = std::numeric_limits<int32_t>::max();

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// An ID that names an item of the database (and fits the inventory's 16 bits).
const TLcfItemItem* DbItem(int32_t itemId) {
  // Without the upper limit, AddItem's cast to 16 bits would store 65537 as item 1.
  if (itemId < 1 || itemId > 0xFFFF) return nullptr;
  return DataBase().Item.Find(itemId);
}

}  // namespace

TLcfgPartyInfo::TLcfgPartyInfo() {
  for (TKireloSheet& face : Faces) {
    face.SetSize(48, 48);
    face.Transparent = true;
  }
  Clear();
  // Raised only after Clear, so that AfterClear stops at its ready_ test during construction and
  // does not read the database for the start party.
  ready_ = true;
}

// The counts and buffers bound here are storage copies, not the live vectors: they are current
// only after BeforeSave, and loaded values take effect only through AfterLoad.
void TLcfgPartyInfo::DescribeField(TFieldTable& t) {
  t.Integer(1, memberCount_, 0, kAlways);
  t.Buffer(2, memberBytes_);
  t.Integer(11, inventoryCount_, 0, kAlways);
  t.Buffer(12, itemBytes_);
  t.Buffer(13, quantityBytes_);
  t.Buffer(14, useBytes_);
  t.Integer(21, Gold, 0);
  t.Integer(23, Timers[0].Frames, 0);
  t.Boolean(24, Timers[0].Running, false);
  t.Boolean(25, Timers[0].Shown, false);
  t.Boolean(26, Timers[0].RunsInBattle, false);
  t.Integer(27, Timers[1].Frames, 0);
  t.Boolean(28, Timers[1].Running, false);
  t.Boolean(29, Timers[1].Shown, false);
  t.Boolean(30, Timers[1].RunsInBattle, false);
  t.Integer(32, Battles, 0);
  t.Integer(33, Defeats, 0);
  t.Integer(34, Escapes, 0);
  t.Integer(35, Victories, 0);
  t.Integer(41, TurnCounter, 0);
  t.Integer(42, Steps, 0);
}

void TLcfgPartyInfo::AfterClear() {
  Members.clear();
  ItemIds.clear();
  Quantities.clear();
  UseCounters.clear();
  memberBytes_.clear();
  itemBytes_.clear();
  quantityBytes_.clear();
  useBytes_.clear();
  for (TKireloSheet& face : Faces) face.Clear();
  if (!ready_) return;
  const TLcfSystem& system = DataBase().System;
  const auto actors = static_cast<int64_t>(DataBase().Player.Count());
  for (size_t i = 0; i < system.StartPartyCount(); ++i) {
    const int32_t actorId = system.StartPartyAt(static_cast<int64_t>(i));
    // AddMember also turns away repeats and anyone beyond kMaxMembers, so the start list needs no
    // further checks.
    if (actorId >= 1 && actorId <= actors) AddMember(actorId);
  }
}

// IDs take two bytes each, low byte first, while quantities and use counters take one. Members 1
// and 258 become the bytes 1, 0, 2, 1 with a count of 2.
void TLcfgPartyInfo::BeforeSave() {
  memberCount_ = MemberCount();
  memberBytes_ = LittleU16Buffer(Members);
  inventoryCount_ = InventoryCount();
  itemBytes_ = LittleU16Buffer(ItemIds);
  quantityBytes_.assign(Quantities.begin(), Quantities.end());
  useBytes_.assign(UseCounters.begin(), UseCounters.end());
}

void TLcfgPartyInfo::AfterLoad(const TReader& /*reader*/) {
  // Counts that disagree with their buffers use what every buffer holds.
  const int64_t members = std::min<int64_t>(
      {std::max(memberCount_, 0), static_cast<int64_t>(memberBytes_.size() / 2), kMaxMembers});
  Members.clear();
  for (int64_t i = 0; i < members; ++i) Members.push_back(LittleU16At(memberBytes_, i));
  // An entry needs its ID, quantity and use counter, so the shortest source decides: a count of 4
  // with 8 ID bytes, 3 quantity bytes and 4 use bytes gives 3 entries.
  const int64_t entries = std::min<int64_t>(
      {std::max(inventoryCount_, 0), static_cast<int64_t>(itemBytes_.size() / 2),
       static_cast<int64_t>(quantityBytes_.size()), static_cast<int64_t>(useBytes_.size())});
  ItemIds.clear();
  Quantities.clear();
  UseCounters.clear();
  for (int64_t i = 0; i < entries; ++i) {
    const auto at = static_cast<size_t>(i);
    ItemIds.push_back(LittleU16At(itemBytes_, i));
    // A stored 0 becomes 1, because an entry in the list stands for at least one item; RemoveItem
    // drops entries that reach 0.
    Quantities.push_back(std::clamp<uint8_t>(quantityBytes_[at], 1, kMaxQuantity));
    UseCounters.push_back(useBytes_[at]);
  }
  SortInventory();
  // The limits and the removal of repeats may have shortened the lists, so the counts are taken
  // again.
  memberCount_ = MemberCount();
  inventoryCount_ = InventoryCount();
  for (int position = 0; position < kMaxMembers; ++position) {
    if (position < MemberCount()) {
      LoadFace(position);
    } else {
      Faces[static_cast<size_t>(position)].Clear();  // left from the start party
    }
  }
  if (TLcfgParty* hero = WorldLinks().Hero) hero->RefreshGraphic();
}

// A saved inventory out of order (or with repeats) would defeat the ordered
// lookups: entries are put in ID order, repeats keep the first.
void TLcfgPartyInfo::SortInventory() {
  // Looks for a neighbour pair that does not rise strictly, which catches equal IDs too. A list
  // already in order is left untouched.
  if (std::adjacent_find(ItemIds.begin(), ItemIds.end(), std::greater_equal<>()) == ItemIds.end())
    return;
  std::vector<size_t> order(ItemIds.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stability is what makes the first repeat win. IDs 5, 3, 5 give the order 1, 0, 2, and the loop
  // below keeps indices 1 and 0.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ItemIds[a] < ItemIds[b]; });
  std::vector<uint16_t> ids;
  std::vector<uint8_t> quantities, uses;
  for (size_t i : order) {
    if (!ids.empty() && ids.back() == ItemIds[i]) continue;
    ids.push_back(ItemIds[i]);
    quantities.push_back(Quantities[i]);
    uses.push_back(UseCounters[i]);
  }
  ItemIds = std::move(ids);
  Quantities = std::move(quantities);
  UseCounters = std::move(uses);
}

// --- Membership ---------------------------------------------------------------

int32_t TLcfgPartyInfo::MemberIdAt(int position) const {
  if (position < 0 || position >= MemberCount()) return 0;
  return Members[static_cast<size_t>(position)];
}

// Null for an empty position or when no actors are linked, so callers must test the result, as
// those in this class do.
TLcfgPlayerItem* TLcfgPartyInfo::MemberAt(int position) const {
  const int32_t id = MemberIdAt(position);
  TLcfgPlayer* actors = WorldLinks().Actors;
  return id > 0 && actors ? actors->Find(id) : nullptr;
}

bool TLcfgPartyInfo::IsMember(int32_t actorId) const {
  return std::find(Members.begin(), Members.end(), actorId) != Members.end();
}

void TLcfgPartyInfo::AddMember(int32_t actorId) {
  if (MemberCount() >= kMaxMembers || IsMember(actorId)) return;
  if (actorId < 1 || !DataBase().Player.Find(actorId)) return;
  Members.push_back(static_cast<uint16_t>(actorId));
  LoadFace(MemberCount() - 1);
}

void TLcfgPartyInfo::RemoveMember(int32_t actorId) {
  const auto it = std::find(Members.begin(), Members.end(), actorId);
  if (it == Members.end()) return;
  const auto position = static_cast<int>(it - Members.begin());
  Members.erase(it);
  // Everyone behind the removed member moves up one position. With members 4, 7, 9, removing 7
  // reloads face 1 for actor 9 and clears face 2, which the shorter list no longer covers.
  for (int p = position; p < MemberCount(); ++p) LoadFace(p);
  Faces[static_cast<size_t>(MemberCount())].Clear();
}

void TLcfgPartyInfo::LoadFace(int position) {
  if (position < 0 || position >= MemberCount()) return;
  const TLcfgPlayerItem* actor = MemberAt(position);
  TKireloSheet& sheet = Faces[static_cast<size_t>(position)];
  if (!actor) {
    sheet.Clear();
    return;
  }
  const std::string name = actor->CurrentFaceName();
  const int index = std::max(actor->CurrentFaceIndex(), 0);
  if (name.empty()) {
    sheet.Clear();
    return;
  }
  // Faces are 48 pixel cells, four to a row: index 6 is column 2, row 1, so the piece starts at
  // (96, 48).
  LoadAssetImage(sheet, name, "FaceSet", (index % 4) * 48, (index / 4) * 48);
}

void TLcfgPartyInfo::DrawFace(int position, TKireloBoard& board, int x, int y) {
  // Checked against the capacity and not the member count, so an unoccupied position draws its
  // cleared sheet.
  if (position < 0 || position >= kMaxMembers) return;
  TKireloSheet& sheet = Faces[static_cast<size_t>(position)];
  board.Draw(x, y, sheet, sheet.GetRect());
}

// --- Inventory ----------------------------------------------------------------

int TLcfgPartyInfo::FindEntry(int32_t itemId) const {
  // Relies on the ascending IDs. The search may stop at the next larger ID, hence the equality
  // test before the index is returned.
  const auto it = std::lower_bound(ItemIds.begin(), ItemIds.end(), itemId);
  if (it == ItemIds.end() || *it != itemId) return -1;
  return static_cast<int>(it - ItemIds.begin());
}

int32_t TLcfgPartyInfo::ItemIdAt(int entry) const {
  return entry >= 0 && entry < InventoryCount() ? ItemIds[static_cast<size_t>(entry)] : 0;
}

int32_t TLcfgPartyInfo::QuantityAt(int entry) const {
  return entry >= 0 && entry < InventoryCount() ? Quantities[static_cast<size_t>(entry)] : 0;
}

void TLcfgPartyInfo::AddItem(int32_t itemId, int64_t amount) {
  if (amount <= 0 || !DbItem(itemId)) return;
  const auto it = std::lower_bound(ItemIds.begin(), ItemIds.end(), itemId);
  // Taken as an index before the insert below, which invalidates the iterator; the other two
  // vectors need the same place. Adding 5 to IDs 3, 8 gives index 1 in all three.
  const auto at = static_cast<size_t>(it - ItemIds.begin());
  if (it != ItemIds.end() && *it == itemId) {
    // Added and capped in 64 bits, since a sum cast to a byte first could wrap.
    Quantities[at] = static_cast<uint8_t>(std::min<int64_t>(kMaxQuantity, Quantities[at] + amount));
    return;
  }
  ItemIds.insert(it, static_cast<uint16_t>(itemId));
  Quantities.insert(Quantities.begin() + static_cast<std::ptrdiff_t>(at),
                    static_cast<uint8_t>(std::min<int64_t>(kMaxQuantity, amount)));
  UseCounters.insert(UseCounters.begin() + static_cast<std::ptrdiff_t>(at), 0);
}

// The index must be valid, as it is not checked here. All three vectors shrink together, or later
// entries would get another item's quantity.
void TLcfgPartyInfo::RemoveEntry(int entry) {
  const auto at = static_cast<std::ptrdiff_t>(entry);
  ItemIds.erase(ItemIds.begin() + at);
  Quantities.erase(Quantities.begin() + at);
  UseCounters.erase(UseCounters.begin() + at);
}

void TLcfgPartyInfo::RemoveItem(int32_t itemId, int64_t amount) {
  if (amount <= 0) return;
  const int entry = FindEntry(itemId);
  if (entry < 0) return;
  const auto at = static_cast<size_t>(entry);
  Quantities[at] = static_cast<uint8_t>(std::max<int64_t>(0, Quantities[at] - amount));
  // The counter belongs to the copy in use, so the next copy starts from no uses.
  UseCounters[at] = 0;
  if (Quantities[at] == 0) RemoveEntry(entry);
}

void TLcfgPartyInfo::UseItem(int32_t itemId) {
  const TLcfItemItem* item = DbItem(itemId);
  // Items with Uses 0 are not used up, and those that cast a skill are not counted here either.
  if (!item || item->Uses == 0 || item->UsesSkill) return;
  const int entry = FindEntry(itemId);
  if (entry < 0) return;
  uint8_t& uses = UseCounters[static_cast<size_t>(entry)];
  uses = static_cast<uint8_t>(uses + 1);
  // With Uses 3 the first two calls only count, and the third removes one copy and resets the
  // counter. The removal may erase the entry, so the reference must not be touched afterwards.
  if (item->Uses <= uses) RemoveItem(itemId, 1);
}

int32_t TLcfgPartyInfo::OwnedCount(int32_t itemId) const {
  const int entry = FindEntry(itemId);
  return entry < 0 ? 0 : Quantities[static_cast<size_t>(entry)];
}

int32_t TLcfgPartyInfo::EquippedCount(int32_t itemId) const {
  // Keeps a slot holding 0 from counting as a match. An item worn in several slots or by several
  // members counts once for each.
  if (itemId < 1) return 0;
  int32_t count = 0;
  for (int p = 0; p < MemberCount(); ++p) {
    const TLcfgPlayerItem* actor = MemberAt(p);
    if (!actor) continue;
    for (uint16_t worn : actor->Equipment)
      if (worn == itemId) ++count;
  }
  return count;
}

bool TLcfgPartyInfo::HasItem(int32_t itemId) const {
  return OwnedCount(itemId) > 0 || EquippedCount(itemId) > 0;
}

bool TLcfgPartyInfo::ItemUsableNow(int32_t itemId) const {
  const TLcfItemItem* item = DbItem(itemId);
  if (!item) return false;
  const TLcfgSystem* system = WorldLinks().System;
  // Without a system state the field is assumed, which makes the answer false, since only the menu
  // and battle pass the next test.
  const EScene scene = system ? system->SceneNumber : EScene::Field;
  if (scene != EScene::Menu && scene != EScene::Battle) return false;
  const TLcfSkillItem* skill = DataBase().Skill.Find(item->SkillID);
  const int type = item->ItemType;
  if (scene == EScene::Battle) {
    if (item->UsesSkill) return true;
    if (type == 6 && !item->MenuOnly) return true;
    if (type == 10 && item->UsableInBattle) return true;
    if (type == 9 && skill)
      return skill->IsNormalKind() || (skill->SkillType == 3 && skill->UsableInBattle);
    return false;
  }
  if (item->UsesSkill && skill && skill->Scope >= 2 && skill->Scope <= 4) return true;
  if (type == 6 || type == 7 || type == 8) return true;
  if (type == 10 && item->UsableOnField) return true;
  if (type != 9 || !skill) return false;
  // Teleport, escape and switch skills are settled here; an empty result lets the other kinds go
  // on to the member checks.
  if (const std::optional<bool> usable = FieldKindSkillUsable(*skill)) return *usable;
  if (skill->Scope <= 1) return false;
  const bool byClass = DataBase().System.EquipByClass != 0;
  bool someoneMayUse = false;
  for (int p = 0; p < MemberCount() && !someoneMayUse; ++p) {
    const TLcfgPlayerItem* actor = MemberAt(p);
    if (!actor) continue;
    const bool allowed =
        byClass ? item->AllowsClass(actor->ClassOf() + 1) : item->AllowsActor(actor->ID);
    someoneMayUse = allowed && actor->CanAct();
  }
  if (!someoneMayUse) return false;
  // Even with a member able to use it, the skill must touch some state, HP or SP to be worth
  // offering.
  for (int32_t s = 1; s <= skill->StateSetSize; ++s)
    if (skill->HasState(s)) return true;
  return skill->AffectsHp || skill->AffectsSp;
}

// --- Money --------------------------------------------------------------------

void TLcfgPartyInfo::AddGold(int64_t amount) {
  Gold = ClampToInt32(std::min<int64_t>(kMaxGold, static_cast<int64_t>(Gold) + amount));
}

void TLcfgPartyInfo::RemoveGold(int64_t amount) {
  // Taking 500 from 300 leaves 0, not a debt.
  Gold = ClampToInt32(std::max<int64_t>(0, static_cast<int64_t>(Gold) - amount));
}

// --- Timers -------------------------------------------------------------------

void TLcfgPartyInfo::SetTimerSeconds(int timer, int64_t seconds) {
  // Seconds from data may be anything: the product is limited before it
  // could overflow.
  const int64_t s = std::clamp<int64_t>(seconds, -1, kMaxTimerFrames);
  // The extra 59 frames let the first second last in full: 10 seconds become 659 frames, which
  // read as 10 until the 60th tick reaches 599. A request of -1 gives -1 and is raised to 0.
  Timer(timer).Frames = static_cast<int32_t>(std::clamp<int64_t>(s * 60 + 59, 0, kMaxTimerFrames));
}

// Leaves Frames alone, so a stopped timer goes on from the time it had unless it is set anew.
void TLcfgPartyInfo::StartTimer(int timer, bool shown, bool runsInBattle) {
  TTimer& t = Timer(timer);
  t.Running = 1;
  t.Shown = shown ? 1 : 0;
  t.RunsInBattle = runsInBattle ? 1 : 0;
}

void TLcfgPartyInfo::StopTimer(int timer) {
  TTimer& t = Timer(timer);
  t.Running = 0;
  t.Shown = 0;
  t.RunsInBattle = 0;
}

int32_t TLcfgPartyInfo::TimerSeconds(int timer) const {
  return Timers.at(static_cast<size_t>(timer)).Frames / 60;
}

void TLcfgPartyInfo::TickTimers() {
  for (int timer = 0; timer < 2; ++timer) {
    TTimer& t = Timer(timer);
    if (!t.Running || t.Frames <= 0) continue;
    --t.Frames;
    // True just after the shown second changes, as from 600 to 599, so event pages are chosen
    // again once per second and not every frame.
    if (t.Frames % 60 == 59) RefreshMapEvents();
    // Ends the timer when its seconds read 0, with up to 59 frames left: 1 second is 119 frames
    // and stops at 59 after 60 ticks. The refresh above comes first and still finds it running.
    if (TimerSeconds(timer) == 0) StopTimer(timer);
  }
}

bool TLcfgPartyInfo::AnyTimerRunsInBattle() const {
  return (Timers[0].Running && Timers[0].RunsInBattle) ||
         (Timers[1].Running && Timers[1].RunsInBattle);
}

// --- Counters and averages ----------------------------------------------------

bool TLcfgPartyInfo::TurnMatches(int32_t a, int32_t n) const {
  // A step of 0 asks for exactly turn n; otherwise turns n, n + a, n + 2a and so on match. With a
  // = 3 and n = 2 these are 2, 5, 8.
  if (a == 0) return TurnCounter == n;
  const int64_t mod = a;
  return TurnCounter >= n && TurnCounter % mod == n % mod;
}

int32_t TLcfgPartyInfo::AverageAgility() const {
  if (MemberCount() == 0) return 1;
  int64_t sum = 0;
  for (int p = 0; p < MemberCount(); ++p)
    if (const TLcfgPlayerItem* actor = MemberAt(p)) sum += actor->Agility();
  // A member without live data adds nothing to the sum but still counts in the divisor. The result
  // is rounded toward zero, and 0 is replaced by 1.
  const int64_t average = sum / MemberCount();
  return average == 0 ? 1 : static_cast<int32_t>(average);
}

int32_t TLcfgPartyInfo::AverageLevel() const {
  if (MemberCount() == 0) return 1;
  int64_t sum = 0;
  for (int p = 0; p < MemberCount(); ++p)
    if (const TLcfgPlayerItem* actor = MemberAt(p)) sum += actor->Level;
  const int64_t average = sum / MemberCount();
  return average == 0 ? 1 : static_cast<int32_t>(average);
}

int32_t TLcfgPartyInfo::Fatigue() const {
  int64_t hp = 0, maxHp = 0, sp = 0, maxSp = 0;
  for (int p = 0; p < MemberCount(); ++p) {
    const TLcfgPlayerItem* actor = MemberAt(p);
    if (!actor) continue;
    hp += actor->Hp;
    maxHp += actor->MaxHp();
    sp += actor->Sp;
    maxSp += actor->MaxSp();
  }
  if (maxHp == 0) return 0;
  // Only prevents a division by zero; the HP total has already been tested above.
  if (maxSp == 0) maxSp = 1;
  const double ratio = (static_cast<double>(hp) / static_cast<double>(maxHp)) * 2.0 +
                       static_cast<double>(sp) / static_cast<double>(maxSp);
  // HP weighs two thirds and SP one third. With HP 75 of 100 and SP 10 of 40 the ratio is 1.5 +
  // 0.25, a is 58 and the fatigue 42.
  const auto a = static_cast<int64_t>(ratio * 100.0 / 3.0);
  const int64_t fatigue = 100 - a;
  // Totals above their maximum can lead here: HP 120 of 100 with full SP makes a 113 and the
  // fatigue -13, which throws instead of returning.
  if (fatigue < 0 || fatigue > 100)
    throw EQuorinError("Fallo al insertar (world/PartyInfo.cpp, Fatigue)");
  return static_cast<int32_t>(fatigue);
}

}  // namespace quorin
