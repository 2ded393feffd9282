#include <gtest/gtest.h>

#include <map>

#include "battlers/Battler.h"
#include "tests/support/StateFixture.h"

namespace quorin::testing {
namespace {

// A battler with parameters set by the test (the monster side of the rules).
class TTestUnit final : public TLcfgUnitItem {
 public:
  int32_t MaxHpValue = 100, MaxSpValue = 50;
  int32_t AttackValue = 20, DefenseValue = 20, SpiritValue = 20, AgilityValue = 20;
  std::map<int32_t, int> AttributeRanks;
  std::vector<int32_t> AttackAttributes;
  bool Half = false;

  TTestUnit() { Clear(); }
  std::string GetName() const override { return "Slime"; }
  int32_t MaxHp() const override { return MaxHpValue; }
  int32_t MaxSp() const override { return MaxSpValue; }
  int32_t BaseAttack() const override { return AttackValue; }
  int32_t BaseDefense() const override { return DefenseValue; }
  int32_t BaseSpirit() const override { return SpiritValue; }
  int32_t BaseAgility() const override { return AgilityValue; }
  int32_t HandAgility() const override { return AgilityValue; }
  int AttributeRank(int32_t a) const override {
    const auto it = AttributeRanks.find(a);
    return it == AttributeRanks.end() ? 2 : it->second;
  }
  int StateRank(int32_t) const override { return 2; }
  bool HasAttackAttribute(int32_t a) const override {
    return std::find(AttackAttributes.begin(), AttackAttributes.end(), a) != AttackAttributes.end();
  }
  double CriticalRate() const override { return 0; }
  int32_t HitRate() const override { return 90; }
  bool HalfSpCost() const override { return Half; }
  bool SameSide(const TLcfgUnitItem& other) const override { return other.IsMonster(); }
  bool IsActor() const override { return false; }
  bool IsMonster() const override { return true; }
  void ChooseAutoAction() override { Action.Kind = TLcfgUnitActItem::kBasic; }
};

class UnitTest : public TStateTest {
 protected:
  void SetUp() override {
    TStateTest::SetUp();
    for (int id = 2; id <= 6; ++id) State(id).Persistence = 0;
  }
  TTestUnit unit;
};

TEST_F(UnitTest, HalveAndDoubleRules) {
  // State 3 halves attack and spirit, state 5 doubles them.
  State(3).ParameterEffect = 0;
  State(3).ChangesAttack = State(3).ChangesSpirit = 1;
  State(5).ParameterEffect = 1;
  State(5).ChangesAttack = State(5).ChangesSpirit = 1;
  const struct {
    int32_t base;
    std::vector<int32_t> states;
    int32_t attack, spirit;
  } cases[] = {
      {40, {}, 40, 40},
      {40, {3}, 20, 20},
      {40, {5}, 80, 80},
      {1, {3}, 1, 1},             // halving never goes below 1
      {5, {3, 5}, 5, 2},          // attack: both cancel; spirit: the first state decides
      {9999, {5}, 19998, 19998},  // no bound after doubling
      {0, {}, 1, 1},              // at least 1 before the states
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    unit.Clear();
    unit.AttackValue = unit.SpiritValue = c.base;
    for (int32_t s : c.states) unit.AddState(s);
    EXPECT_EQ(unit.Attack(), c.attack);
    EXPECT_EQ(unit.Spirit(), c.spirit);
  }
  // Spirit with the doubling state first in ID order doubles.
  State(2).ParameterEffect = 1;
  State(2).ChangesSpirit = 1;
  unit.Clear();
  unit.SpiritValue = 10;
  unit.AddState(2);
  unit.AddState(3);
  EXPECT_EQ(unit.Spirit(), 20);
}

TEST_F(UnitTest, ParameterModifiersStayWithinHalfAndDoubleTheBase) {
  unit.DefenseValue = 15;
  EXPECT_EQ(unit.ChangeParameter(3, -100), -7);
  EXPECT_EQ(unit.Defense(), 8);
  EXPECT_EQ(unit.ChangeParameter(3, 1000), 22);
  EXPECT_EQ(unit.Defense(), 30);
  EXPECT_EQ(unit.ChangeParameter(3, std::numeric_limits<int32_t>::max()), 0);
  EXPECT_EQ(unit.ChangeParameter(2, 5), 5);
  EXPECT_EQ(unit.ChangeParameter(1, 5), 0);  // not a parameter
  EXPECT_EQ(unit.ChangeParameter(6, 5), 0);
}

TEST_F(UnitTest, StatePriorityEviction) {
  State(2).Priority = 50;
  State(3).Priority = 60;
  State(4).Priority = 59;
  State(5).Priority = 100;
  State(6).Priority = 80;
  unit.AddState(2);
  unit.AddState(4);  // 50 > 59 - 10: both stay
  EXPECT_TRUE(unit.HasState(2));
  EXPECT_TRUE(unit.HasState(4));
  unit.AddState(3);  // 50 <= 60 - 10: the older state goes
  EXPECT_FALSE(unit.HasState(2));
  EXPECT_TRUE(unit.HasState(4));
  EXPECT_TRUE(unit.HasState(3));
  unit.Clear();
  unit.AddState(5);
  unit.AddState(6);  // 80 <= 100 - 10: removed at once
  EXPECT_TRUE(unit.HasState(5));
  EXPECT_FALSE(unit.HasState(6));
  // States outside the database change nothing.
  unit.AddState(0);
  unit.AddState(7);
  unit.AddState(65536 + 5);
  unit.RemoveState(65536 + 5);
  EXPECT_TRUE(unit.HasState(5));
}

TEST_F(UnitTest, WorstStateAndRanking) {
  State(1).Priority = 100;
  State(2).Priority = 50;
  State(3).Priority = 50;
  State(4).Priority = 0;
  State(3).Name = "Poison";
  DataBase().Vocabulary.NormalConditionText = "Normal";
  EXPECT_EQ(unit.WorstState(), 0);
  EXPECT_EQ(unit.StateCaption(), "Normal");
  unit.AddState(4);
  EXPECT_EQ(unit.WorstState(), 4);  // priority 0 still counts
  State(4).Priority = 45;           // not evicted by the 50s (45 > 50 - 10)
  unit.AddState(2);
  unit.AddState(3);
  EXPECT_EQ(unit.WorstState(), 3);  // equal priority: the higher ID
  EXPECT_EQ(unit.StateCaption(), "Poison");
  unit.RankStates();
  EXPECT_EQ(std::vector<int32_t>(unit.TopStates, unit.TopStates + 5),
            (std::vector<int32_t>{3, 2, 4, 0, 0}));
}

TEST_F(UnitTest, StatesBeyondTheDatabaseAreNotHeld) {
  // Counters as a save made with a larger database holds them: state 3 (of
  // the 6 there are) and state 10 (no longer defined).
  State(3).Name = "Weak";
  State(3).Priority = 10;
  State(3).ParameterEffect = 0;
  State(3).ChangesAttack = State(3).ChangesDefense = State(3).ChangesSpirit = 1;
  State(3).ChangesAgility = 1;
  DataBase().Vocabulary.NormalConditionText = "Normal";
  unit.AttackValue = unit.DefenseValue = unit.SpiritValue = unit.AgilityValue = 40;
  unit.StateTurns.assign(12, 0);
  unit.StateTurns[9] = 3;
  EXPECT_EQ(unit.StateTurnsOf(10), 0);
  EXPECT_EQ(unit.WorstState(), 0);
  EXPECT_EQ(unit.StateCaption(), "Normal");
  EXPECT_EQ(unit.StateColor(), 0);
  EXPECT_EQ(unit.Attack(), 40);
  EXPECT_EQ(unit.Agility(), 40);
  EXPECT_TRUE(unit.CanAct());
  unit.StateTurns[2] = 1;
  EXPECT_EQ(unit.StateCaption(), "Weak");
  EXPECT_EQ(unit.Attack(), 20);
  EXPECT_EQ(unit.Defense(), 20);
  EXPECT_EQ(unit.Spirit(), 20);
  EXPECT_EQ(unit.Agility(), 20);
}

TEST_F(UnitTest, HitPointOperations) {
  unit.Hp = 10;
  EXPECT_EQ(unit.DamageHp(9999, false), 9);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.PopupTimer, 127);
  EXPECT_EQ(unit.PopupText, "9999");
  unit.Hp = 10;
  EXPECT_EQ(unit.DamageHp(9999, true), 10);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_TRUE(unit.HasState(1));
  unit.PopupTimer = 5;
  EXPECT_EQ(unit.RecoverHp(50), 0);  // the knocked out are not healed
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_EQ(unit.PopupTimer, 5);
  EXPECT_EQ(unit.DamageHp(5, true), 0);
  unit.RemoveState(1);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.RecoverHp(1000), 99);
  EXPECT_EQ(unit.Hp, 100);
  EXPECT_EQ(unit.PopupTimer, 131);
  EXPECT_EQ(unit.PopupColour, 9);
  EXPECT_EQ(unit.DamageHp(30, true), 30);
  EXPECT_EQ(unit.PopupTimer, 131);
  // LoseHp shows the actual loss without killing, the amount with it.
  unit.Hp = 20;
  unit.LoseHp(50, false);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.PopupText, "19");
  unit.PopupText.clear();
  unit.LoseHp(-5, false);  // no loss: no popup
  EXPECT_EQ(unit.PopupText, "");
  unit.LoseHp(50, true);
  EXPECT_EQ(unit.Hp, 0);
  EXPECT_EQ(unit.PopupText, "50");
  unit.RecoverAll();
  EXPECT_EQ(unit.Hp, 100);
  EXPECT_FALSE(unit.HasState(1));
  EXPECT_EQ(unit.HurtHp(500), 99);
  EXPECT_EQ(unit.Hp, 1);
  EXPECT_EQ(unit.HurtHp(std::numeric_limits<int64_t>::min()), -99);  // a negative hurt heals
  EXPECT_EQ(unit.Hp, 100);
  // Skill points.
  unit.Sp = 10;
  EXPECT_EQ(unit.RecoverSp(100), 40);
  EXPECT_EQ(unit.SpendSp(60), 50);
  EXPECT_EQ(unit.Sp, 0);
}

