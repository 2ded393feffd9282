// Monsters, troops, terrain, attributes, states, animations, tile sets and
// the battle layout through the record engine.
#include <gtest/gtest.h>

#include <memory>

#include "database/Animations.h"
#include "database/Attributes.h"
#include "database/BattleLayout.h"
#include "database/DataBase.h"
#include "database/Monsters.h"
#include "database/States.h"
#include "database/Terrain.h"
#include "database/TileSets.h"
#include "database/Troops.h"
#include "tests/support/RoundTrip.h"

namespace quorin {
namespace {

using testing::RoundTrip;

// ---- monsters --------------------------------------------------------------

TEST(MonsterRecord, RanksOutsideTheSetsAreBAndC) {
  TLcfMonsterItem monster;
  // The record holds chunk 1 of length 3, "Bat", and the 0 that ends it. With no rank chunks both
  // sets are empty, so each lookup below falls back to rank 1 for states and 2 for attributes. The
  // missing action chunk still leaves one action with its own defaults.
  monster.Decode(TBytes{1, 3, 'B', 'a', 't', 0});
  for (int id : {-1, 0, 1, 2, 50}) {
    EXPECT_EQ(monster.StateRank(id), 1) << id;
    EXPECT_EQ(monster.AttributeRank(id), 2) << id;
  }
  ASSERT_EQ(monster.Actions.Count(), 1u);
  EXPECT_EQ(monster.Actions.ByID(1).Rating, 50);
  EXPECT_EQ(monster.Actions.ByID(1).ActSkill, 1);

  // A count beyond the buffer, and a buffer beyond the count.
  monster.StateRankCount = 4;
  // Rank n sits at byte n - 1, and an ID counts as inside when both the count and the buffer reach
  // it. State 2 is within the count of 4 but past the one byte held, so it gives 1. Attribute 2
  // has a byte, 4, but lies past the count of 1, so it gives 2.
  monster.StateRanks = {0};
  monster.AttributeRankCount = 1;
  monster.AttributeRanks = {4, 4};
  EXPECT_EQ(monster.StateRank(1), 0);
  EXPECT_EQ(monster.StateRank(2), 1);
  EXPECT_EQ(monster.AttributeRank(1), 4);
  EXPECT_EQ(monster.AttributeRank(2), 2);
}

TEST(MonsterRecord, RankSetsGrowWithTheOutsideRankAndShrinkOnWrite) {
  TLcfMonsterItem monster;
  // Setting ID 3 in an empty set has to fill IDs 1 and 2 as well. They take the outside rank 1, so
  // their lookups answer as before the set grew.
  monster.SetStateRank(3, 0);
  EXPECT_EQ(monster.StateRanks, (TBytes{1, 1, 0}));
  EXPECT_EQ(monster.StateRankCount, 3);
  monster.SetAttributeRank(2, 4);
  EXPECT_EQ(monster.AttributeRanks, (TBytes{2, 4}));
  monster.SetAttributeRank(4, 2);  // a trailing default
  monster.SetStateRank(0, 3);      // no such ID: ignored
  EXPECT_EQ(monster.StateRankCount, 3);

  TLcfMonsterItem copy;
  // Trailing default ranks are dropped on write because a lookup past the end returns the same
  // value. The 2 set for attribute 4 is therefore gone from the copy's bytes, yet AttributeRank(4)
  // still answers 2.
  copy.Decode(monster.Encode());
  EXPECT_EQ(copy.StateRanks, (TBytes{1, 1, 0}));
  EXPECT_EQ(copy.AttributeRanks, (TBytes{2, 4}));
  EXPECT_EQ(copy.AttributeRankCount, 2);
  EXPECT_EQ(copy.AttributeRank(2), 4);
  EXPECT_EQ(copy.AttributeRank(4), 2);
}

TEST(MonsterRecord, RankSetsGoNoFurtherThanTheBoundLists) {
  TLcfMonster monsters;
  TCatalogOf<TLcfStatusItem> states("State");
  TCatalogOf<TLcfAttribItem> attributes("Attribute");
  states.SetCount(2);
  attributes.SetCount(5);
  // The monster list is given the addresses of both catalogs, and their sizes limit what is
  // written. Two states cut {0, 3, 4, 4} to {0, 3}. Five attributes would leave room for {2, 2},
  // but both are trailing defaults, so nothing remains.
  monsters.BindRankLimits(&states, &attributes);
  TLcfMonsterItem& m = monsters.Require(1);
  m.StateRankCount = 4;
  m.StateRanks = {0, 3, 4, 4};
  m.AttributeRankCount = 2;
  m.AttributeRanks = {2, 2};

  auto copy = RoundTrip(monsters);
  const TLcfMonsterItem& c = copy->ByID(1);
  EXPECT_EQ(c.StateRanks, (TBytes{0, 3}));
  EXPECT_EQ(c.StateRankCount, 2);
  EXPECT_TRUE(c.AttributeRanks.empty());
  EXPECT_EQ(c.AttributeRankCount, 0);
}

TEST(MonsterRecord, TheDatabaseBoundsRankSetsByItsLists) {
  TLcfDataBase db;
  db.Status.SetCount(3);
  db.Attrib.SetCount(1);
  TLcfMonsterItem& m = db.Monster.ByID(1);
  m.SetStateRank(2, 0);
  m.SetStateRank(5, 3);  // {1, 0, 1, 1, 3}: cut to 3 states, then the trailing 1
  // The attribute set becomes {4, 0}. Rank 0 is not the default, so trimming would keep it; it is
  // the single entry in Attrib that cuts the set to {4}.
  m.SetAttributeRank(1, 4);
  m.SetAttributeRank(2, 0);
  // This list stands alone and has no limits bound to it in this test, so the shortened sets come
  // from the bytes the database's own list wrote. Cutting has to come before trimming: trimmed
  // first, {1, 0, 1, 1, 3} loses nothing, and the cut would then leave {1, 0, 1} with a default at
  // its end.
  TLcfMonster copy;
  copy.Decode(db.Monster.Encode());
  EXPECT_EQ(copy.ByID(1).StateRanks, (TBytes{1, 0}));
  EXPECT_EQ(copy.ByID(1).AttributeRanks, (TBytes{4}));
}

TEST(MonsterRecord, RoundTrip) {
  TLcfMonster monsters;
  TLcfMonsterItem& m = monsters.Require(2);
  m.Name = "Slime";
  m.BaseMaxHp = 0;
  m.DropChance = 0;
  m.Levitates = 1;
  m.Hue = -30;
  TLcfMonsterActItem& act = m.Actions.Require(1);
  act.ActKind = 1;
  act.ActSkill = 5;
  act.ConditionKind = 4;
  act.ConditionHigh = 50;
  act.SetsSwitchOn = 1;
  act.OnSwitch = 9;
  // A new action has rating 50, so this 0 has to be written out; left out as if it were empty, it
  // would come back as 50.
  m.Actions.Require(2).Rating = 0;

  auto copy = RoundTrip(monsters);
  const TLcfMonsterItem& c = copy->ByID(2);
  EXPECT_EQ(c.BaseMaxHp, 0);
  EXPECT_EQ(c.DropChance, 0);
  EXPECT_EQ(c.Hue, -30);
  EXPECT_EQ(c.Levitates, 1);
  ASSERT_EQ(c.Actions.Count(), 2u);
  EXPECT_EQ(c.Actions.ByID(1).ActSkill, 5);
  EXPECT_EQ(c.Actions.ByID(1).OnSwitch, 9);
  EXPECT_EQ(c.Actions.ByID(2).Rating, 0);
}

// ---- troops ----------------------------------------------------------------

TEST(TroopRecord, WithoutPagesChunkHasOneEmptyPage) {
  // The record has a name and no page chunk. A troop read this way still gets page 1 with no
  // trigger flags set, while its member list has no such default entry and stays empty.
  TLcfMonGroupItem troop;
  troop.Decode(TBytes{1, 1, 'T', 0});
  ASSERT_EQ(troop.Pages.Count(), 1u);
  EXPECT_EQ(troop.Pages.PageAt(0).ID, 1);
  EXPECT_EQ(troop.Pages.PageAt(0).Trigger.TriggerFlags, 0);
  EXPECT_EQ(troop.Members.Count(), 0u);
}

TEST(TroopRecord, TerrainSetUsesTheSmallerOfCountAndBuffer) {
  TLcfMonGroupItem troop;
  // The set can only forbid: a terrain is refused when its byte is present and 0. An empty set, ID
  // 0 and IDs past the end are therefore allowed.
  EXPECT_TRUE(troop.AllowsTerrain(1));
  troop.TerrainSetSize = 2;
  troop.TerrainSet = {1, 0, 0};
  EXPECT_TRUE(troop.AllowsTerrain(1));
  EXPECT_FALSE(troop.AllowsTerrain(2));
  EXPECT_TRUE(troop.AllowsTerrain(3));  // beyond the count
  EXPECT_TRUE(troop.AllowsTerrain(0));
  // The usable length is now min(7, 3) = 3. Terrain 3 reads the third byte, 0, and is refused,
  // while terrain 4 has no byte behind it and is allowed in spite of the larger count.
  troop.TerrainSetSize = 7;  // beyond the buffer
  EXPECT_FALSE(troop.AllowsTerrain(3));
  EXPECT_TRUE(troop.AllowsTerrain(4));
}

TEST(TroopRecord, RoundTripWithMembersAndPages) {
  TLcfMonGroup troops;
  TLcfMonGroupItem& troop = troops.Require(1);
  troop.Name = "Two slimes";
  troop.Members.Require(1).MonsterId = 2;
  // Require returns the existing member when the ID is already there, so three calls with 2 after
  // one with 1 leave two members and not four.
  troop.Members.Require(2).MemberX = 200;
  troop.Members.Require(2).MemberY = -4;
  troop.Members.Require(2).Invisible = 1;
  troop.AutoAlign = 1;
  troop.RandomAppearance = 1;
  // The value has bits in both of its bytes, 0x02 and 0x08, so a reader or writer that handled a
  // single byte would lose part of it.
  troop.Pages.Require(2).Trigger.TriggerFlags = 0x0208;
  troop.Pages.Require(2).Trigger.TurnBase = 3;

  auto copy = RoundTrip(troops);
  const TLcfMonGroupItem& c = copy->ByID(1);
  ASSERT_EQ(c.Members.Count(), 2u);
  EXPECT_EQ(c.Members.ByID(1).MonsterId, 2);
  EXPECT_EQ(c.Members.ByID(2).MemberY, -4);
  EXPECT_EQ(c.Members.ByID(2).Invisible, 1);
  ASSERT_EQ(c.Pages.Count(), 2u);
  EXPECT_EQ(c.Pages.PageByID(2).Trigger.TriggerFlags, 0x0208);
  EXPECT_EQ(c.Pages.PageByID(2).Trigger.TurnBase, 3);
}

// ---- terrain and attributes ------------------------------------------------

TEST(TerrainRecord, RoundTripKeepsTheCarriedChunk) {
  TLcfGround terrains;
  TLcfGroundItem& grass = terrains.Require(1);
  EXPECT_EQ(grass.StepSound.FileName, "(OFF)");
  grass.Damage = -5;
  grass.AirshipPassable = 0;
  grass.AirshipLanding = 0;
  grass.BushValue = 2;
  grass.StepSound.FileName = "step";
  grass.FrameBName = "clouds";
  grass.SpecialConditions = 9;
  // This value has to survive loading and saving in spite of the field's name; dropping it would
  // change the data of a record that was merely read and written back.
  grass.Unused45 = 77;
  grass.GridDepth = 0;

  auto copy = RoundTrip(terrains);
  const TLcfGroundItem& c = copy->ByID(1);
  EXPECT_EQ(c.Damage, -5);
  EXPECT_EQ(c.AirshipPassable, 0);
  EXPECT_EQ(c.AirshipLanding, 0);
  EXPECT_EQ(c.BushValue, 2);
  EXPECT_EQ(c.StepSound.FileName, "step");
  EXPECT_EQ(c.FrameBName, "clouds");
  EXPECT_EQ(c.Unused45, 77);
  EXPECT_EQ(c.GridDepth, 0);
  // The angle was not set above, so this is its default. It counts thousandths of a radian: the
  // placement tests below use sin(0.392) when no terrain is given.
  EXPECT_EQ(c.GridAngle, 392);
}

TEST(AttributeRecord, RankRates) {
  TLcfAttribItem attribute;
  // Ranks 0 to 4 index the five rates from A to E. Outside that range the rate is 0, which differs
  // from states, where a rank outside the range gives 100.
  const int32_t expected[] = {300, 200, 100, 50, 0};
  for (int rank = 0; rank < 5; ++rank) EXPECT_EQ(attribute.RankRate(rank), expected[rank]);
  EXPECT_EQ(attribute.RankRate(5), 0);
  EXPECT_EQ(attribute.RankRate(-1), 0);

  TLcfAttrib list;
  list.Require(1).RateE = -20;
  list.Require(1).AttributeType = 1;
  auto copy = RoundTrip(list);
  EXPECT_EQ(copy->ByID(1).RankRate(4), -20);
  EXPECT_EQ(copy->ByID(1).AttributeType, 1);
}

// ---- states ----------------------------------------------------------------

TEST(StateRecord, StateOneStartsFromTheKnockedOutDefaults) {
  TLcfStatus states;
  // The defaults depend on the item's ID, so the ID has to be known before the fields are reset.
  // Otherwise state 1 would start out like the other states.
  states.SetCount(2);
  const TLcfStatusItem& dead = states.ByID(1);
  const TLcfStatusItem& other = states.ByID(2);
  EXPECT_EQ(dead.Persistence, 1);
  EXPECT_EQ(dead.Color, 5);
  EXPECT_EQ(dead.Priority, 100);
  EXPECT_EQ(dead.Restriction, 1);
  EXPECT_EQ(other.Persistence, 0);
  EXPECT_EQ(other.Color, 6);
  EXPECT_EQ(other.Priority, 50);
  EXPECT_EQ(other.Restriction, 0);

  // Read without chunks 2 to 5, each takes its own defaults.
  states.Decode(TBytes{2, 1, 0, 2, 0});
  // The stream is a count of 2, then IDs 1 and 2, each followed at once by the 0 that ends an item
  // without chunks.
  EXPECT_EQ(states.ByID(1).Color, 5);
  EXPECT_EQ(states.ByID(1).Priority, 100);
  EXPECT_EQ(states.ByID(2).Color, 6);
}

TEST(StateRecord, DefaultWritesDependOnTheID) {
  TLcfStatus states;
  states.SetCount(2);
  // State 2: colour 6 and priority 50 are left out; fixed chunks 2 and 5 stay.
  const TBytes other = {2, 1, 0, 5, 1, 0, 0};
  // State 1: colour 5 and priority 100 differ from 6 and 50 and are written.
  const TBytes dead = {2, 1, 1, 3, 1, 5, 4, 1, 100, 5, 1, 1, 0};
  // The list is its count, then for every state the ID followed by its chunks. Each chunk above is
  // an ID, a length of 1 and one value byte, and the last 0 closes the state.
  TBytes expected = {2, 1};
  expected.insert(expected.end(), dead.begin(), dead.end());
  expected.push_back(2);
  expected.insert(expected.end(), other.begin(), other.end());
  EXPECT_EQ(states.Encode(), expected);
}

TEST(StateRecord, StateOneKeepsColourSixAndPriorityFifty) {
  TLcfStatus states;
  states.SetCount(2);
  // A missing colour or priority chunk in state 1 is read as 5 or 100. So 6 and 50 have to be
  // written for this state, although the same values are left out for state 2.
  states.ByID(1).Color = 6;
  states.ByID(1).Priority = 50;
  states.ByID(2).Color = 5;
  auto copy = RoundTrip(states);
  EXPECT_EQ(copy->ByID(1).Color, 6);
  EXPECT_EQ(copy->ByID(1).Priority, 50);
  EXPECT_EQ(copy->ByID(2).Color, 5);
  EXPECT_EQ(copy->ByID(2).Priority, 50);
}

TEST(StateRecord, StateOneDropsTheAlreadyAndTurnMessages) {
  TLcfStatus states;
  states.SetCount(2);
  // Both states get the same four texts, so a difference after reading back comes from the ID
  // alone.
  for (TLcfStatusItem& s : states) {
    s.ActorMessage = "falls";
    s.AlreadyMessage = "already";
    s.TurnMessage = "turn";
    s.RecoveryMessage = "up";
  }
  TLcfStatus copy;
  copy.Decode(states.Encode());
  EXPECT_EQ(copy.ByID(1).ActorMessage, "falls");
  EXPECT_EQ(copy.ByID(1).AlreadyMessage, "");
  EXPECT_EQ(copy.ByID(1).TurnMessage, "");
  EXPECT_EQ(copy.ByID(1).RecoveryMessage, "up");
  EXPECT_EQ(copy.ByID(2).AlreadyMessage, "already");
  EXPECT_EQ(copy.ByID(2).TurnMessage, "turn");
}

TEST(StateRecord, RoundTripAndRankRates) {
  TLcfStatus states;
  TLcfStatusItem& poison = states.Require(3);
  poison.Name = "Poison";
  poison.RateA = 0;
  poison.HpChangeKind = 2;
  poison.HpStepInterval = 4;
  poison.SpStepAmount = -1;
  poison.StatePose = 0;
  auto copy = RoundTrip(states);
  const TLcfStatusItem& c = copy->ByID(3);
  EXPECT_EQ(c.RankRate(0), 0);
  EXPECT_EQ(c.RankRate(1), 80);
  EXPECT_EQ(c.RankRate(4), 0);
  // A rank outside 0 to 4 gives a fixed 100. It does not fall back to rate A, which is 0 in this
  // record.
  EXPECT_EQ(c.RankRate(7), 100);
  EXPECT_EQ(c.SpStepAmount, -1);
  EXPECT_EQ(c.StatePose, 0);
}

// ---- animations ------------------------------------------------------------

TEST(AnimationRecord, WithoutFramesChunkHasTwentyEmptyFrames) {
  TLcfAnimationItem animation;
  animation.Decode(TBytes{1, 1, 'X', 0});
  // Without the chunk the animation still gets its 20 default frames, numbered from 1. Frame 20 is
  // the last, and it has no cells.
  EXPECT_EQ(animation.FrameCount(), 20u);
  EXPECT_EQ(animation.Frames.ByID(20).Cells.Count(), 0u);
  EXPECT_EQ(animation.Position, 2);
  EXPECT_EQ(animation.Timings.Count(), 0u);
}

TEST(AnimationRecord, RoundTripWithTimingsAndCells) {
  TLcfAnimation animations;
  TLcfAnimationItem& a = animations.Require(1);
  a.Name = "Slash";
  a.LargeCells = 1;
  a.Position = 0;
  // Three differs from the default of 20, so the count in the copy shows that the frame chunk was
  // written and read.
  a.Frames.SetCount(3);
  TLcfAnimationCellItem& cell = a.Frames.ByID(2).Cells.Require(1);
  cell.CellVisible = 0;
  cell.CellX = -16;
  cell.CellZoom = 0;
  // The record stores transparency, while CellOpacity() gives the opposite measure: 100 here
  // becomes an opacity of 0 below.
  cell.CellTransparency = 100;
  TLcfAnimationTimingItem& timing = a.Timings.Require(1);
  timing.TimingFrame = 2;
  timing.TimingSound.FileName = "hit";
  timing.FlashScope = 1;
  timing.FlashStrength = 0;

  auto copy = RoundTrip(animations);
  const TLcfAnimationItem& c = copy->ByID(1);
  EXPECT_EQ(c.FrameCount(), 3u);
  const TLcfAnimationCellItem& cc = c.Frames.ByID(2).Cells.ByID(1);
  EXPECT_EQ(cc.CellVisible, 0);
  EXPECT_EQ(cc.CellX, -16);
  EXPECT_EQ(cc.CellZoom, 0);
  EXPECT_EQ(cc.CellOpacity(), 0);
  EXPECT_EQ(c.Timings.ByID(1).TimingSound.FileName, "hit");
  EXPECT_EQ(c.Timings.ByID(1).FlashStrength, 0);
  EXPECT_EQ(c.Timings.ByID(1).FlashRed, 31);
  EXPECT_EQ(c.Position, 0);
  EXPECT_EQ(copy->ByIndex(0).Name, "Slash");
}

TEST(AnimationList, ReloadingTheSameBytesKeepsTheParsedItems) {
  TLcfAnimation source;
  source.SetCount(2);
  source.ByID(1).Name = "One";
  source.ByID(2).Name = "Two";
  const TBytes bytes = source.Encode();

  TLcfAnimation list;
  list.Decode(bytes);
  EXPECT_FALSE(list.ByID(1).NeedsParsing());
  // A parsed item keeps the bytes it came from. The next Decode can then tell an unchanged item
  // from a changed one, which the rest of this test relies on.
  EXPECT_EQ(list.ByID(1).RawCopy().size(), source.ByID(1).Encode().size());
  // An in-memory change survives a reload of the very same bytes: the item
  // is skipped, not parsed again.
  TLcfAnimationItem* first = &list.ByID(1);
  first->Name = "Changed";
  list.Decode(bytes);
  // The object itself stays in place too, so a pointer taken before such a reload still refers to
  // the list's item.
  EXPECT_EQ(&list.ByID(1), first);
  EXPECT_EQ(list.ByID(1).Name, "Changed");
  EXPECT_EQ(list.ByID(2).Name, "Two");

  // Different bytes for the same IDs are parsed.
  source.ByID(1).Name = "New";
  // The new bytes for ID 1 replace the in-memory "Changed" as well: an edit that was not written
  // lasts only while the incoming bytes stay the same.
  list.Decode(source.Encode());
  EXPECT_EQ(list.ByID(1).Name, "New");
}

TEST(AnimationList, ShrinksAndDropsItemsTheStreamDoesNotName) {
  TLcfAnimation list;
  list.SetCount(5);
  TLcfAnimation source;
  source.Require(1).Name = "a";
  source.Require(7).Name = "g";
  // The list held IDs 1 to 5 and the stream names 1 and 7. Items 2 to 5 go, 7 is added, and the
  // gap is not filled, so ID 7 sits at index 1. Position and ID must not be mixed up.
  list.Decode(source.Encode());
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.ItemAt(0).ID, 1);
  EXPECT_EQ(list.ItemAt(1).ID, 7);
  EXPECT_EQ(list.ByID(7).Name, "g");
}

TEST(AnimationList, ReadErrorLeavesTheListEmpty) {
  TLcfAnimation list;
  list.SetCount(3);
  TLcfAnimation source;
  source.SetCount(2);
  TBytes bytes = source.Encode();
  bytes.erase(bytes.end() - 3, bytes.end());
  // The three items held before the call are gone too. A failed read leaves neither the old
  // contents nor the items parsed before the error.
  EXPECT_THROW(list.Decode(bytes), EReadError);
  EXPECT_EQ(list.Count(), 0u);
  // A count that the bytes cannot hold fails before anything is made.
  EXPECT_THROW(list.Decode(TBytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0}), EReadError);
  // Numbers are stored 7 bits to a byte, highest part first, with the top bit set on all but the
  // last byte. The five count bytes above give 15 x 2^28 + 2^28 - 1 = 4294967295, with two bytes
  // left to hold the items.
  EXPECT_EQ(list.Count(), 0u);
}

