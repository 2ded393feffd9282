// Items, skills, classes, actors and battler animation sets through the
// record engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "database/Actors.h"
#include "database/BattlerAnimations.h"
#include "database/Classes.h"
#include "database/Items.h"
#include "database/Skills.h"
#include "tests/support/RoundTrip.h"

namespace quorin {
namespace {

using testing::RoundTrip;

TEST(ItemRecord, RoundTripKeepsEveryKindOfField) {
  TLcfItem items;
  TLcfItemItem& sword = items.Require(3);
  sword.Name = "\x83\x5c\x81\x5b\x83\x68";  // Shift-JIS bytes stay as they are
  sword.ItemType = 1;
  sword.TwoHanded = 1;
  sword.Uses = 0;  // written: its default is 1
  sword.HitRate = 75;
  sword.Cursed = 2;  // a raw boolean byte survives
  sword.UsableOnField = 0;
  sword.WeaponBattlerAnimation = 4;
  sword.ActorSetSize = 3;
  sword.ActorSet = {1, 0, 1};
  // A new item already has one per-actor entry, so asking for ID 2 makes the count 2.
  sword.PerActorAnimation.Require(2).WeaponShowKind = 1;
  sword.RangedTarget = -1;
  // Require adds just the ID asked for: after 3 and 1 the list holds two records, with no record 2
  // in between.
  items.Require(1);

  auto copy = RoundTrip(items);
  ASSERT_EQ(copy->Count(), 2u);
  const TLcfItemItem& s = copy->ByID(3);
  // The reference taken before Require(1) is still read here, so adding a record must not move the
  // existing ones.
  EXPECT_EQ(s.Name, sword.Name);
  EXPECT_EQ(s.Uses, 0);
  EXPECT_EQ(s.HitRate, 75);
  EXPECT_EQ(s.Cursed, 2);
  EXPECT_EQ(s.UsableOnField, 0);
  EXPECT_EQ(s.RangedTarget, -1);
  EXPECT_TRUE(s.IsTwoHandedWeapon());
  // The slot is the item type minus one, so type 1 gives slot 0.
  EXPECT_EQ(s.EquipSlot(), 0);
  ASSERT_EQ(s.PerActorAnimation.Count(), 2u);
  EXPECT_EQ(s.PerActorAnimation.ByID(2).WeaponShowKind, 1);
  EXPECT_EQ(s.ActorSet, (TBytes{1, 0, 1}));
}

TEST(ItemRecord, DefaultItemWritesOnlyItsFixedBuffersAndNestedList) {
  TLcfItemItem item;
  // Fixed chunks 3, 15, 31, 51; empty byte sets 62, 64, 66, 73; the one
  // default per-actor entry (70: count 1, ID 1, empty record).
  const TBytes expected = {3, 1,  0, 15, 1, 0,  31, 1, 0, 51, 1,  0, 62,
                           0, 64, 0, 66, 0, 70, 3,  1, 1, 0,  73, 0, 0};
  // Each chunk reads as ID, length, data, as in 3, 1, 0. Fields equal to their omission default
  // are absent, and the final 0 closes the record.
  EXPECT_EQ(item.Encode(), expected);
}

TEST(ItemRecord, ByteSetsUseTheSmallerOfCountAndBuffer) {
  TLcfItemItem item;
  // ID n looks at byte n - 1, and only IDs from 1 up to the smaller of count and buffer length are
  // looked up. Here ID 1 finds 0 and is refused, while ID 2 finds 1.
  item.ActorSetSize = 2;
  item.ActorSet = {0, 1};
  EXPECT_FALSE(item.AllowsActor(1));
  EXPECT_TRUE(item.AllowsActor(2));
  EXPECT_TRUE(item.AllowsActor(5));  // beyond the set: allowed
  EXPECT_TRUE(item.AllowsActor(0));
  EXPECT_TRUE(item.AllowsActor(-3));

  // The count claims more than the buffer holds: those IDs are outside.
  item.ClassSetSize = 10;
  item.ClassSet = {0};
  // The count of 10 is cut to the single byte present, so ID 1 is refused and ID 2 already counts
  // as outside.
  EXPECT_FALSE(item.AllowsClass(1));
  EXPECT_TRUE(item.AllowsClass(2));

  // The buffer holds more than the count: the extra bytes are not used.
  item.StateSetSize = 1;
  item.StateSet = {1, 1};
  // State and attribute queries answer false outside the set, the opposite of the Allows queries,
  // which answer true.
  EXPECT_TRUE(item.HasState(1));
  EXPECT_FALSE(item.HasState(2));
  // A negative count leaves no ID inside the set, even though the buffer has a byte for ID 1.
  item.AttributeSetSize = -5;
  item.AttributeSet = {1};
  EXPECT_FALSE(item.HasAttribute(1));
}

TEST(ItemRecord, KindQueries) {
  TLcfItemItem item;
  // Types 1 to 5 map to slots 0 to 4; type 0 and those from 6 to 10 have no slot and give -1.
  for (int type = 0; type <= 10; ++type) {
    item.ItemType = static_cast<uint8_t>(type);
    EXPECT_EQ(item.IsWeapon(), type == 1) << type;
    EXPECT_EQ(item.IsArmor(), type >= 2 && type <= 5) << type;
    EXPECT_EQ(item.EquipSlot(), type >= 1 && type <= 5 ? type - 1 : -1) << type;
  }
  // The TwoHanded flag counts only together with type 1, so an armor type with the flag set is not
  // a two-handed weapon.
  item.ItemType = 2;
  item.TwoHanded = 1;
  EXPECT_FALSE(item.IsTwoHandedWeapon());
}

TEST(SkillRecord, RoundTripWithSoundAndPerActorData) {
  TLcfSkill skills;
  TLcfSkillItem& skill = skills.Require(1);
  // Unlike a new item, which starts with one entry, a new skill has no per-actor entries.
  EXPECT_EQ(skill.PerActorAnimation.Count(), 0u);  // Clear: empty
  EXPECT_EQ(skill.Sound.FileName, "(OFF)");
  skill.Name = "Fire";
  skill.SkillType = 3;
  skill.Sound.FileName = "";  // the sound's name is written even when empty
  skill.Sound.Volume = 80;
  skill.SpiritInfluence = 0;
  skill.Variance = 0;
  skill.BattlerPose = -1;
  // Byte 0 belongs to state 1 and byte 1 to state 2, so only HasState(2) is true; state 3 lies
  // beyond the set.
  skill.StateSetSize = 2;
  skill.StateSet = {0, 1};
  skill.PerActorAnimation.Require(4).PoseRow = 7;

  auto copy = RoundTrip(skills);
  const TLcfSkillItem& s = copy->ByID(1);
  EXPECT_EQ(s.Sound.FileName, "");
  EXPECT_EQ(s.Sound.Volume, 80);
  EXPECT_EQ(s.SpiritInfluence, 0);
  EXPECT_EQ(s.Variance, 0);
  EXPECT_EQ(s.PerActorAnimation.ByID(4).PoseRow, 7);
  EXPECT_TRUE(s.HasState(2));
  EXPECT_FALSE(s.HasState(1));
  EXPECT_FALSE(s.HasState(3));
  EXPECT_FALSE(s.IsNormalKind());
}

TEST(SkillRecord, NormalKinds) {
  TLcfSkillItem skill;
  // Indexed by SkillType: 0, 4 and 5 are normal kinds, 1 to 3 are not.
  const bool expected[] = {true, false, false, false, true, true};
  for (int type = 0; type < 6; ++type) {
    skill.SkillType = static_cast<uint8_t>(type);
    EXPECT_EQ(skill.IsNormalKind(), expected[type]) << type;
  }
}

TEST(ClassRecord, DefaultsWithoutChunks) {
  TLcfJobItem job;
  job.Decode(TBytes{1, 2, 'M', 'g', 0});  // a name only
  EXPECT_EQ(job.Name, "Mg");
  for (int i = 0; i < 7; ++i) EXPECT_EQ(job.BattleCommand(i), -1) << i;
  // There are seven commands, 0 to 6; an index outside them gives the same -1 as an empty slot.
  EXPECT_EQ(job.BattleCommand(7), -1);
  EXPECT_EQ(job.Learning.Count(), 0u);
  EXPECT_EQ(job.ExpBase, 300);
  // The built-in curves are there, and the lookup is 0 outside 1..99.
  EXPECT_GT(job.Curve(0, 1), 0);
  EXPECT_GT(job.Curve(0, 99), job.Curve(0, 1));
  EXPECT_EQ(job.Curve(0, 0), 0);
  EXPECT_EQ(job.Curve(0, 100), 0);
  // The first argument selects one of six curves, 0 to 5, so both 6 and -1 fall outside and give
  // 0.
  EXPECT_EQ(job.Curve(6, 1), 0);
  EXPECT_EQ(job.Curve(-1, 1), 0);
  // With no rank bytes stored, a lookup falls back to rank 2.
  EXPECT_EQ(job.StateRank(1), 2);
  EXPECT_EQ(job.AttributeRank(1), 2);
}

TEST(ClassRecord, CurvesAndCommandsAreLittleEndianAndRoundTrip) {
  TLcfJob jobs;
  TLcfJobItem& job = jobs.Require(1);
  // The six curves lie one after another, 99 levels each, so an entry is found at curve * 99 +
  // level - 1. The last one is 5 * 99 + 98 = 593.
  job.ParameterCurves[0] = 0x1234;         // max HP at level 1
  job.ParameterCurves[5 * 99 + 98] = 999;  // agility at level 99
  // The words are kept unsigned but read back signed through BattleCommand: 0xFFFFFFFE gives -2
  // and 0xFFFFFFFF gives -1.
  job.BattleCommands = {1, 2, 0xFFFFFFFEu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  job.Learning.Require(1).LearnSkill = 9;
  // A second Require with the same ID returns the existing entry, so both fields land in one
  // record.
  job.Learning.Require(1).LearnLevel = 5;
  job.StateRankCount = 1;
  job.StateRanks = {4};
  job.Unused2 = "kept";

  const TBytes bytes = job.Encode();
  // Chunk 31 starts with 1F, the length 1188 (89 24), then 34 12.
  const TBytes head = {0x1F, 0x89, 0x24, 0x34, 0x12};
  // The length is 6 * 99 values of two bytes, 1188 = 9 * 128 + 36, hence 89 24; the value 0x1234
  // follows low byte first.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), head.begin(), head.end()), bytes.end());
  // Chunk 80: 28 bytes, third command -2 as FE FF FF FF.
  const TBytes commands = {80, 28, 1, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), commands.begin(), commands.end()), bytes.end());