TEST_F(UnitTest, SkillCostsAndUsability) {
  TLcfSkillItem& fixed = Skill(2);
  fixed.SpCost = 5;
  TLcfSkillItem& percent = Skill(3);
  percent.SpPercentMode = 1;
  percent.SpPercent = 5;
  unit.MaxSpValue = 30;
  EXPECT_EQ(unit.SkillSpCost(fixed), 5);
  EXPECT_EQ(unit.SkillSpCost(percent), 1);
  unit.Half = true;
  EXPECT_EQ(unit.SkillSpCost(fixed), 3);
  EXPECT_EQ(unit.SkillSpCost(percent), 0);
  unit.Half = false;

  System().SceneNumber = EScene::Battle;
  unit.Sp = 4;
  EXPECT_FALSE(unit.CanUseSkill(2));  // too dear
  unit.Sp = 5;
  EXPECT_TRUE(unit.CanUseSkill(2));
  EXPECT_FALSE(unit.CanUseSkill(0));
  EXPECT_FALSE(unit.CanUseSkill(99));
  // A state that limits skills of attack influence 3 and above.
  State(2).SkillLimited = 1;
  State(2).SkillLimit = 3;
  fixed.AttackInfluence = 3;
  unit.AddState(2);
  EXPECT_FALSE(unit.CanUseSkill(2));
  fixed.AttackInfluence = 2;
  EXPECT_TRUE(unit.CanUseSkill(2));
  // Switch skills need their battle flag; teleports never work in battle.
  Skill(4).SkillType = 3;
  Skill(4).UsableInBattle = 0;
  Skill(5).SkillType = 1;
  EXPECT_FALSE(unit.CanUseSkill(4));
  Skill(4).UsableInBattle = 1;
  EXPECT_TRUE(unit.CanUseSkill(4));
  EXPECT_FALSE(unit.CanUseSkill(5));
  // In the menu only skills on allies that do something, and the field kinds.
  System().SceneNumber = EScene::Menu;
  fixed.Scope = 0;
  fixed.AffectsHp = 1;
  EXPECT_FALSE(unit.CanUseSkill(2));
  fixed.Scope = 3;
  EXPECT_TRUE(unit.CanUseSkill(2));
  fixed.AffectsHp = 0;
  EXPECT_FALSE(unit.CanUseSkill(2));
  fixed.StateSetSize = 6;
  fixed.StateSet = {0, 0, 0, 0, 0, 1};  // state 6
  EXPECT_FALSE(unit.CanUseSkill(2));    // not persistent
  State(6).Persistence = 1;
  EXPECT_TRUE(unit.CanUseSkill(2));
  Skill(4).UsableOnField = 0;
  EXPECT_FALSE(unit.CanUseSkill(4));
  SaveData().Teleport.AddTeleportTarget(3, 1, 1, false, 0);
  EXPECT_TRUE(unit.CanUseSkill(5));
  System().SceneNumber = EScene::Field;
  EXPECT_FALSE(unit.CanUseSkill(2));
}

