/*
 * Checks the saved state of actors: experience and levels, class changes, equipment, commands,
 * damage, automatic actions and the save record. The base fixture supplies a small database and
 * save data; PlayerTest adds skills, states and items and then calls ResetAll, which builds the
 * actors from the database. Starting skills and equipment are taken at that moment, so a test that
 * edits them calls ResetAll again, while experience curves and names are read when asked for and
 * may be changed later. Actors share the party's inventory: Equip moves items through it,
 * SetEquipment does not.
 */
#include <gtest/gtest.h>

#include <limits>

#include "battlers/Actor.h"
#include "tests/support/StateFixture.h"

namespace quorin::testing {
namespace {

class PlayerTest : public TStateTest {
 protected:
  void SetUp() override {
    TStateTest::SetUp();
    for (int id = 2; id <= 7; ++id) Skill(id).Name = "Skill" + std::to_string(id);
    for (int id = 2; id <= 4; ++id) State(id).Persistence = 1;
    // Items: 2 weapon, 3 shield, 4 two-handed weapon, 5 cursed two-handed
    // weapon, 6 armour forcing state 3, 7 helmet, 8 medicine.
    Item(2).ItemType = 1;
    Item(2).AttackBonus = 5;
    Item(3).ItemType = 2;
    Item(3).DefenseBonus = 4;
    Item(4).ItemType = 1;
    Item(4).TwoHanded = 1;
    Item(5).ItemType = 1;
    Item(5).TwoHanded = 1;
    Item(5).Cursed = 1;
    Item(6).ItemType = 3;
    Item(6).StateMode = 1;
    Item(6).StateSetSize = 3;
    // Sets are counted from zero while ids start at 1, so the third entry is state 3.
    Item(6).StateSet = {0, 0, 1};
    Item(7).ItemType = 4;
    Item(8).ItemType = 6;
    SaveData().ResetAll();
  }
  static TLcfgPlayerItem& Alex() { return ActorAt(1); }
  // The lines the actors pushed into the message pool.
  std::vector<std::string>& messages = Headless.Messages.Lines;
};

// Level n costs n - 1 steps. For inflation of zero or more, step k adds base + inflation x k +
// correction: with 300 and 300, level 3 is 600 + 900 = 1500, and a correction of 10 adds 2 x 10.
// Level 1 and below cost nothing, and the sum stops at 10000000.
TEST_F(PlayerTest, ExpForLevel) {
  const struct {
    int32_t base, inflation, correction;
    int64_t level;
    int32_t expect;
  } cases[] = {
      {300, 300, 0, 1, 0},
      {300, 300, 0, 0, 0},
      {300, 300, 0, 2, 600},
      {300, 300, 0, 3, 1500},
      {300, 300, 10, 3, 1520},
      {1, 1, 1, 99, 5047},  // 98 x 2 + 99 x 98 / 2
      {5000000, 0, 0, 2, 5000000},
      {5000000, 0, 0, 3, 10000000},         // past the cap
      {6000000, -2000000, 0, 3, 10000000},  // the first step already passed it
      {1000, -100, 0, 3, 1700},
      {300, 300, 0, int64_t{1} << 40, 10000000},  // huge levels from data, at once
      {0, 0, 0, int64_t{1} << 40, 0},
  };
  TLcfPlayerItem& db = DataBase().Player.ByID(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.base << " " << c.inflation << " " << c.level);
    db.ExpBase = c.base;
    db.ExpInflation = c.inflation;
    db.ExpCorrection = c.correction;
    EXPECT_EQ(Alex().ExpForLevel(c.level), c.expect);
  }
}

TEST_F(PlayerTest, MaxLevelStopsBelowTheExperienceCap) {
  TLcfPlayerItem& db = DataBase().Player.ByID(1);
  db.ExpBase = 1000000;
  db.ExpInflation = 0;
  // Level 11 would cost 10 x 1000000 = 10000000, which is the cap, so 10 is the last level that
  // can be reached.
  EXPECT_EQ(Alex().MaxLevel(), 10);
  // The largest 64-bit number must not overflow when added; the total stops one below the cap.
  Alex().GainExp(std::numeric_limits<int64_t>::max(), false);
  EXPECT_EQ(Alex().Level, 10);
  EXPECT_EQ(Alex().Exp, 9999999);
  Alex().GainExp(5, false);
  EXPECT_EQ(Alex().Level, 10);
  db.FinalLevel = 5;
  EXPECT_EQ(Alex().MaxLevel(), 5);
  db.FinalLevel = 100000;  // limited to 99
  // Cheap levels take the experience limit out of play, so that the limit of 99 alone decides.
  db.ExpBase = 1;
  EXPECT_EQ(Alex().MaxLevel(), 99);
}

TEST_F(PlayerTest, GainExpPushesOneLevelMessageAndTheSkillsLearned) {
  DataBase().Vocabulary.LevelLabel = "LV";
  DataBase().Vocabulary.LevelUpText = "Level up!";
  DataBase().Vocabulary.SkillLearnedText = " learned!";
  TLcfPlayerItem& db = DataBase().Player.ByID(1);
  const struct { int32_t level, skill; } learning[] = {{1, 4}, {3, 2}, {5, 3}, {200, 5}};
  for (const auto& l : learning) {
    TLcfPlayerLearningItem& entry = db.Learning.Append();
    entry.LearnLevel = l.level;
    entry.LearnSkill = l.skill;
  }
  SaveData().ResetAll();
  // The level 1 skill comes with the reset, and the level 200 one stays out of reach.
  EXPECT_EQ(Alex().Skills, (std::vector<uint16_t>{4}));
  Alex().GainExp(9999999, true);
  EXPECT_EQ(Alex().Level, 99);
  // 98 levels at once give a single level line; byte 1 parts its two halves, and an empty line
  // closes the message.
  EXPECT_EQ(messages, (std::vector<std::string>{"Alex LV 99\x01Level up!", "Skill2 learned!",
                                                "Skill3 learned!", ""}));
  // Kept in order of id, not in the order learned.
  EXPECT_EQ(Alex().Skills, (std::vector<uint16_t>{2, 3, 4}));
  messages.clear();
  Alex().GainExp(1, true);  // no level: nothing to say
  EXPECT_TRUE(messages.empty());
  Alex().LoseLevels(200);
  EXPECT_EQ(Alex().Level, 1);
  EXPECT_EQ(Alex().Exp, 0);
  EXPECT_EQ(Alex().Skills, (std::vector<uint16_t>{2, 3, 4}));  // nothing forgotten
  Alex().GainLevels(4, false);
  EXPECT_EQ(Alex().Level, 5);
  // Gaining levels sets the experience to the exact threshold, which is why losing a single point
  // below costs a level.
  EXPECT_EQ(Alex().Exp, Alex().ExpForLevel(5));
  Alex().LoseExp(1);
  EXPECT_EQ(Alex().Level, 4);
  Alex().GainLevels(std::numeric_limits<int32_t>::max(), false);
  EXPECT_EQ(Alex().Level, 99);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PlayerTest, BonusesAreClampedAndLowerHitPoints) {
  TLcfgPlayerItem& a = Alex();
  EXPECT_EQ(a.Hp, 100);
  a.ChangeBonus(0, -30);
  EXPECT_EQ(a.MaxHp(), 70);
  EXPECT_EQ(a.Hp, 70);
  // The bonus and the resulting maximum are limited separately: 100 + 9999 still gives 9999.
  a.ChangeBonus(0, int64_t{1} << 40);
  EXPECT_EQ(a.MaxHpBonus, 9999);
  EXPECT_EQ(a.MaxHp(), 9999);
  a.ChangeBonus(2, -5000);
  EXPECT_EQ(a.AttackBonus, -999);
  // 20 - 999 would be far below zero; attack stops at 1, while maximum SP may drop to 0 (50 - 60).
  EXPECT_EQ(a.BaseAttack(), 1);
  a.ChangeBonus(1, -60);
  EXPECT_EQ(a.MaxSp(), 0);
  EXPECT_EQ(a.Sp, 0);
}

class ChangeClassTest : public PlayerTest {
 protected:
  // Sets up an actor at level 5 with own skill 2 and weapon 2, and a class 1 that teaches skill 5
  // at level 1, 6 at level 2 and 7 at level 50. The weapon goes through the inventory, so taking
  // it off later shows as one held.
  void SetUp() override {
    PlayerTest::SetUp();
    TLcfPlayerItem& db = DataBase().Player.ByID(1);
    TLcfPlayerLearningItem& own = db.Learning.Append();
    own.LearnLevel = 1;
    own.LearnSkill = 2;
    TLcfJobItem& job = Record(DataBase().Job, 1);
    FlatCurves(job.ParameterCurves, {200, 80, 30, 30, 30, 30});
    // The first 99 entries are maximum HP by level: 210 at level 1, 250 at level 5.
    for (int l = 1; l <= 99; ++l) job.ParameterCurves[static_cast<size_t>(l - 1)] = 200 + 10 * l;
    job.TwoWeapons = 1;
    const struct { int32_t level, skill; } learning[] = {{1, 5}, {2, 6}, {50, 7}};
    for (const auto& l : learning) {
      TLcfJobLearningItem& entry = job.Learning.Append();
      entry.LearnLevel = l.level;
      entry.LearnSkill = l.skill;
    }
    SaveData().ResetAll();
    Alex().GainLevels(4, false);
    Party().AddItem(2, 1);
    Alex().Equip(0, 2);
  }
};

TEST_F(ChangeClassTest, SkillModes) {
  // Mode 0 keeps the old skills, 1 replaces them with the class's skills up to the current level,
  // 2 joins both. Skill 7 needs level 50 and stays out; at level 1 skill 6 drops out as well.
  const struct {
    int mode;
    bool keepLevelOne;
    std::vector<uint16_t> skills;
    int32_t level;
  } cases[] = {
      {0, false, {2}, 5},
      {1, false, {5, 6}, 5},
      {2, false, {2, 5, 6}, 5},
      {1, true, {5}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Run again so that each case starts from the same actor and not from the one the last case
    // left.
    SetUp();
    Alex().ChangeClass(1, c.keepLevelOne, false, 3, c.mode);
    EXPECT_EQ(Alex().Skills, c.skills);
    EXPECT_EQ(Alex().Level, c.level);
    EXPECT_EQ(Alex().Equipment[0], 0);  // the class changed: everything taken off
    EXPECT_EQ(Party().OwnedCount(2), 1);
    EXPECT_TRUE(Alex().TwoWeapons);
    EXPECT_TRUE(Alex().OwnCommands);
  }
}

TEST_F(ChangeClassTest, ParameterModes) {
  const struct {
    int mode;
    int32_t maxHp;
  } cases[] = {
      {0, 100},  // keeps the old value
      {1, 50},   // halves it
      {2, 210},  // the class's level-1 value
      {3, 250},  // the class's own value at level 5
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    Alex().ChangeClass(1, false, false, c.mode, 1);
    EXPECT_EQ(Alex().MaxHp(), c.maxHp);
    EXPECT_EQ(Alex().Hp, std::min(100, c.maxHp));
  }
}

TEST_F(ChangeClassTest, SameClassKeepsSkillsAndEquipment) {
  // The real change of class: it leaves skills 5 and 6 and puts the weapon back into the
  // inventory, where Equip finds it below.
  Alex().ChangeClass(1, false, false, 3, 1);
  messages.clear();
  Alex().LearnSkill(3);
  Alex().Equip(0, 2);
  ASSERT_EQ(Alex().Equipment[0], 2);
  Alex().ChangeClass(1, false, true, 3, 0);
  EXPECT_EQ(Alex().Skills, (std::vector<uint16_t>{3, 5, 6}));
  EXPECT_EQ(Alex().Equipment[0], 2);
  EXPECT_EQ(Alex().Level, 5);
  EXPECT_TRUE(messages.empty());  // no change of class, no messages
  // Unknown classes are ignored.
  Alex().ChangeClass(9, false, false, 0, 0);
  EXPECT_EQ(Alex().ClassId, 1);
}

TEST_F(PlayerTest, EquipmentRules) {
  TLcfgPlayerItem& a = Alex();
  EXPECT_TRUE(a.CanEquip(0, 2));
  EXPECT_FALSE(a.CanEquip(0, 3));
  EXPECT_TRUE(a.CanEquip(1, 3));
  EXPECT_FALSE(a.CanEquip(1, 2));  // one weapon only
  EXPECT_TRUE(a.CanEquip(2, 6));
  EXPECT_TRUE(a.CanEquip(0, 0));
  EXPECT_FALSE(a.CanEquip(0, 999));
  // Slots run from 0 to 4; another number is an error of the caller, not a plain no.
  EXPECT_THROW(a.CanEquip(5, 2), EQuorinError);
  Item(7).ActorSetSize = 1;
  // Entry 0 is actor 1, who is barred from the helmet.
  Item(7).ActorSet = {0};
  EXPECT_FALSE(a.CanEquip(3, 7));
  a.TwoWeapons = 1;
  EXPECT_TRUE(a.CanEquip(1, 2));
  a.TwoWeapons = 0;

  TLcfgPartyInfo& p = Party();
  p.AddItem(2, 1);
  p.AddItem(3, 1);
  p.AddItem(4, 1);
  a.Equip(0, 2);
  a.Equip(1, 3);
  EXPECT_EQ(p.OwnedCount(2), 0);
  EXPECT_EQ(p.OwnedCount(3), 0);
  EXPECT_EQ(a.BaseAttack(), 25);
  EXPECT_EQ(a.BaseDefense(), 24);
  // A two-handed weapon puts the shield back into the inventory.
  a.Equip(0, 4);
  EXPECT_EQ(a.Equipment[0], 4);
  EXPECT_EQ(a.Equipment[1], 0);
  EXPECT_EQ(p.OwnedCount(2), 1);
  EXPECT_EQ(p.OwnedCount(3), 1);
  EXPECT_EQ(p.OwnedCount(4), 0);
  // A cursed two-handed weapon keeps the shield hand empty.
  p.AddItem(5, 1);
  a.Equip(0, 5);
  a.Equip(1, 3);
  EXPECT_EQ(a.Equipment[1], 0);
  EXPECT_EQ(p.OwnedCount(3), 1);
  // Armour that forces a persistent state: it cannot be removed while worn.
  p.AddItem(6, 1);
  a.Equip(2, 6);
  EXPECT_TRUE(a.HasState(3));
  a.RemoveState(3);
  EXPECT_TRUE(a.HasState(3));
  a.Unequip(2);
  EXPECT_FALSE(a.HasState(3));
  EXPECT_EQ(p.OwnedCount(6), 1);
  // Candidates for the weapon slot: the weapons held (2 and 4) plus "none".
  EXPECT_EQ(a.EquipCandidateCount(0), 3);
  // Item 5 is worn and so not among those held; "none" comes last.
  EXPECT_EQ(a.EquipCandidateAt(0, 0), 2);
  EXPECT_EQ(a.EquipCandidateAt(0, 1), 4);
  EXPECT_EQ(a.EquipCandidateAt(0, 2), 0);
  // SetEquipment: no inventory, only the two-handed pair rule.
  a.SetEquipment(1, 3);
  EXPECT_EQ(a.Equipment[0], 0);  // the cursed weapon gave way
  // Whichever of the pair is set last stays: the shield pushed out the weapon, now the weapon
  // pushes out the shield, and the count of shields held does not change.
  a.SetEquipment(0, 4);
  EXPECT_EQ(a.Equipment[1], 0);
  EXPECT_EQ(p.OwnedCount(3), 1);
}

TEST_F(PlayerTest, InitialEquipmentDropsTheShieldBesideATwoHandedWeapon) {
  TLcfPlayerItem& db = DbActor(2, {100, 50, 20, 20, 20, 20});
  db.InitialEquipment = {4, 3, 6, 0, 0};
  SaveData().ResetAll();
  TLcfgPlayerItem& b = ActorAt(2);
  EXPECT_EQ(b.Equipment, (std::array<uint16_t, 5>{4, 0, 6, 0, 0}));
  EXPECT_TRUE(b.HasState(3));
  EXPECT_EQ(Party().OwnedCount(3), 0);  // no inventory involved
}

TEST_F(PlayerTest, ChangeCommand) {
  Record(DataBase().Battle.BattleCommands, 5);
  // 0xFFFFFFFF is -1 as a signed number and marks an unused place.
  DataBase().Player.ByID(1).BattleCommands = {1,          2,          3,         0xFFFFFFFF,
                                              0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  TLcfgPlayerItem& a = Alex();
  const auto list = [&] {
    std::vector<int32_t> out;
    for (int i = 0; i < 7; ++i)
      out.push_back(static_cast<int32_t>(a.Commands[static_cast<size_t>(i)]));
    return out;
  };
  EXPECT_EQ(a.CommandAt(2), 3);  // the database's list
  a.ChangeCommand(5, false);     // not in the list: the list only becomes the actor's
  EXPECT_TRUE(a.OwnCommands);
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 2, 3, -1, -1, -1, -1}));
  a.ChangeCommand(4, true);
  // From the first addition on, a 0 follows the last command and moves along as commands come and
  // go.
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 2, 3, 4, 0, -1, -1}));
  a.ChangeCommand(2, true);  // already there
  a.ChangeCommand(9, true);  // no such command
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 2, 3, 4, 0, -1, -1}));
  a.ChangeCommand(2, false);
  EXPECT_EQ(list(), (std::vector<int32_t>{1, 3, 4, 0, -1, -1, -1}));
  // Removing command 0 clears the whole list down to that 0.
  a.ChangeCommand(0, false);
  EXPECT_EQ(list(), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(a.CommandAt(6), -1);
  // An index outside the list gives -1 too, the same as an unused place.
  EXPECT_EQ(a.CommandAt(-1), -1);
}