TEST(AnimationRecord, WritingAfterAChangeWritesTheChange) {
  TLcfAnimation list;
  list.Require(1).Name = "old";
  // Decoding its own output leaves the item with both fields and kept bytes. Encode has to work
  // from the fields, or the old name would be written after the change below.
  list.Decode(list.Encode());
  list.ByID(1).Name = "new";
  TLcfAnimation copy;
  copy.Decode(list.Encode());
  EXPECT_EQ(copy.ByID(1).Name, "new");
}

// ---- tile sets ---------------------------------------------------------------

TEST(TileSetRecord, DefaultsAndTheirOmission) {
  TLcfChipSetItem set;
  set.Decode(TBytes{1, 1, 'W', 0});
  EXPECT_EQ(set.UpperPassability[0], 31);
  for (int i = 1; i < 144; ++i) ASSERT_EQ(set.UpperPassability[i], 15) << i;
  for (int i = 0; i < 162; ++i) {
    ASSERT_EQ(set.TerrainTable[i], 1) << i;
    ASSERT_EQ(set.LowerPassability[i], 15) << i;
  }
  // None of the three tables is written at its defaults.
  EXPECT_EQ(set.Encode(), (TBytes{1, 1, 'W', 0}));

  // Upper tile 0 alone does not make the table worth writing.
  set.UpperPassability[0] = 15;
  // Since the table is left out, the 15 in entry 0 is not stored, and reading these bytes gives 31
  // there again.
  EXPECT_EQ(set.Encode(), (TBytes{1, 1, 'W', 0}));
}