TEST_F(UnitTest, NormalAttackDamageWithAttributes) {
  TTestUnit target;
  unit.AttackValue = 200;
  target.DefenseValue = 100;
  EXPECT_EQ(unit.NormalAttackDamage(target), 75);  // 100 - 25
  // Attribute 1 physical at rank B (200), attribute 2 magical at rank D (50).
  Attribute(1).AttributeType = 0;
  Attribute(2).AttributeType = 1;
  target.AttributeRanks = {{1, 1}, {2, 3}};
  unit.AttackAttributes = {1};
  EXPECT_EQ(unit.NormalAttackDamage(target), 150);
  unit.AttackAttributes = {2};
  EXPECT_EQ(unit.NormalAttackDamage(target), 37);
  unit.AttackAttributes = {1, 2};
  EXPECT_EQ(unit.NormalAttackDamage(target), 75);  // 75 x 200 div 100 x 50 div 100
  // A weakened resistance moves the rank towards A.
  EXPECT_TRUE(target.WeakenResistance(1));
  EXPECT_EQ(target.EffectiveAttributeRank(1), 0);
  EXPECT_FALSE(target.WeakenResistance(1));
  unit.AttackAttributes = {1};
  EXPECT_EQ(unit.NormalAttackDamage(target), 225);  // rate A 300
  // Defense above the attack gives nothing.
  target.DefenseValue = 999;
  EXPECT_EQ(unit.NormalAttackDamage(target), 0);
}