TEST_F(PlayerTest, IdsOutsideTheDatabaseDoNothing) {
  TLcfgPlayerItem& a = Alex();
  a.LearnSkill(99);
  a.LearnSkill(65536 + 2);  // would alias skill 2 in 16 bits
  a.LearnSkill(0);
  EXPECT_TRUE(a.Skills.empty());
  Party().AddItem(2, 1);
  // The id is checked before it is cut to 16 bits; otherwise weapon 2, which is held, would be put
  // on.
  a.Equip(0, 65536 + 2);
  a.SetEquipment(0, 65536 + 2);
  EXPECT_EQ(a.Equipment[0], 0);
  EXPECT_EQ(Party().OwnedCount(2), 1);
  a.AddState(65536 + 2);
  EXPECT_FALSE(a.HasState(2));
  a.ChangeClass(-4, false, false, 0, 0);
  EXPECT_EQ(a.ClassId, -1);
}

TEST_F(PlayerTest, NamesEqualToTheDatabaseFollowIt) {
  TLcfgPlayerItem& a = Alex();
  a.SetName("Alex");
  // A name equal to the database's is stored as the single byte 1, which makes GetName follow
  // later changes there.
  EXPECT_EQ(a.Name, "\x01");
  DataBase().Player.ByID(1).Name = "Alexander";
  EXPECT_EQ(a.GetName(), "Alexander");
  a.SetName("Bo");
  EXPECT_EQ(a.GetName(), "Bo");
  DataBase().Player.ByID(1).SpriteName = "Hero";
  DataBase().Player.ByID(1).SpriteTransparent = 1;
  a.SetSprite("Hero", 0, true);
  EXPECT_EQ(a.SpriteName, "");
  EXPECT_EQ(a.CurrentSpriteTransparent(), 3);
  a.SetSprite("Ghost", 2, false);
  EXPECT_EQ(a.CurrentSpriteName(), "Ghost");
  EXPECT_EQ(a.CurrentSpriteIndex(), 2);
  EXPECT_EQ(a.CurrentSpriteTransparent(), 0);
}