TEST(TileSetRecord, ChangedTablesRoundTrip) {
  TLcfChipSet sets;
  TLcfChipSetItem& set = sets.Require(1);
  set.TerrainTable[161] = 0x0203;
  set.LowerPassability[0] = 0;
  set.UpperPassability[143] = 16;
  set.WaterSpeed = 1;
  const TBytes bytes = sets.Encode();
  // Count and ID take 2 bytes. Each table has a 3-byte header, because a length of 128 or more
  // needs two bytes, and the 162 terrain entries take 2 bytes each, 324 in all. The water speed
  // chunk is 3 bytes and the closing 0 is the last one.
  EXPECT_EQ(bytes.size(), 2u + 3 + 324 + 3 + 162 + 3 + 144 + 3 + 1);
  auto copy = RoundTrip(sets);
  const TLcfChipSetItem& c = copy->ByID(1);
  EXPECT_EQ(c.TerrainTable[161], 0x0203);
  EXPECT_EQ(c.TerrainTable[0], 1);
  EXPECT_EQ(c.LowerPassability[0], 0);
  EXPECT_EQ(c.UpperPassability[143], 16);
  EXPECT_EQ(c.UpperPassability[0], 31);
}

TEST(TileSetRecord, TableOfAnotherLengthKeepsItsDefaults) {
  TLcfChipSetItem set;
  // Chunk 4 is the lower passability table. The length is 1 x 128 + 33 = 161, one short of 162,
  // and the table is then refused as a whole: even the entries that did arrive do not replace the
  // 15s.
  TBytes bytes = {4, 0x81, 0x21};  // length 161
  bytes.insert(bytes.end(), 161, 0);
  bytes.push_back(0);
  set.Decode(bytes);
  EXPECT_EQ(set.LowerPassability[0], 15);
  EXPECT_EQ(set.LowerPassability[160], 15);
}