TEST_F(UnitTest, AttributeShiftsStayWithinOneStep) {
  Record(DataBase().Attrib, 2);
  unit.AttributeRanks = {{1, 0}, {2, 4}};
  EXPECT_FALSE(unit.WeakenResistance(1));  // already rank A
  EXPECT_TRUE(unit.StrengthenResistance(1));
  EXPECT_FALSE(unit.StrengthenResistance(1));  // one step only
  EXPECT_EQ(unit.EffectiveAttributeRank(1), 1);
  EXPECT_FALSE(unit.WeakenResistance(1));  // judged by the base rank A
  EXPECT_EQ(unit.AttributeShift(1), 1);
  EXPECT_FALSE(unit.StrengthenResistance(2));  // already rank E
  EXPECT_TRUE(unit.WeakenResistance(2));
  EXPECT_EQ(unit.EffectiveAttributeRank(2), 3);
  EXPECT_FALSE(unit.WeakenResistance(3));  // no such attribute
}

TEST_F(UnitTest, SkillEffectAmountWithScriptedRandom) {
  TTestUnit target;
  TLcfSkillItem& skill = Skill(2);
  skill.Power = 100;
  skill.AttackInfluence = 0;
  skill.SpiritInfluence = 0;
  skill.Variance = 4;  // l = 100 x 4 div 10 = 40
  skill.Scope = 3;
  // Seed 0: the first draw of Random(41) is (1 x 41) >> 32 = 0, the second
  // (134775814 x 41) >> 32 = 1.
  GlobalRandom().Seed(0);
  EXPECT_EQ(unit.SkillEffectAmount(2, target), 80);
  EXPECT_EQ(unit.SkillEffectAmount(2, target), 81);
  // Against an enemy the target's defense and spirit count.
  skill.Variance = 0;
  skill.Scope = 0;
  skill.Power = 50;
  skill.AttackInfluence = 10;
  skill.SpiritInfluence = 8;
  unit.AttackValue = 60;
  unit.SpiritValue = 40;
  target.DefenseValue = 40;
  target.SpiritValue = 20;
  const uint32_t seed = GlobalRandom().SeedValue();
  EXPECT_EQ(unit.SkillEffectAmount(2, target), 76);  // 50 + 30 + 8 - (10 + 2)
  skill.IgnoreDefense = 1;
  EXPECT_EQ(unit.SkillEffectAmount(2, target), 88);
  EXPECT_EQ(GlobalRandom().SeedValue(), seed);  // no variance, no draw
  skill.IgnoreDefense = 0;
  skill.Power = -500;
  skill.Variance = 4;
  EXPECT_EQ(unit.SkillEffectAmount(2, target), 0);  // never below 0, no draw
  EXPECT_EQ(GlobalRandom().SeedValue(), seed);
}