TEST_F(PlayerTest, RowsByBattleCondition) {
  DbActor(2, {100, 50, 200, 20, 20, 20});
  DbActor(3, {100, 50, 20, 100, 20, 20});
  SaveData().ResetAll();
  TLcfgPlayerItem& attacker = ActorAt(2);
  TLcfgPlayerItem& target = ActorAt(3);
  attacker.Row = 0;
  target.Row = 1;
  int& condition = WorldLinks().Battle.Condition;
  // 75 before rows; the front row x 125 div 100 = 93, the back row x 75 div 100.
  const struct {
    int condition;
    int32_t damage;
  } cases[] = {{0, 69}, {1, 69}, {2, 75}, {3, 69}, {4, 75}};
  for (const auto& c : cases) {
    condition = c.condition;
    EXPECT_EQ(attacker.NormalAttackDamage(target), c.damage) << c.condition;
  }
  // Condition 2 turns the rows round: row 1 attacks as the front and row 0 defends as the back, so
  // 75 x 125 div 100 = 93 and 93 x 75 div 100 = 69. In the loop above the same rule cancels both
  // changes and leaves 75.
  condition = 2;
  attacker.Row = 1;
  target.Row = 0;
  EXPECT_EQ(attacker.NormalAttackDamage(target), 69);
}