TEST(TileSetRecord, TileCodesGoThroughTheTableIndex) {
  TLcfChipSetItem set;
  for (int i = 0; i < 162; ++i) {
    set.TerrainTable[i] = static_cast<uint16_t>(100 + i);
    set.LowerPassability[i] = static_cast<uint8_t>(i);
  }
  // These entries are bytes, so 200 + i would overflow from i = 56 on. The remainder keeps them
  // between 200 and 249, clear of the 0 returned for codes outside the table.
  for (int i = 0; i < 144; ++i) set.UpperPassability[i] = static_cast<uint8_t>(200 + i % 50);
  struct Case {
    uint32_t code;
    int index;  // -1: outside the lower table
  };
  // Codes below 3000 share one entry per 1000. From 3000 to 3149 and from 4000 to 4599 there is
  // one per 50, so 4599 gives 6 + 599 / 50 = 17. From 5000 each code has its own: 5143 gives 18 +
  // 143 = 161, the last entry. The codes between these ranges have none.
  const Case cases[] = {
      {0, 0},     {999, 0},   {1000, 1},   {2999, 2},  {3000, 3},   {3149, 5},
      {3150, -1}, {3999, -1}, {4000, 6},   {4049, 6},  {4050, 7},   {4599, 17},
      {4600, -1}, {5000, 18}, {5143, 161}, {5144, -1}, {10000, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerTableIndex(c.code), c.index) << c.code;
    EXPECT_EQ(set.TerrainOfTile(c.code), c.index < 0 ? 0 : 100 + c.index) << c.code;
    EXPECT_EQ(set.LowerPassabilityOf(c.code), c.index < 0 ? 0 : c.index) << c.code;
  }
  EXPECT_EQ(set.UpperPassabilityOf(10000), 200);
  EXPECT_EQ(set.UpperPassabilityOf(10143), 200 + 143 % 50);
  EXPECT_EQ(set.UpperPassabilityOf(10144), 0);
  EXPECT_EQ(set.UpperPassabilityOf(9999), 0);
  EXPECT_EQ(set.UpperPassabilityOf(5000), 0);
}