  auto copy = RoundTrip(jobs);
  const TLcfJobItem& c = copy->ByID(1);
  EXPECT_EQ(c.Curve(0, 1), 0x1234);
  EXPECT_EQ(c.Curve(5, 99), 999);
  EXPECT_EQ(c.BattleCommand(2), -2);
  EXPECT_EQ(c.BattleCommand(3), -1);
  EXPECT_EQ(c.Learning.ByID(1).LearnLevel, 5);
  EXPECT_EQ(c.StateRank(1), 4);
  EXPECT_EQ(c.StateRank(2), 2);
  EXPECT_EQ(c.Unused2, "kept");
}

TEST(ClassRecord, CurvesOfAnotherLengthKeepTheBuiltInTable) {
  TLcfJobItem reference;
  TLcfJobItem job;
  // Chunk 31 has 2 bytes where 1188 are needed and chunk 80 has 4 where 28 are needed. Neither is
  // applied in part: command 0 stays -1 and does not become 1.
  job.Decode(TBytes{31, 2, 0x34, 0x12, 80, 4, 1, 0, 0, 0, 0});
  EXPECT_EQ(job.ParameterCurves, reference.ParameterCurves);
  EXPECT_EQ(job.BattleCommand(0), -1);
}

TEST(ActorRecord, RoundTripKeepsCarriedChunks) {
  TLcfPlayer actors;
  TLcfPlayerItem& hero = actors.Require(1);
  hero.Name = "Alex";
  hero.CriticalEnabled = 0;
  hero.FinalLevel = 50;
  // Five 16-bit entries, indexes 0 to 4; InitialEquipmentAt gives 0 for any index tried outside
  // them.
  hero.InitialEquipment = {1, 0, 0x0102, 0, 7};
  hero.ClassID = 2;
  hero.Unused58 = 3;
  hero.Unused64 = -1;
  hero.Unused66 = 1;
  hero.Unused67 = "note";
  hero.BattleX = 0;
  hero.Learning.Require(2).LearnSkill = 4;
  hero.AttributeRankCount = 2;
  hero.AttributeRanks = {0, 4};

  auto copy = RoundTrip(actors);
  const TLcfPlayerItem& a = copy->ByID(1);
  EXPECT_EQ(a.CriticalEnabled, 0);
  EXPECT_EQ(a.FinalLevel, 50);
  EXPECT_EQ(a.InitialEquipmentAt(2), 0x0102);
  EXPECT_EQ(a.InitialEquipmentAt(4), 7);
  EXPECT_EQ(a.InitialEquipmentAt(5), 0);
  EXPECT_EQ(a.InitialEquipmentAt(-1), 0);
  EXPECT_EQ(a.Unused58, 3);
  EXPECT_EQ(a.Unused64, -1);
  EXPECT_EQ(a.Unused66, 1);
  EXPECT_EQ(a.Unused67, "note");
  EXPECT_EQ(a.BattleX, 0);
  EXPECT_EQ(a.BattleY, 120);
  EXPECT_EQ(a.Learning.ByID(2).LearnSkill, 4);
  // A stored rank of 0 is a real value and must not be taken for a missing one; only attribute 3,
  // beyond the two stored bytes, gets rank 2.
  EXPECT_EQ(a.AttributeRank(1), 0);
  EXPECT_EQ(a.AttributeRank(2), 4);
  EXPECT_EQ(a.AttributeRank(3), 2);
  EXPECT_EQ(a.StateRank(1), 2);
}

TEST(ActorRecord, EquipmentChunkIsLittleEndian) {
  TLcfPlayerItem actor;
  // Ten bytes make five words: 01 02 reads as 0x0201, and FF FF as 65535, since the entries are
  // unsigned.
  actor.Decode(TBytes{51, 10, 0x01, 0x02, 3, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0});
  EXPECT_EQ(actor.InitialEquipmentAt(0), 0x0201);
  EXPECT_EQ(actor.InitialEquipmentAt(1), 3);
  EXPECT_EQ(actor.InitialEquipmentAt(4), 0xFFFF);
}

TEST(BattlerAnimationSet, WithoutPoseChunkHas32EmptyPoses) {
  TLcfAnimation2Item set;
  set.Decode(TBytes{1, 1, 'A', 0});
  ASSERT_EQ(set.Poses.Count(), 32u);
  ASSERT_EQ(set.WeaponImages.Count(), 32u);
  for (size_t i = 0; i < 32; ++i) {
    // IDs start at 1 while ItemAt counts from 0, so index 0 holds ID 1 and index 31 holds ID 32.
    EXPECT_EQ(set.Poses.ItemAt(i).ID, static_cast<int32_t>(i + 1));
    EXPECT_EQ(set.Poses.ItemAt(i).PoseFile, "");
    EXPECT_EQ(set.WeaponImages.ItemAt(i).ID, static_cast<int32_t>(i + 1));
  }
  // The first twelve poses carry editor names, the rest none.
  EXPECT_FALSE(set.Poses.ByID(1).Name.empty());
  EXPECT_FALSE(set.Poses.ByID(12).Name.empty());
  EXPECT_TRUE(set.Poses.ByID(13).Name.empty());
  EXPECT_EQ(set.AnimationSpeed, 20);
}

TEST(BattlerAnimationSet, RoundTrip) {
  TLcfAnimation2 sets;
  TLcfAnimation2Item& set = sets.Require(1);
  set.AnimationSpeed = 8;
  // ByID is enough here because a new set already holds all 32 poses and weapon images.
  set.Poses.ByID(3).PoseFile = "hero";
  set.Poses.ByID(3).PoseRow = 2;
  set.Poses.ByID(5).Name = "";  // written as an empty name, not renamed on reading
  set.Poses.ByID(7).PoseKind = 1;
  set.Poses.ByID(7).PoseAnimation = 12;
  set.WeaponImages.ByID(2).WeaponFile = "sword";
  set.WeaponImages.ByID(2).WeaponRow = 1;

  auto copy = RoundTrip(sets);
  const TLcfAnimation2Item& c = copy->ByID(1);
  EXPECT_EQ(c.AnimationSpeed, 8);
  EXPECT_EQ(c.Poses.ByID(3).PoseFile, "hero");
  EXPECT_EQ(c.Poses.ByID(3).PoseRow, 2);
  EXPECT_EQ(c.Poses.ByID(5).Name, "");
  EXPECT_EQ(c.Poses.ByID(7).PoseAnimation, 12);
  EXPECT_EQ(c.WeaponImages.ByID(2).WeaponFile, "sword");
  EXPECT_EQ(c.WeaponImages.ByID(2).WeaponRow, 1);
}

TEST(PartyLists, AbsentIDsRaiseNotFound) {
  TLcfItem items;
  // SetCount(2) provides no ID 3, so the lookup must throw and not create a record as Require
  // does.
  items.SetCount(2);
  EXPECT_THROW(items.ByID(3), ENotFoundError);
  TLcfPlayer actors;
  EXPECT_THROW(actors.ByID(1), ENotFoundError);
  TLcfJob jobs;
  jobs.SetCount(1);
  // ByIndex counts from 0, so index 1 is already past the end of a one-record list.
  EXPECT_THROW(jobs.ByIndex(1), ENotFoundError);
}

}  // namespace
}  // namespace quorin