TEST_F(PlayerTest, PhysicalSkillAttributesNeedTheWeapon) {
  System().SceneNumber = EScene::Battle;
  Attribute(1).AttributeType = 0;
  Skill(2).AttributeSetSize = 1;
  Skill(2).AttributeSet = {1};
  // The skill carries attribute 1, which no worn weapon has yet.
  EXPECT_FALSE(Alex().CanUseSkill(2));
  Item(2).AttributeSetSize = 1;
  Item(2).AttributeSet = {1};
  Alex().SetEquipment(0, 2);
  EXPECT_TRUE(Alex().CanUseSkill(2));
  Skill(3).AttributeSetSize = 1;
  Skill(3).AttributeSet = {1};
  // A skill that changes resistance needs no matching weapon.
  Skill(3).AffectsResistance = 1;
  Alex().SetEquipment(0, 0);
  EXPECT_TRUE(Alex().CanUseSkill(3));
}

TEST_F(PlayerTest, StepEffects) {
  State(2).HpChangeKind = 0;
  State(2).HpStepInterval = 5;
  State(2).HpStepAmount = 10;
  State(3).SpChangeKind = 1;
  State(3).SpStepInterval = 2;
  State(3).SpStepAmount = 7;
  // Damage flashes the screen red over 6 frames, as terrain damage does.
  TLcfgScreen& screen = SaveData().Screen;
  const auto flashed = [&screen] {
    const bool damage = screen.FlashFramesLeft == 6 && screen.FlashRed == 31 &&
                        screen.FlashGreen == 10 && screen.FlashBlue == 10 &&
                        screen.FlashLevel == 20;
    // Cleared after the look, so the next call does not see an old flash.
    screen.StopFlash();
    return damage;
  };
  TLcfgPlayerItem& a = Alex();
  a.AddState(2);
  a.AddState(3);
  a.Hp = 15;
  a.Sp = 10;
  // 10 divides by both intervals: HP 15 - 10 = 5, SP 10 + 7 = 17. Step 11 divides by neither, and
  // step 15 only by 5, where 5 - 10 stops at 1.
  a.StepEffects(10);
  EXPECT_EQ(a.Hp, 5);
  EXPECT_EQ(a.Sp, 17);
  EXPECT_TRUE(flashed());
  a.StepEffects(11);
  EXPECT_EQ(a.Hp, 5);
  EXPECT_FALSE(flashed());
  a.StepEffects(15);
  EXPECT_EQ(a.Hp, 1);  // walking never kills
  EXPECT_TRUE(flashed());
}