// ---- battle layout -----------------------------------------------------------

TEST(BattleLayoutRecord, LaterOfChunks4And15Wins) {
  TLcfBattle layout;
  // Chunks 4 and 15 both set DefeatHandling, and each one read overwrites the value before it.
  // Position in the stream decides, not the chunk ID.
  layout.Decode(TBytes{4, 1, 1, 15, 1, 0, 0});
  EXPECT_EQ(layout.DefeatHandling, 0);
  layout.Decode(TBytes{4, 1, 0, 15, 1, 2, 0});
  EXPECT_EQ(layout.DefeatHandling, 2);
  layout.Decode(TBytes{15, 1, 0, 4, 1, 3, 0});  // out of order: still the later one
  EXPECT_EQ(layout.DefeatHandling, 3);
}

TEST(BattleLayoutRecord, DefaultsAndTheTwinChunkOnWrite) {
  TLcfBattle layout;
  ASSERT_EQ(layout.BattleCommands.Count(), 1u);
  EXPECT_EQ(layout.BattleCommands.ByIndex(0).Name, "");
  EXPECT_EQ(layout.Unused9, 1);
  // Only the command list is written; its name chunk is written even empty.
  EXPECT_EQ(layout.Encode(), (TBytes{10, 5, 1, 1, 1, 0, 0, 0}));
  layout.DefeatHandling = 1;
  // A value other than 0 is written to both chunks, 4 and 15, on either side of the command list
  // in ID order. With equal values in both, it does not matter which one a reader takes last.
  EXPECT_EQ(layout.Encode(), (TBytes{4, 1, 1, 10, 5, 1, 1, 1, 0, 0, 15, 1, 1, 0}));
}