TEST_F(UnitTest, StatesInBattleChangeTheAction) {
  System().SceneNumber = EScene::Battle;
  State(2).Restriction = 1;
  State(3).Restriction = 2;
  unit.Hp = 50;
  unit.Action.Kind = TLcfgUnitActItem::kSkill;
  unit.Charged = 1;
  unit.AddState(2);
  EXPECT_EQ(unit.Pose, poses::kState);
  EXPECT_EQ(unit.Action.Kind, TLcfgUnitActItem::kNone);
  EXPECT_EQ(unit.Charged, 0);
  EXPECT_FALSE(unit.CanAct());
  EXPECT_TRUE(unit.IsDown());
  unit.RemoveState(2);
  unit.AddState(3);  // attacks at random: a monster chooses again
  EXPECT_EQ(unit.Action.Kind, TLcfgUnitActItem::kBasic);
  unit.RemoveState(3);  // stopped attacking at random
  EXPECT_EQ(unit.Action.Kind, TLcfgUnitActItem::kNone);
  unit.Gauge = 1000;
  unit.AttackMod = 5;
  unit.AddState(1);
  EXPECT_EQ(unit.Pose, poses::kDead);
  EXPECT_EQ(unit.Gauge, 0);
  EXPECT_EQ(unit.AttackMod, 0);
  EXPECT_FALSE(unit.IsAlive());
}

TEST_F(UnitTest, ResetAfterBattleKeepsLastingStates) {
  State(2).Persistence = 1;
  State(3).Persistence = 0;
  State(4).Persistence = 1;
  State(4).AutoReleaseChance = 10;
  unit.AddState(2);
  unit.AddState(3);
  unit.AddState(4);
  unit.DefenseMod = 4;
  unit.ActState = 2;
  unit.ResetAfterBattle();
  EXPECT_TRUE(unit.HasState(2));
  EXPECT_FALSE(unit.HasState(3));
  EXPECT_FALSE(unit.HasState(4));
  EXPECT_EQ(unit.DefenseMod, 0);
  EXPECT_EQ(unit.ActState, 0);
  EXPECT_EQ(unit.Action.Kind, TLcfgUnitActItem::kNone);
}