TEST_F(PlayerTest, AutomaticActionHealsTheWoundedAlly) {
  DbActor(2, {100, 50, 20, 20, 20, 20});
  SaveData().ResetAll();
  Party().AddMember(2);
  System().SceneNumber = EScene::Battle;
  TLcfSkillItem& heal = Skill(2);
  heal.Scope = 3;
  heal.AffectsHp = 1;
  heal.Power = 50;
  heal.Variance = 0;
  Alex().LearnSkill(2);
  // 10 of 100 HP makes this the ally who gains most from the heal; target index 1 is the place in
  // the party, not the actor's id.
  ActorAt(2).Hp = 10;
  Alex().ChooseAutoAction();
  EXPECT_EQ(Alex().Action.Kind, TLcfgUnitActItem::kSkill);
  EXPECT_EQ(Alex().Action.SkillId, 2);
  EXPECT_EQ(Alex().Action.TargetKind, TLcfgUnitActItem::kOneMember);
  EXPECT_EQ(Alex().Action.TargetIndex, 1);
  // Nobody hurt and no troop: a plain attack on troop member 0.
  ActorAt(2).Hp = 100;
  Alex().ChooseAutoAction();
  EXPECT_EQ(Alex().Action.Kind, TLcfgUnitActItem::kBasic);
  EXPECT_EQ(Alex().Action.TargetKind, TLcfgUnitActItem::kOneMonster);
  // Attacking enemies at random: the target is Random(troop size).
  State(2).Restriction = 2;
  Alex().AddState(2);
  TTestTroop troop;
  troop.Members.resize(3);
  BattlerLinks().Troop.Set(troop);
  GlobalRandom().Seed(0xFFFFFFFFu);  // next seed 4160191484: x 3 >> 32 = 2
  Alex().ChooseAutoAction();
  EXPECT_EQ(Alex().Action.TargetKind, TLcfgUnitActItem::kOneMonster);
  EXPECT_EQ(Alex().Action.TargetIndex, 2);
  // The state is already on the actor, and the changed record takes effect at once: restriction 1
  // means no action.
  State(2).Restriction = 1;
  Alex().ChooseAutoAction();
  EXPECT_EQ(Alex().Action.Kind, TLcfgUnitActItem::kNone);
}