TEST(BattleLayoutRecord, RoundTripAndSubsetCommands) {
  TLcfBattle layout;
  layout.AutoPlacement = 1;
  layout.BattleType = 2;
  layout.Unused6 = 4;
  layout.Unused9 = 0;
  layout.DefeatTeleport = 1;
  layout.DefeatMap = 0;
  layout.DefeatFacing = 3;
  layout.BattleCommands.SetCount(5);
  const int types[] = {0, 2, 4, 2, 2};
  for (int i = 0; i < 5; ++i) layout.BattleCommands.ByIndex(i).CommandType = types[i];
  layout.BattleCommands.ByID(2).Name = "Magic";

  TLcfBattle copy;
  copy.Decode(layout.Encode());
  EXPECT_EQ(copy.Encode(), layout.Encode());
  EXPECT_EQ(copy.Unused6, 4);
  EXPECT_EQ(copy.Unused9, 0);
  EXPECT_EQ(copy.DefeatMap, 0);
  EXPECT_EQ(copy.BattleCommands.ByID(2).Name, "Magic");
  // Commands of type 2 are numbered in list order from 4 up: IDs 2, 4 and 5 get 4, 5 and 6. ID 1
  // has another type and ID 9 does not exist, so both give -1.
  EXPECT_EQ(copy.BattleCommands.SubsetSkillType(2), 4);
  EXPECT_EQ(copy.BattleCommands.SubsetSkillType(4), 5);
  EXPECT_EQ(copy.BattleCommands.SubsetSkillType(5), 6);
  EXPECT_EQ(copy.BattleCommands.SubsetSkillType(1), -1);
  EXPECT_EQ(copy.BattleCommands.SubsetSkillType(9), -1);

  TLcfBattleCMDItem command;
  // Each row is a stored type and the type used. Values outside the known range, here 6 and -1,
  // act as type 1.
  const int acts[][2] = {{0, 0}, {2, 2}, {5, 5}, {6, 1}, {-1, 1}};
  for (const auto& a : acts) {
    command.CommandType = a[0];
    EXPECT_EQ(command.EffectiveType(), a[1]) << a[0];
  }
}