TEST_F(UnitTest, TurnCountMatches) {
  unit.Turns = 8;
  EXPECT_TRUE(unit.TurnCountMatches(3, 5));
  EXPECT_FALSE(unit.TurnCountMatches(3, 9));
  EXPECT_TRUE(unit.TurnCountMatches(0, 8));
  EXPECT_FALSE(unit.TurnCountMatches(0, 7));
}

TEST_F(UnitTest, FlashAndShakeFrames) {
  unit.StartFlash(31, 0, 0, 30, 3);
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 20);  // 30 - 30 / 3
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 10);
  unit.UpdateEffects();
  EXPECT_DOUBLE_EQ(unit.FlashStrength, 0);
  EXPECT_EQ(unit.FlashFrames, 0);
  // Power 3, speed 4, 30 frames: the angle (6 x 30 x 4) mod 256 = 208 gives
  // sin = -0.924, t = trunc(-0.924 x 7) = -6; the step is 4, so -4.
  unit.StartShake(3, 4, 30);
  unit.UpdateEffects();
  EXPECT_EQ(unit.ShakeOffset, -4);
  EXPECT_EQ(unit.ShakeFrames, 29);
  for (int i = 0; i < 29; ++i) unit.UpdateEffects();
  EXPECT_EQ(unit.ShakeOffset, 0);
}

// Battle frames, each lowering the popup timer by 4 as the owner does, until
// the popup is first drawn (0 when it never is within 60 frames).
int FramesUntilThePopupShows(TTestUnit& unit) {
  for (int frame = 0; frame <= 60; ++frame) {
    TKireloBoard board;
    unit.DrawPopup(board, 0, 0);
    if (board.Pixel(unit.X - 18, unit.Y) != 0) return frame;
    unit.PopupTimer -= 4;
  }
  return 0;
}

// A sheet of palette index 1 stands in for the rendered text.
void PaintPopup(TTestUnit& unit) {
  unit.PopupSheet.SetPaletteEntry(1, 255, 0, 0);
  unit.PopupSheet.UpdateColors();
  unit.PopupSheet.FillRect(unit.PopupSheet.GetRect(), uint8_t{1});
}

TEST_F(UnitTest, PopupsShowWhileTheTimerIsAtMost127) {
  unit.X = 100;
  unit.Y = 100;
  // A text starts at 223: shown after 24 frames; a recovered number at 131
  // after one; a killing blow at 127 at once.
  unit.ShowPopupText("Miss");
  PaintPopup(unit);
  EXPECT_EQ(FramesUntilThePopupShows(unit), 24);
  unit.Hp = 10;
  unit.RecoverHp(5);
  PaintPopup(unit);
  EXPECT_EQ(FramesUntilThePopupShows(unit), 1);
  unit.DamageHp(9999, true);
  PaintPopup(unit);
  EXPECT_EQ(FramesUntilThePopupShows(unit), 0);
  // At 63 the popup has risen Trunc(sin(63 pi / 128) x 8) = 7 pixels; 48 of
  // the sheet's 64 columns are drawn, from X - 18.
  unit.PopupTimer = 63;
  TKireloBoard board;
  unit.DrawPopup(board, 0, 0);
  EXPECT_NE(board.Pixel(82, 93), 0);
  EXPECT_EQ(board.Pixel(82, 92), 0);
  EXPECT_NE(board.Pixel(129, 93), 0);
  EXPECT_EQ(board.Pixel(130, 93), 0);
  EXPECT_EQ(board.Pixel(81, 93), 0);
}

}  // namespace
}  // namespace quorin::testing