TEST_F(PlayerTest, SkillValueWeighsTheStatedSpCostWhenEquipmentHalvesIt) {
  // A self-heal of 50 on 10 / 100 HP is worth 0.5, less cost / MaxSp (50) x 0.125.
  Item(7).HalfSpCost = 1;
  Party().AddItem(7, 1);
  Alex().Equip(3, 7);
  ASSERT_EQ(Alex().Equipment[3], 7);
  TLcfSkillItem& heal = Skill(2);
  heal.Scope = 2;
  heal.AffectsHp = 1;
  heal.Power = 50;
  heal.Variance = 0;
  // Without influence from attack or spirit the heal is exactly 50, half of the maximum HP.
  heal.AttackInfluence = 0;
  heal.SpiritInfluence = 0;
  Alex().Hp = 10;
  const struct {
    int32_t percentMode, cost, percent, spent;
  } cases[] = {
      {0, 20, 0, 10},  // fixed 20, halved to 10 when cast
      {1, 0, 40, 10},  // 40 % of 50 = 20, halved to 10 when cast
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percentMode);
    heal.SpPercentMode = c.percentMode;
    heal.SpCost = c.cost;
    heal.SpPercent = c.percent;
    EXPECT_EQ(Alex().SkillSpCost(heal), c.spent);
    // 0.5 - 0.05 = 0.45: the price counted is the stated 20, although 10 is what the cast takes.
    EXPECT_DOUBLE_EQ(Alex().SkillValueOn(2, Alex()), 0.5 - 20.0 / 50 * 0.125);
  }
}