// ---- automatic placement -----------------------------------------------------

TPlacement At(int condition, int count, int index, int formation = 0,
              const TLcfGroundItem* terrain = nullptr) {
  // The member order differs from the parameter order: formation and terrain come before count and
  // index. Without a terrain the grid comes from the formation number.
  return TPlacement{condition, formation, terrain, count, index};
}

TEST(BattlePlacement, NormalBattleWithoutTerrain) {
  // W = Trunc((1 - Spread) * 16); columns 48, 48, 0.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 3, 0), 5), 64 + 5);
  // For three monsters Spread runs 0, 0.5, 1, so W is 16, 8 and 0. Adding the columns gives 16 +
  // 48 = 64, 8 + 48 = 56 and 0 + 0 = 0, and the second argument is added on top.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 3, 1), 5), 56 + 5);
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 3, 2), 5), 0 + 5);
  // 112 + Trunc(sin(0.392) * 120 * 0.5) = 112 + Trunc(22.92)
  EXPECT_EQ(TLcfBattle::ActorPlacementY(At(0, 1, 0)), 134);
  // Spread 0.33: W = Trunc(10.72) = 10.
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(0, 4, 1), 24), 296 - 10 - 24);
  // Stagger[3][1] = 1: 112 + Trunc(45.84).
  EXPECT_EQ(TLcfBattle::MonsterPlacementY(At(0, 3, 1)), 157);
}

