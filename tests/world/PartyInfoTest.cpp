/*
 * Checks the party record reached through Party(): who is in it, what it holds, its gold, timers
 * and averages, which items can be used, and how it is saved. The fixture fills the shared
 * database with actors and items and then resets the save data, so a test starts from a fresh
 * party built from known rows. Most tests then call the record's methods and read its public
 * fields back. The save tests instead encode a record, or write its bytes by hand, and decode them
 * into a second object.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battlers/Actor.h"
#include "tests/support/StateFixture.h"
#include "world/Character.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"

namespace quorin::testing {
namespace {

// Counts the page refreshes of the game's map in place of its events.
class TCountedRefreshes final : public IMapEvents {
 public:
  // The map is handed a pointer to this object, so the destructor gives it the game's own events
  // back before the object goes away. A test keeps the counter as a local for as long as it ticks
  // timers.
  TCountedRefreshes() { SaveData().Map.SetEvents(this); }
  ~TCountedRefreshes() override { SaveData().Map.SetEvents(&SaveData().Events); }
  TCatalog& List() override { return list_; }
  void Rebuild(TLcfMap&) override {}
  void RefreshAll() override { ++Count; }
  int Count = 0;

 private:
  TCatalogOf<TLcfgPlainCharacter> list_{"Event"};
};

class PartyInfoTest : public TStateTest {
 protected:
  // The database rows must be in place before ResetAll, which builds the run-time state from them.
  void SetUp() override {
    TStateTest::SetUp();
    // The first two numbers are the HP and SP limits, 100 and 50, which the fatigue test relies
    // on.
    for (int id = 2; id <= 5; ++id) DbActor(id, {100, 50, 20, 20, 20, 20});
    // Items 1 to 9 exist after this, so 10 is the first ID the database lacks.
    for (int id = 1; id <= 9; ++id) Item(id).ItemType = 0;
    SaveData().ResetAll();
  }
  // Flattens the inventory into pairs of item ID and quantity in stored order: {3, 2, 5, 3} is two
  // of item 3, then three of item 5. One comparison thus checks order, IDs and quantities
  // together.
  static std::vector<int32_t> Inventory() {
    std::vector<int32_t> out;
    for (int i = 0; i < Party().InventoryCount(); ++i) {
      out.push_back(Party().ItemIdAt(i));
      out.push_back(Party().QuantityAt(i));
    }
    return out;
  }
};

TEST_F(PartyInfoTest, StartPartyLeavesOutUnknownActors) {
  // This changes only the database; the reset below turns it into members. Actor 9 has no row, the
  // second 2 is a duplicate and 0 is no actor, so 2 and 1 remain, in the order of the list.
  DataBase().System.SetStartParty({2, 9, 1, 2, 0});
  SaveData().ResetAll();
  EXPECT_EQ(Party().MemberCount(), 2);
  EXPECT_EQ(Party().MemberIdAt(0), 2);
  EXPECT_EQ(Party().MemberIdAt(1), 1);
  // A member is the shared actor object itself, not a copy. Positions outside the party give null.
  EXPECT_EQ(Party().MemberAt(0), &ActorAt(2));
  EXPECT_EQ(Party().MemberAt(2), nullptr);
  EXPECT_EQ(Party().MemberAt(-1), nullptr);
}

TEST_F(PartyInfoTest, MembershipLimits) {
  TLcfgPartyInfo& p = Party();
  // The party starts with actor 1, so 2, 3 and 4 fill it. Actor 5 then finds no room, and 3 is
  // already a member.
  for (int id : {2, 3, 4, 5, 3}) p.AddMember(id);
  EXPECT_EQ(p.Members, (std::vector<uint16_t>{1, 2, 3, 4}));  // at most four
  p.AddMember(70000);                                         // not an actor
  p.RemoveMember(1);
  EXPECT_EQ(p.Members, (std::vector<uint16_t>{2, 3, 4}));  // the second is the leader
  // Actor 1 has already left, so this second removal changes nothing and the party still has a
  // free place for actor 5.
  p.RemoveMember(1);
  p.AddMember(5);
  p.AddMember(70000 - 65536 + 0);  // 4464: no such actor either
  EXPECT_EQ(p.Members, (std::vector<uint16_t>{2, 3, 4, 5}));
  EXPECT_TRUE(p.IsMember(5));
  EXPECT_FALSE(p.IsMember(1));
}

TEST_F(PartyInfoTest, InventoryStaysSortedAndCapped) {
  TLcfgPartyInfo& p = Party();
  p.AddItem(7, 1);
  p.AddItem(3, 2);
  p.AddItem(5, 3);
  EXPECT_EQ(Inventory(), (std::vector<int32_t>{3, 2, 5, 3, 7, 1}));
  // 3 + 50 = 53 still fits; 53 + 60 = 113 is cut to 99.
  p.AddItem(5, 50);
  p.AddItem(5, 60);
  EXPECT_EQ(p.OwnedCount(5), 99);
  // Item 4 is not held yet, so this also makes a new entry, which must land between items 3 and 5.
  p.AddItem(4, std::numeric_limits<int64_t>::max());  // no overflow
  EXPECT_EQ(p.OwnedCount(4), 99);
  // Ignored: no amount, a negative amount, item 0, an ID the database lacks
  // (65536 + 3 would alias item 3 in 16 bits).
  p.AddItem(3, 0);
  p.AddItem(3, -3);
  p.AddItem(0, 5);
  p.AddItem(65536 + 3, 5);
  p.AddItem(10, 1);
  EXPECT_EQ(Inventory(), (std::vector<int32_t>{3, 2, 4, 99, 5, 99, 7, 1}));
  // Taking more than the 99 held removes the entry itself, not just its quantity.
  p.RemoveItem(4, 100);
  p.RemoveItem(3, 1);
  p.RemoveItem(8, 1);  // not held
  // A negative removal is ignored and does not turn into an addition, so item 7 stays at 1.
  p.RemoveItem(7, -1);
  EXPECT_EQ(Inventory(), (std::vector<int32_t>{3, 1, 5, 99, 7, 1}));
  p.RemoveItem(3, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Inventory(), (std::vector<int32_t>{5, 99, 7, 1}));
  // Items 5 and 7 remain at positions 0 and 1. A position past the end, or a negative one, reads
  // as 0.
  EXPECT_EQ(p.ItemIdAt(2), 0);
  EXPECT_EQ(p.QuantityAt(-1), 0);
}

TEST_F(PartyInfoTest, MultiUseItemsLoseOnePiecePerUses) {
  // One piece of item 2 lasts three uses. Two uses leave both pieces, and the third takes one and
  // sets the counter back to 0.
  Item(2).Uses = 3;
  Item(3).Uses = 0;  // never used up
  // With this flag set, the use below takes no piece of item 4.
  Item(4).UsesSkill = 1;
  TLcfgPartyInfo& p = Party();
  p.AddItem(2, 2);
  p.AddItem(3, 1);
  p.AddItem(4, 1);
  p.UseItem(2);
  p.UseItem(2);
  EXPECT_EQ(p.OwnedCount(2), 2);
  p.UseItem(2);
  EXPECT_EQ(p.OwnedCount(2), 1);
  EXPECT_EQ(p.UseCounters[0], 0);  // the next piece starts afresh
  p.UseItem(2);
  // The extra piece makes the quantity 2, so the removal that follows is partial and the entry
  // survives with its counter still readable.
  p.AddItem(2, 1);
  p.RemoveItem(2, 1);  // a partial removal also resets the counter
  EXPECT_EQ(p.UseCounters[0], 0);
  p.UseItem(3);
  p.UseItem(4);
  p.UseItem(9);  // not held
  EXPECT_EQ(p.OwnedCount(3), 1);
  EXPECT_EQ(p.OwnedCount(4), 1);
}

TEST_F(PartyInfoTest, GoldLimits) {
  TLcfgPartyInfo& p = Party();
  p.AddGold(999990);
  // 999990 + 50 = 1000040, which is cut to the limit of 999999.
  p.AddGold(50);
  EXPECT_EQ(p.Gold, 999999);
  // Half of the 64-bit maximum is far above the limit, yet the sum with the gold held still fits
  // in 64 bits.
  p.AddGold(std::numeric_limits<int64_t>::max() / 2);
  EXPECT_EQ(p.Gold, 999999);
  p.RemoveGold(1000000);
  EXPECT_EQ(p.Gold, 0);
  // Removing a negative amount adds it: 0 + 2147483648 is one more than 32 bits hold, so the
  // result is 2147483647. RemoveGold does not apply the 999999 limit of AddGold.
  p.RemoveGold(std::numeric_limits<int32_t>::min());  // no overflow
  EXPECT_EQ(p.Gold, std::numeric_limits<int32_t>::max());
}

TEST_F(PartyInfoTest, EquippedItemsCountAsHeld) {
  Item(6).ItemType = 1;
  // OwnedCount looks at the inventory alone and EquippedCount at what members wear. HasItem
  // accepts either, so a worn item counts although the inventory is empty.
  ActorAt(1).SetEquipment(0, 6);
  EXPECT_EQ(Party().OwnedCount(6), 0);
  EXPECT_EQ(Party().EquippedCount(6), 1);
  EXPECT_TRUE(Party().HasItem(6));
  EXPECT_FALSE(Party().HasItem(5));
}

TEST_F(PartyInfoTest, TimerOfZeroSecondsStopsAtItsFirstTick) {
  TLcfgPartyInfo& p = Party();
  TCountedRefreshes refreshes;
  // A timer is set to seconds * 60 + 59 frames, so zero seconds still gives 59.
  p.SetTimerSeconds(0, 0);
  EXPECT_EQ(p.Timers[0].Frames, 59);
  EXPECT_EQ(p.TimerSeconds(0), 0);
  p.StartTimer(0, true, false);
  // The tick takes 59 to 58. Less than a full second is left, so the timer stops and hides; 58 is
  // not one of the counts 59, 119, 179 that cause a refresh.
  p.TickTimers();
  EXPECT_EQ(p.Timers[0].Frames, 58);
  EXPECT_FALSE(p.Timers[0].Running);
  EXPECT_FALSE(p.Timers[0].Shown);
  EXPECT_EQ(refreshes.Count, 0);
}

TEST_F(PartyInfoTest, TimerOfNSecondsRefreshesOnEverySecond) {
  TLcfgPartyInfo& p = Party();
  TCountedRefreshes refreshes;
  p.SetTimerSeconds(1, 3);
  // 3 * 60 + 59 = 239, and the seconds shown are the frames divided by 60, rounded down.
  EXPECT_EQ(p.Timers[1].Frames, 239);
  p.StartTimer(1, true, true);
  EXPECT_TRUE(p.AnyTimerRunsInBattle());
  int frames = 0;
  // The first 59 ticks go from 238 down to 180 frames, which still reads as 3 seconds. The timer
  // stops at 59 frames, after 239 - 59 = 180 ticks.
  while (p.Timers[1].Running) {
    p.TickTimers();
    ++frames;
    if (frames < 60) {
      EXPECT_EQ(p.TimerSeconds(1), 3) << frames;
    }
  }
  EXPECT_EQ(frames, 180);
  EXPECT_EQ(p.Timers[1].Frames, 59);
  EXPECT_EQ(refreshes.Count, 3);  // at 179, 119 and 59 frames left (then it stops)
  // The first timer never ran.
  EXPECT_EQ(p.Timers[0].Frames, 0);
  // Limits of the seconds: negative, huge.
  p.SetTimerSeconds(0, -10);
  // A negative time gives 0 frames, unlike zero seconds, which gives 59.
  EXPECT_EQ(p.Timers[0].Frames, 0);
  // The seconds are limited to 5999: 5999 * 60 + 59 = 359999.
  p.SetTimerSeconds(0, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(p.Timers[0].Frames, 359999);
  p.StopTimer(0);
  EXPECT_EQ(p.Timers[0].Frames, 359999);
}

TEST_F(PartyInfoTest, TurnMatches) {
  // Turn n matches, and so does every a-th turn after it: n = 5 with a = 3 gives 5, 8 and 11. Turn
  // 2 is a whole step away too, but lies before n. A step of 0 matches turn n alone, without
  // dividing by zero. A step of -3 from turn 1 matches 7, since 6 is a multiple of 3.
  const struct {
    int32_t turns, a, n;
    bool expect;
  } cases[] = {
      {5, 3, 5, true},  {8, 3, 5, true}, {11, 3, 5, true}, {2, 3, 5, false},
      {6, 3, 5, false}, {4, 0, 4, true}, {5, 0, 4, false}, {7, -3, 1, true},
  };
  for (const auto& c : cases) {
    Party().TurnCounter = c.turns;
    EXPECT_EQ(Party().TurnMatches(c.a, c.n), c.expect) << c.turns << " " << c.a << " " << c.n;
  }
}

TEST_F(PartyInfoTest, FatigueAndAverages) {
  TLcfgPartyInfo& p = Party();
  p.AddMember(2);
  TLcfgPlayerItem& a = ActorAt(1);
  TLcfgPlayerItem& b = ActorAt(2);
  // Fatigue is 100 - a, where HP weighs twice as much as SP: a = trunc((2 * H/MH + P/MP) * 100 /
  // 3), with the sums taken over the party. Full values give a = 100.
  EXPECT_EQ(p.Fatigue(), 0);  // everyone full
  a.Hp = 0;
  b.Hp = 0;
  a.Sp = b.Sp = 0;
  EXPECT_EQ(p.Fatigue(), 100);
  // H/MH = 100/200, P/MP = 50/100: a = trunc((1 + 0.5) * 100 / 3) = 50.
  a.Hp = 100;
  a.Sp = 50;
  EXPECT_EQ(p.Fatigue(), 50);
  // H/MH = 150/200, P/MP = 0: a = trunc(1.5 * 100 / 3) = 50.
  b.Hp = 50;
  a.Sp = 0;
  EXPECT_EQ(p.Fatigue(), 50);
  // Levels 1 and 5 average 3; agility 20 and 20.
  b.Level = 5;
  EXPECT_EQ(p.AverageLevel(), 3);
  EXPECT_EQ(p.AverageAgility(), 20);
  p.RemoveMember(1);
  p.RemoveMember(2);
  // An empty party has nothing to divide by: both averages fall back to 1 and fatigue to 0.
  EXPECT_EQ(p.AverageLevel(), 1);
  EXPECT_EQ(p.AverageAgility(), 1);
  EXPECT_EQ(p.Fatigue(), 0);
}

// Adds skills of different kinds to the party fixture, so that items casting them can be checked
// against the current scene.
class ItemUsableNowTest : public PartyInfoTest {
 protected:
  void SetUp() override {
    PartyInfoTest::SetUp();
    // Skill 1 heals one ally; 2 teleports; 3 escapes; 4 is a field switch;
    // 5 hits one enemy.
    Skill(1).Scope = 3;
    Skill(1).AffectsHp = 1;
    Skill(2).SkillType = 1;
    Skill(3).SkillType = 2;
    Skill(4).SkillType = 3;
    Skill(4).UsableOnField = 1;
    Skill(4).UsableInBattle = 0;
    Skill(5).Scope = 0;
  }
  // Turns an item into one that casts the given skill. The returned reference is the database row
  // itself, so changes through it last for the test.
  static TLcfItemItem& Special(int32_t id, int32_t skill) {
    TLcfItemItem& item = Item(id);
    item.ItemType = 9;
    item.SkillID = skill;
    return item;
  }
};

TEST_F(ItemUsableNowTest, MenuAndBattleRules) {
  Item(1).ItemType = 6;  // medicine
  Item(2).ItemType = 6;
  Item(2).MenuOnly = 1;
  Item(3).ItemType = 10;  // switch item usable on the field only
  Item(3).UsableOnField = 1;
  Item(3).UsableInBattle = 0;
  Special(4, 1);         // healing
  Special(5, 2);         // teleport
  Special(6, 4);         // field switch
  Special(7, 5);         // enemy skill
  Item(8).ItemType = 1;  // a weapon that casts the healing skill
  Item(8).UsesSkill = 1;
  Item(8).SkillID = 1;
  Item(9).ItemType = 0;
  // Without a target in the list the teleport item would be refused in the menu as well.
  SaveData().Teleport.AddTeleportTarget(3, 1, 1, false, 0);
  const struct {
    int32_t item;
    bool menu, battle;
  } cases[] = {
      {1, true, true},  {2, true, false}, {3, true, false}, {4, true, true},   {5, true, false},
      {6, true, false}, {7, false, true}, {8, true, true},  {9, false, false}, {0, false, false},
  };
  // None of these items is added to the inventory, so ItemUsableNow judges the item and the scene,
  // not whether the party holds it. On the field the answer is no for every row.
  for (const auto& c : cases) {
    System().SceneNumber = EScene::Menu;
    EXPECT_EQ(Party().ItemUsableNow(c.item), c.menu) << "menu " << c.item;
    System().SceneNumber = EScene::Battle;
    EXPECT_EQ(Party().ItemUsableNow(c.item), c.battle) << "battle " << c.item;
    System().SceneNumber = EScene::Field;
    EXPECT_FALSE(Party().ItemUsableNow(c.item));
  }
}

TEST_F(ItemUsableNowTest, MenuSpecialItemConditions) {
  System().SceneNumber = EScene::Menu;
  Special(1, 2);  // teleport
  Special(2, 3);  // escape
  Special(3, 1);  // healing
  // The teleport list, the escape target and the hero are the game's own.
  TLcfgTeleport& teleport = SaveData().Teleport;
  TLcfgParty& hero = SaveData().Hero;
  teleport.AddTeleportTarget(3, 1, 1, false, 0);
  teleport.SetEscapeTarget(4, 2, 2, false, 0);
  EXPECT_TRUE(Party().ItemUsableNow(1));
  EXPECT_TRUE(Party().ItemUsableNow(2));
  // The escape target is kept apart from the teleport list and does not make the teleport item
  // usable. Map 0, set below, means there is no escape target.
  teleport.RemoveTeleportTarget(3);  // only the escape target
  teleport.SetEscapeTarget(0, 0, 0, false, 0);
  EXPECT_FALSE(Party().ItemUsableNow(1));
  EXPECT_FALSE(Party().ItemUsableNow(2));
  // Both kinds of target are back, so the refusals that follow can come only from the flying hero.
  teleport.AddTeleportTarget(3, 1, 1, false, 0);
  teleport.AddTeleportTarget(5, 1, 1, false, 0);
  teleport.SetEscapeTarget(1, 2, 2, false, 0);
  hero.Flying = 1;
  EXPECT_FALSE(Party().ItemUsableNow(1));
  EXPECT_FALSE(Party().ItemUsableNow(2));
  hero.Flying = 0;
  System().TeleportAllowed = 0;
  EXPECT_FALSE(Party().ItemUsableNow(1));
  // The healing item needs a member who may use it and can act.
  EXPECT_TRUE(Party().ItemUsableNow(3));
  Item(3).ActorSetSize = 1;
  // The set starts at actor 1, so entry 0 belongs to that actor.
  Item(3).ActorSet = {0};  // actor 1 may not use it
  EXPECT_FALSE(Party().ItemUsableNow(3));
  Item(3).ActorSet = {1};
  State(2).Restriction = 1;
  ActorAt(1).AddState(2);
  EXPECT_FALSE(Party().ItemUsableNow(3));
  // Actor 2 lies past the end of the one-entry set, which does not bar the actor, and has no
  // restricting state. One able member is enough.
  Party().AddMember(2);
  EXPECT_TRUE(Party().ItemUsableNow(3));
  // By class when the database says so: the class set is indexed by class.
  DataBase().System.EquipByClass = 1;
  Item(3).ClassSetSize = 1;
  Item(3).ClassSet = {0};  // "no class"
  EXPECT_FALSE(Party().ItemUsableNow(3));
  Item(3).ClassSet = {1};
  EXPECT_TRUE(Party().ItemUsableNow(3));
}

TEST_F(PartyInfoTest, SaveRecordRoundTrip) {
  TLcfgPartyInfo& p = Party();
  p.AddMember(3);
  p.AddMember(2);
  p.AddItem(9, 4);
  p.AddItem(2, 99);
  // With five uses to a piece, the single use below raises the counter to 1 and leaves the
  // quantity at 4. Item 9 sorts after item 2, hence the counters {0, 1}.
  Item(9).Uses = 5;
  p.UseItem(9);
  p.Gold = 4321;
  p.SetTimerSeconds(0, 100);
  p.StartTimer(0, true, false);
  p.SetTimerSeconds(1, 7);
  p.StartTimer(1, false, true);
  p.Battles = 4;
  p.Victories = 3;
  p.Defeats = 1;
  p.Escapes = 2;
  p.TurnCounter = 11;
  p.Steps = 777;
  const TBytes first = p.Encode();
  TLcfgPartyInfo read;
  read.Decode(first);
  EXPECT_EQ(read.Members, (std::vector<uint16_t>{1, 3, 2}));
  EXPECT_EQ(read.ItemIds, (std::vector<uint16_t>{2, 9}));
  EXPECT_EQ(read.UseCounters, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(read.Timers[1].Frames, 7 * 60 + 59);
  // Comparing the bytes also covers the fields not checked one by one, such as gold, battle counts
  // and steps.
  EXPECT_EQ(read.Encode(), first);
}

TEST_F(PartyInfoTest, SavedCountsAreLimitedByTheirBuffers) {
  TWriter w;
  // Writes one chunk by hand: ID, length, then the bytes as they are. This allows counts that
  // disagree with their lists, which Encode would not be asked to produce here.
  const auto chunk = [&](uint32_t id, std::initializer_list<uint8_t> data) {
    w.WriteVarInt(id);
    w.WriteVarInt(static_cast<uint32_t>(data.size()));
    for (uint8_t b : data) w.WriteByte(b);
  };
  chunk(1, {9});                                   // nine members claimed
  // IDs take two bytes, low byte first. Of the six listed, four fit in a party.
  chunk(2, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});  // six listed
  chunk(11, {3});
  chunk(12, {1, 0, 2, 0, 3, 0});
  // Three items are claimed and listed but only two have a quantity, so two are kept. Their
  // quantities are brought into range: 0 becomes 1 and 200 becomes 99.
  chunk(13, {0, 200});  // two quantities, out of range
  chunk(14, {0, 0, 0});
  // A chunk ID of 0 ends the record.
  w.WriteByte(0);
  TLcfgPartyInfo read;
  read.Decode(w.Data());
  EXPECT_EQ(read.Members, (std::vector<uint16_t>{1, 2, 3, 4}));
  EXPECT_EQ(read.ItemIds, (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(read.Quantities, (std::vector<uint8_t>{1, 99}));
}

TEST_F(PartyInfoTest, SavedInventoryOutOfOrderIsSorted) {
  TWriter w;
  const auto chunk = [&](uint32_t id, std::initializer_list<uint8_t> data) {
    w.WriteVarInt(id);
    w.WriteVarInt(static_cast<uint32_t>(data.size()));
    for (uint8_t b : data) w.WriteByte(b);
  };
  chunk(11, {4});
  // Items 7, 3, 7, 5 with quantities 1, 2, 3, 4. Sorting must move quantities and counters along
  // with their IDs. The first entry of item 7 wins: its quantity stays 1, and the 3 of the second
  // is dropped, not added.
  chunk(12, {7, 0, 3, 0, 7, 0, 5, 0});
  chunk(13, {1, 2, 3, 4});
  chunk(14, {0, 1, 0, 0});
  w.WriteByte(0);
  TLcfgPartyInfo read;
  read.Decode(w.Data());
  EXPECT_EQ(read.ItemIds, (std::vector<uint16_t>{3, 5, 7}));
  EXPECT_EQ(read.Quantities, (std::vector<uint8_t>{2, 4, 1}));
  EXPECT_EQ(read.UseCounters, (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_EQ(read.OwnedCount(5), 4);
}

}  // namespace
}  // namespace quorin::testing