TEST_F(PlayerTest, CanUseItemAndUsableItems) {
  Item(2).UsesSkill = 1;
  Item(3).ActorSetSize = 1;
  Item(3).ActorSet = {0};
  Item(8).ActorSetSize = 1;
  Item(8).ActorSet = {0};  // medicine ignores the set
  Party().AddItem(3, 2);
  Party().AddItem(8, 120);
  EXPECT_FALSE(Alex().CanUseItem(3));
  EXPECT_TRUE(Alex().CanUseItem(8));
  EXPECT_FALSE(Alex().CanUseItem(7));  // not held
  EXPECT_FALSE(Alex().CanUseItem(0));
  Alex().SetEquipment(0, 2);
  Alex().UsableItems();
  // Item 2, worn and not held, counts once. Item 3 is listed although Alex may not use it, and 120
  // of item 8 show as 99.
  EXPECT_EQ(Alex().UsableItemList,
            (std::vector<std::pair<uint16_t, uint8_t>>{{2, 1}, {3, 2}, {8, 99}}));
}

TEST_F(PlayerTest, PartyAnimationFlashesShakesAndSounds) {
  UseGameFiles({"Sound/Hit.wav"});
  auto audio = InstallAudio();
  TLcfAnimationItem& animation = Record(DataBase().Animation, 1);
  animation.Frames.SetCount(3);
  TLcfAnimationTimingItem& timing = animation.Timings.Append();
  // Timing frames count from 1, so this is the frame called 1 below.
  timing.TimingFrame = 2;
  timing.FlashScope = 1;
  timing.FlashStrength = 12;
  timing.Shake = 1;
  timing.TimingSound.FileName = "Hit";
  TLcfgPlayer& players = SaveData().Players;
  players.PlayAnimation(1, false, 0);
  // Each frame takes two updates: the flash comes on the even one, its sound on the odd one after
  // it. Three frames make six updates.
  players.UpdateAnimation();  // counter 1: frame 0, its (empty) sounds
  EXPECT_TRUE(audio->Calls.empty());
  EXPECT_EQ(Alex().ShakeFrames, 0);
  players.UpdateAnimation();                   // counter 2: frame 1 flashes and shakes actor 1
  EXPECT_DOUBLE_EQ(Alex().FlashStrength, 14);  // 12 x 7 div 6
  EXPECT_EQ(Alex().ShakeFrames, 30);
  players.UpdateAnimation();  // counter 3: the sound of frame 1
  EXPECT_EQ(audio->Calls, (std::vector<std::string>{"sound /game/Sound/Hit.wav 100 100 50"}));
  players.UpdateAnimation();
  players.UpdateAnimation();
  EXPECT_TRUE(players.Animation.Playing);
  players.UpdateAnimation();  // counter 6 = twice the three frames
  EXPECT_FALSE(players.Animation.Playing);
  // Animation 0 shows nothing and does not fail.
  players.PlayAnimation(0, false, -1);
  players.UpdateAnimation();
  EXPECT_FALSE(players.Animation.Playing);
}