TEST(BattlePlacement, Conditions) {
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(2, 4, 1), 24), 10 + 48 - 24);
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(3, 2, 1), 0), 0 + 24);    // left side
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(3, 2, 0), 0), 296 - 16);  // right side
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(4, 2, 0), 8), 172 - 8);
  EXPECT_EQ(TLcfBattle::ActorPlacementY(At(3, 4, 2)), 157);  // Split[4][2] = 1
  // Condition 2 mirrors the normal position across a width of 320: 16 + 48 + 10 = 74 becomes 246.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(2, 3, 0), 10), 320 - (16 + 48 + 10));
  // Condition 3 places monsters around the middle: 144 and 176 lie 16 to either side of 160, the
  // position a zero Ring entry gives.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(3, 3, 0), 10), 144);
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(3, 3, 1), 10), 176);
  // Condition 4 splits the monsters between the sides. Index 1 keeps the direct position, 19, and
  // index 0 gets the mirrored one, 320 - 35 = 285.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(4, 2, 1), 3), 0 + 16 + 3);
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(4, 2, 0), 3), 320 - (16 + 16 + 3));
  EXPECT_EQ(TLcfBattle::MonsterPlacementY(At(4, 2, 0)), 134);  // Split[2][0] = 0.5
  // Each row is condition, index and expected facing. In condition 4 the index matters, and
  // figures 0 and 1 face opposite ways.
  const int facing[][3] = {{0, 0, 0}, {1, 0, 1}, {2, 5, 1}, {3, 2, 1}, {4, 0, 1}, {4, 1, 0}};
  for (const auto& f : facing)
    EXPECT_EQ(TLcfBattle::PlacementFacing(f[0], f[1]), f[2]) << f[0] << "/" << f[1];
}

TEST(BattlePlacement, FormationTwoAndTerrainGrid) {
  // Depth 24000: W = 12; top 132, angle 196: 132 + Trunc(sin(0.196) * 60) = 143.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 1, 0, 2), 0), 12);
  // The 60 is 120 x 0.5, the stagger of a lone figure as in formation 0. 0.1947 x 60 = 11.68 is
  // truncated to 11 before the top is added.
  EXPECT_EQ(TLcfBattle::ActorPlacementY(At(0, 1, 0, 2)), 143);

  TLcfGround terrains;
  terrains.SetCount(1);
  TLcfGroundItem& flat = terrains.ByID(1);
  // Depth 0 makes W 0 and angle 0 makes the sine 0, so spread and stagger drop out and just the
  // top and the columns remain. Formation 2 is passed along below, yet the terrain's top of 100 is
  // used and not that formation's 132.
  flat.GridDepth = 0;
  flat.GridTop = 100;
  flat.GridAngle = 0;
  const TLcfGroundItem* t = PlacementTerrain(terrains, 1);
  // The result points at the list's own item, so the list has to outlive any placement that uses
  // it. ID 0 means no terrain and gives null, while an ID missing from the list throws.
  ASSERT_EQ(t, &flat);
  EXPECT_EQ(PlacementTerrain(terrains, 0), nullptr);
  EXPECT_THROW(PlacementTerrain(terrains, 2), ENotFoundError);
  for (int k = 0; k < 3; ++k) {
    const int columns[] = {48, 48, 0};
    EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 3, k, 2, t), 5), columns[k] + 5);  // W = 0
    EXPECT_EQ(TLcfBattle::ActorPlacementX(At(0, 3, k, 2, t), 0), 296);
    EXPECT_EQ(TLcfBattle::MonsterPlacementY(At(0, 3, k, 2, t)), 100);
  }
}

TEST(BattlePlacement, MoreThanEightFiguresLookUpZero) {
  // Spread, Stagger and Column give 0 for n = 9; Ring and Side give 0 too.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 9, 8), 3), 16 + 0 + 3);
  // With a stagger of 0 the sine term vanishes and the top, 112, is left.
  EXPECT_EQ(TLcfBattle::MonsterPlacementY(At(0, 9, 8)), 112);
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(3, 9, 1), 3), 160);
  EXPECT_EQ(TLcfBattle::ActorPlacementX(At(3, 9, 1), 0), 296 - 16);
  // A count of 0, an index past the row and a negative index are looked up as 0 in the same way. W
  // is then 16 with column 0, and the height is 112.
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 12, 40), 0), 16);
  EXPECT_EQ(TLcfBattle::MonsterPlacementX(At(0, 0, 0), 0), 16);
  EXPECT_EQ(TLcfBattle::MonsterPlacementY(At(0, 3, -1)), 112);
}

}  // namespace
}  // namespace quorin
