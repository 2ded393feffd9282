#include <gtest/gtest.h>

#include "platform/KeyState.h"
#include "tests/support/EventFixture.h"
#include "world/Scripters.h"

namespace quorin::testing {
namespace {

constexpr uint32_t kReturn = 0x0D;

// Records what the events ask of their interpreter.
struct TScriptCounts {
  int Loads = 0, Runs = 0;
  int32_t Owner = -1;
};

// The counts live outside the interpreter, so all those made by one factory add to the same
// totals. HasScript turns true with the first Load, which lets a test see whether a script is
// loaded again needlessly.
class TCountingScripter : public IEventScripter {
 public:
  explicit TCountingScripter(TScriptCounts& counts) : counts_(counts) {}
  bool HasScript() const override { return loaded_; }
  void Load(const TLcfEventScriptList&, int32_t owner) override {
    loaded_ = true;
    ++counts_.Loads;
    counts_.Owner = owner;
  }
  void RunFrame() override { ++counts_.Runs; }
  void Reset() override { loaded_ = false; }
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  TScriptCounts& counts_;
  bool loaded_ = false;
};

class EventTest : public TEventTest {
 protected:
  void TearDown() override {
    // The factory may hold a pointer to this test, so it is removed before the fixture goes away.
    SetScripterFactory({});
    TEventTest::TearDown();
  }
  void CountScripts() {
    SetScripterFactory([this] { return std::make_unique<TCountingScripter>(Counts); });
  }
  TScriptCounts Counts;
};

TEST_F(EventTest, TheLastPageWhoseConditionsHoldIsActive) {
  auto event = OpenMap(1).Event(1, 3, 3);
  event.Page(1).CharsetName = "One";
  TLcfEventPageItem& two = event.Page(2);
  two.CharsetName = "Two";
  two.Condition.ConditionFlags = TLcfEventCondition::kSwitchA;
  two.Condition.SwitchA = 1;
  TLcfEventPageItem& three = event.Page(3);
  three.CharsetName = "Three";
  three.Condition.ConditionFlags = TLcfEventCondition::kSwitchB | TLcfEventCondition::kVariable;
  three.Condition.SwitchB = 2;
  three.Condition.VariableID = 12;
  three.Condition.VariableCompare = 1;  // greater or equal
  three.Condition.VariableValue = 5;
  Start(1, 10, 10);

  EXPECT_EQ(Event(1).ActivePageId(), 1);
  // Setting a switch here does not change the page by itself; the refresh after it does.
  System().SetSwitch(1, true);
  Events.RefreshAll();
  EXPECT_EQ(Event(1).ActivePageId(), 2);
  EXPECT_EQ(Event(1).GraphicName, "Two");
  System().SetSwitch(2, true);
  // Page 3 needs both its switch and its variable. With 4 against the required 5 it fails, so page
  // 2 stays active.
  System().SetVariable(12, 4);
  Events.RefreshAll();
  EXPECT_EQ(Event(1).ActivePageId(), 2);
  System().SetVariable(12, 5);
  Events.RefreshAll();  // both pages 2 and 3 hold: the higher number wins
  EXPECT_EQ(Event(1).ActivePageId(), 3);
  EXPECT_EQ(Event(1).GraphicName, "Three");
}

TEST_F(EventTest, AnEventWithoutAPageIsInvisibleAndWalkable) {
  auto event = OpenMap(1).Event(1, 5, 4);
  event.Page(1).Condition.ConditionFlags = TLcfEventCondition::kSwitchA;
  event.Page(1).Condition.SwitchA = 9;
  // On layer 1 the event would block the hero if its page were active, so the step at the end
  // shows that the settings of an inactive page do not apply.
  event.Page(1).Layer = 1;
  Start(1, 5, 5);
  EXPECT_FALSE(Event(1).HasActivePage());
  EXPECT_EQ(Event(1).Trigger(), TLcfgCharacter::kNoTrigger);
  EXPECT_TRUE(Event(1).WalkThrough);
  EXPECT_TRUE(Hero.Step(dir::kUp));  // the hero walks onto its square
}

TEST_F(EventTest, ConditionsOnVariablesItemsActorsAndTimers) {
  OpenMap(1);
  Game.Item(3);
  Game.Actor(2).Name = "Bea";
  Start(1, 1, 1);
  System().SetVariable(10, 3);
  struct TCase {
    int32_t op, value;
    bool met;
  };
  // Variable 10 holds 3; the variable stands on the left.
  const TCase cases[] = {{0, 3, true},  {0, 2, false}, {1, 3, true},  {1, 4, false}, {2, 3, true},
                         {2, 2, false}, {3, 2, true},  {3, 3, false}, {4, 4, true},  {4, 3, false},
                         {5, 2, true},  {5, 3, false}, {6, 99, true}, {-1, 0, true}};
  // Operators 0 to 5 are equal, greater or equal, less or equal, greater, less and not equal. Any
  // other number tested, 6 and -1, lets the condition hold.
  for (const TCase& c : cases) {
    TLcfEventCondition cond;
    cond.ConditionFlags = TLcfEventCondition::kVariable;
    cond.VariableID = 10;
    cond.VariableCompare = c.op;
    cond.VariableValue = c.value;
    EXPECT_EQ(PageConditionsMet(cond), c.met) << "operator " << c.op << " value " << c.value;
  }
  TLcfEventCondition cond;
  cond.ConditionFlags = TLcfEventCondition::kItem;
  cond.ItemID = 3;
  EXPECT_FALSE(PageConditionsMet(cond));
  SaveData().PartyInfo.AddItem(3, 1);
  EXPECT_TRUE(PageConditionsMet(cond));

  // Assigning the flags replaces the earlier kind of condition, so the item set above no longer
  // matters.
  cond.ConditionFlags = TLcfEventCondition::kActor;
  cond.ConditionActorID = 1;
  EXPECT_TRUE(PageConditionsMet(cond));
  // Actor 2 exists in the database but is not in the party, and the condition asks for the party.
  cond.ConditionActorID = 2;
  EXPECT_FALSE(PageConditionsMet(cond));

  cond.ConditionFlags = TLcfEventCondition::kTimer2;
  cond.Timer2Seconds = 10;
  // Index 1 is the second timer. The condition holds once the time left is at or below the limit:
  // 11 fails against 10, and 10 passes.
  SaveData().PartyInfo.SetTimerSeconds(1, 11);
  EXPECT_FALSE(PageConditionsMet(cond));
  SaveData().PartyInfo.SetTimerSeconds(1, 10);
  EXPECT_TRUE(PageConditionsMet(cond));
}

TEST_F(EventTest, StartTurnsTowardTheHeroAndTheEndOfTheScriptReleasesIt) {
  auto map = OpenMap(1);
  TLcfEventPageItem& page = WithCommands(map.Event(1, 5, 4).Page(1));
  page.Layer = 1;
  page.Direction = dir::kLeft;
  auto empty = map.Event(2, 7, 4);
  empty.Page(1).Layer = 1;
  Start(1, 5, 5);

  // An event without commands refuses to start and must not stay paused, since no script would end
  // to release it.
  EXPECT_FALSE(Event(2).Start(true));  // nothing but the terminating line
  EXPECT_FALSE(Event(2).Paused);

  Hero.Direction = Hero.Facing = dir::kUp;
  // The key is set before the frame because Frame polls the input ahead of the updates.
  Keys.SetKey(kReturn, true);
  Frame();
  TLcfgEventItem& e = Event(1);
  EXPECT_TRUE(e.StartRequested);
  EXPECT_TRUE(e.StartedByKey);
  EXPECT_TRUE(e.Paused);
  EXPECT_EQ(e.Facing, dir::kDown);     // looks at the hero
  EXPECT_EQ(e.Direction, dir::kLeft);  // but keeps its direction
  EXPECT_FALSE(e.Start(true));         // already requested

  // The request and the pause are separate: the first call takes back the request, the second ends
  // the pause and turns the event to its own direction again.
  e.ClearStartRequest();
  e.ScriptEnded();
  EXPECT_FALSE(e.Paused);
  EXPECT_EQ(e.Facing, dir::kLeft);
}

TEST_F(EventTest, TheHeroStartsEventsAcrossACounterAndByBumpingIntoThem) {
  auto map = OpenMap(1);
  // Upper chips count from 10000, so chip 10001 uses entry 1 of the upper passability table.
  map.Upper(5, 6, 10001);
  Game.ChipSet(1).UpperPassability[1] = 64;  // a counter: passable nowhere
  TLcfEventPageItem& clerk = WithCommands(map.Event(1, 5, 5).Page(1));
  clerk.Layer = 1;
  TLcfEventPageItem& door = WithCommands(map.Event(2, 8, 7).Page(1));
  door.Layer = 1;
  door.EventTrigger = TLcfgCharacter::kHeroTouch;
  Start(1, 5, 7);

  Hero.Direction = Hero.Facing = dir::kUp;
  Keys.SetKey(kReturn, true);
  Frame();
  // Released so that the second half of the test cannot start anything by key.
  Keys.SetKey(kReturn, false);
  EXPECT_TRUE(Event(1).StartRequested);  // two squares away, behind the counter
  Event(1).ClearStartRequest();
  Event(1).ScriptEnded();

  // Places the hero directly at (7, 7), next to the door at (8, 7). The step into the door is
  // refused, and that refusal is what starts the event.
  Hero.X = 7;
  Keys.SetKey(0x27, true);  // walks right into the door
  Frame();
  EXPECT_TRUE(Event(2).StartRequested);
  EXPECT_FALSE(Event(2).StartedByKey);
  EXPECT_EQ(Hero.X, 7);
}

TEST_F(EventTest, EventTouchStartsWhenTheEventBumpsIntoTheHero) {
  TLcfEventPageItem& page = WithCommands(OpenMap(1).Event(1, 5, 4).Page(1));
  page.Layer = 1;
  page.EventTrigger = TLcfgCharacter::kEventTouch;
  page.MoveType = 2;  // up and down
  // With a stop limit of 0 the event tries to step in the first frame, and the hero stands right
  // below it.
  page.MoveFrequency = 8;
  page.Direction = dir::kDown;
  Start(1, 5, 5);
  Frame();
  EXPECT_TRUE(Event(1).StartRequested);
  EXPECT_FALSE(Event(1).StartedByKey);
}

TEST_F(EventTest, AnUpAndDownMoverTurnsAroundAfterStandingTwentyFramesMore) {
  auto map = OpenMap(1);
  map.Lower(5, 6, kBlock);
  TLcfEventPageItem& page = map.Event(1, 5, 5).Page(1);
  page.Layer = 1;
  page.MoveType = 2;
  page.MoveFrequency = 8;  // stop limit 0
  page.Direction = dir::kDown;
  Start(1, 15, 12);
  // The limit is 0 + 20: the count is 0 in the first frame and 19 in the twentieth, so the turn
  // falls in the next one.
  Frames(20);  // blocked below, standing 0..19 frames
  EXPECT_EQ(Event(1).Y, 5);
  EXPECT_EQ(Event(1).Direction, dir::kDown);
  Frame();  // standing 20 frames: turns and walks up
  EXPECT_EQ(Event(1).Y, 4);
  EXPECT_EQ(Event(1).Direction, dir::kUp);
}

TEST_F(EventTest, AParallelEventRunsItsScriptOncePerFrameWhenAnotherUpdatedItFirst) {
  CountScripts();
  auto map = OpenMap(1);
  TLcfEventPageItem& walker = map.Event(1, 5, 6).Page(1);
  walker.Layer = 1;
  walker.MoveType = 2;
  walker.MoveFrequency = 8;
  walker.Direction = dir::kUp;
  TLcfEventPageItem& parallel = WithCommands(map.Event(2, 5, 5).Page(1));
  parallel.Layer = 1;
  parallel.EventTrigger = TLcfgCharacter::kParallel;
  Start(1, 15, 12);
  // Taken as a difference, so runs during Start do not matter.
  const int runsBefore = Counts.Runs;
  Frame();  // the walker's step asks about square (5, 5) and updates event 2 first
  // The frame loop reaches event 2 again after the walker has already updated it. The mark for
  // this frame keeps the script from running a second time.
  EXPECT_EQ(Counts.Runs - runsBefore, 1);
  EXPECT_EQ(Counts.Loads, 1);
  EXPECT_EQ(Counts.Owner, 2);
}

TEST_F(EventTest, SavedEventsComeBackOnlyForTheSameMapFile) {
  auto map = OpenMap(1);
  TLcfEventPageItem& page = map.Event(1, 4, 4).Page(1);
  page.Condition.ConditionFlags = TLcfEventCondition::kSwitchA;
  page.Condition.SwitchA = 1;
  page.CharsetName = "Guard";
  Start(1, 15, 12);
  System().SetSwitch(1, true);
  Events.RefreshAll();
  TLcfgEventItem& e = Event(1);
  e.X = 9;
  e.OwnRouteIndex = 3;
  e.StartRequested = 1;
  e.Transparency = 5;  // differs from the page: a kept page keeps it
  const TBytes saved = Events.Encode();

  // Builds the events anew from the map file, so the values checked after Decode can come just
  // from the saved bytes.
  Events.Rebuild(MapFile);
  EXPECT_EQ(Event(1).X, 4);
  // The hero's record (read before) holds the map's save count of the save.
  Hero.MapSaveCounter = MapFile.SaveCount;
  Events.Decode(saved);
  EXPECT_EQ(Event(1).X, 9);
  EXPECT_EQ(Event(1).OwnRouteIndex, 3);
  EXPECT_TRUE(Event(1).StartRequested);
  EXPECT_EQ(Event(1).Transparency, 5);
  EXPECT_EQ(Event(1).ActivePageId(), 1);
  EXPECT_EQ(Event(1).GraphicName, "Guard");

  Events.Rebuild(MapFile);
  // A save count that differs from the map file makes Decode pass over the saved events, and event
  // 1 stays on its square from the file.
  Hero.MapSaveCounter = MapFile.SaveCount + 1;
  Events.Decode(saved);  // the map was edited since: fresh events
  EXPECT_EQ(Event(1).X, 4);
  EXPECT_FALSE(Event(1).StartRequested);
}

TEST_F(EventTest, CommonEventsStartByTriggerAndSwitch) {
  CountScripts();
  TLcfCommonEventItem& automatic = Game.CommonEvent(1);
  automatic.Trigger = TLcfCommonEventItem::kAutoStart;
  automatic.SwitchCondition = 1;
  automatic.SwitchID = 5;
  fixture::TScript(automatic.Commands).Line(10110, {}, "Auto");
  TLcfCommonEventItem& parallel = Game.CommonEvent(2);
  parallel.Trigger = TLcfCommonEventItem::kParallel;
  fixture::TScript(parallel.Commands).Line(10110, {}, "Par");
  Game.CommonEvent(3).Trigger = TLcfCommonEventItem::kAutoStart;  // empty list
  OpenMap(1);
  Start(1, 1, 1);
  TLcfgCommonEvent common;
  common.Reset();
  ASSERT_EQ(common.Count(), 3u);
  // Event 1 waits for switch 5, and event 3 has no commands to run, so neither is ready.
  EXPECT_FALSE(common.AnyAutoStartReady());
  System().SetSwitch(5, true);
  EXPECT_TRUE(common.ByID(1).AutoStartReady());
  EXPECT_FALSE(common.ByID(3).AutoStartReady());

  const int runs = Counts.Runs;
  // The script is loaded once and run in both steps. Common events belong to no map event, so they
  // pass 0 as the owner.
  common.RunParallelSteps();
  common.RunParallelSteps();
  EXPECT_EQ(Counts.Runs - runs, 2);  // only the parallel one
  EXPECT_EQ(Counts.Loads, 1);
  EXPECT_EQ(Counts.Owner, 0);

  const TBytes saved = common.Encode();
  // As with maps and their events, the hero's counter has to match the database before the common
  // events are decoded.
  Hero.DatabaseSaveCounter = DataBase().System.SaveCount;
  common.Decode(saved);
  EXPECT_EQ(common.Count(), 3u);
}

// An interpreter whose saved state is one number.
class TRecordScripter : public IEventScripter {
 public:
  class TState : public TCatalogBaseItem {
   public:
    int32_t Line = 0;
    TState() { Clear(); }
    void DescribeField(TFieldTable& t) override { t.Integer(1, Line, 0); }
  };
  bool HasScript() const override { return false; }
  void Load(const TLcfEventScriptList&, int32_t) override {}
  void RunFrame() override {}
  void Reset() override { State.Line = 0; }
  // The owner saves and loads the interpreter through this pointer, so State has to live as long
  // as the interpreter. The counting interpreter returns null here because it has nothing to save.
  TCatalogBaseItem* SaveRecord() override { return &State; }
  TState State;
};

TEST_F(EventTest, TheInterpretersOfEventsAndCommonEventsAreSavedWithThem) {
  SetScripterFactory([] { return std::make_unique<TRecordScripter>(); });
  Game.CommonEvent(2);
  OpenMap(1).Event(3, 2, 2);
  Start(1, 10, 10);
  // The cast is unchecked and relies on the factory above, which makes this one type.
  auto line = [](IEventScripter& s) -> int32_t& {
    return static_cast<TRecordScripter&>(s).State.Line;
  };
  line(Event(3).ParallelScripter()) = 41;
  TLcfgCommonEvent common;
  common.Reset();
  line(common.ByID(2).Scripter()) = 17;
  const TBytes events = Events.Encode();
  const TBytes commons = common.Encode();
  // Saved on this map with this database.
  Hero.MapSaveCounter = MapFile.SaveCount;
  Hero.DatabaseSaveCounter = DataBase().System.SaveCount;

  // Cleared after encoding, so 41 can come back just from the saved bytes.
  line(Event(3).ParallelScripter()) = 0;
  Events.Decode(events);
  EXPECT_EQ(line(Event(3).ParallelScripter()), 41);
  EXPECT_EQ(Event(3).X, 2);  // the rest of the record with it

  // No Reset is needed before: Decode leaves the list filled, including event 1, whose number is
  // still 0.
  TLcfgCommonEvent loaded;
  loaded.Decode(commons);
  EXPECT_EQ(line(loaded.ByID(2).Scripter()), 17);
  EXPECT_EQ(line(loaded.ByID(1).Scripter()), 0);
}

}  // namespace
}  // namespace quorin::testing