TEST_F(PlayerTest, SaveRecordRoundTrip) {
  DbActor(2, {100, 50, 20, 20, 20, 20});
  Record(DataBase().Job, 1);
  SaveData().ResetAll();
  TLcfgPlayerItem& a = Alex();
  a.SetName("Zed");
  a.SetTitle("Knight");
  a.SetSprite("Knight", 3, true);
  a.FaceName = "Faces";  // set directly: no face file in this test
  a.FaceIndex = 2;
  a.GainLevels(6, false);
  a.ChangeBonus(0, 20);
  a.ChangeBonus(5, -4);
  a.LearnSkill(3);
  a.LearnSkill(2);
  a.SetEquipment(0, 2);
  a.SetEquipment(2, 6);
  a.Hp = 33;
  a.Sp = 7;
  a.AddState(3);
  a.ChangeCommand(1, true);
  a.Row = 1;
  a.ClassId = 1;
  a.AutoBattle = 1;
  a.BattlerAnimation = 2;
  const TBytes first = SaveData().Players.Encode();
  TLcfgPlayer read;
  read.Decode(first);
  ASSERT_EQ(read.Count(), 2u);
  const TLcfgPlayerItem& r = read.ByID(1);
  EXPECT_EQ(r.GetName(), "Zed");
  EXPECT_EQ(r.Level, 7);
  EXPECT_EQ(r.Skills, (std::vector<uint16_t>{2, 3}));
  EXPECT_EQ(r.Equipment, (std::array<uint16_t, 5>{2, 0, 6, 0, 0}));
  EXPECT_TRUE(r.HasState(3));
  EXPECT_EQ(r.ClassId, 1);
  // Equal bytes after a second encoding cover the saved fields that are not checked one by one.
  EXPECT_EQ(read.Encode(), first);
}

TEST_F(PlayerTest, LoadedActorsAreCompletedToTheDatabase) {
  DbActor(2, {100, 50, 20, 20, 20, 20});
  DbActor(3, {100, 50, 20, 20, 20, 20});
  SaveData().ResetAll();
  TLcfgPlayer only;
  // The save holds actor 2 alone; decoding adds actors 1 and 3 from the database and leaves level
  // 9 as it was loaded.
  only.Require(2).Clear();
  only.ByID(2).Level = 9;
  TLcfgPlayer read;
  read.Decode(only.Encode());
  ASSERT_EQ(read.Count(), 3u);
  EXPECT_EQ(read.ByID(2).Level, 9);
  EXPECT_EQ(read.ByID(1).Level, 1);
  EXPECT_EQ(read.ByID(3).Hp, 100);
}

}  // namespace
}  // namespace quorin::testing
