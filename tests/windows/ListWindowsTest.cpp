/*
 * Checks the item and skill list windows against a small database built afresh for each test, and
 * the colours chosen for hit and skill points. The fixture fills the global database first, then
 * resets the save data and points the window context at it. Tests change the inventory, the
 * actor's skills or the scene before calling Setup, then read back rows, selection, help text and
 * position.
 */
#include "windows/ListWindows.h"

#include <gtest/gtest.h>

#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "graphics/Board.h"
#include "graphics/SystemGraphic.h"
#include "input/MultiInput.h"
#include "platform/FontSource.h"

namespace quorin {
namespace {

class ListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TLcfDataBase& db = DataBase();
    db.Reset();
    db.Item.SetCount(8);
    db.Item.ByID(3).Name = "Potion";
    db.Item.ByID(3).Description = "Heals a little";
    db.Item.ByID(7).Name = "Rope";
    db.Item.ByID(7).Description = "Climb out";
    db.Skill.SetCount(4);
    db.Skill.ByID(2).Name = "Fire";
    db.Skill.ByID(2).Description = "Burns";
    db.Skill.ByID(4).Name = "Song";
    db.Skill.ByID(4).SkillType = 5;
    db.System.SetStartParty({1});
    SaveData().ResetAll();
    // Set after ResetAll so that the reset cannot replace it; the battle test switches it before
    // its second window.
    scene = EScene::Menu;
    system.SystemSheet.SetSize(160, 80);
    context.System = &system;
    context.Input = &input;
    context.Board = &board;
    context.State.Set(SaveData().System);
    context.Party.Set(SaveData().PartyInfo);
  }
  void Press(uint32_t vk) {
    input.HandleEvent({platform::TEventKind::KeyDown, vk});
    // Polling before the key-up lets the window's next Update see the press.
    input.Poll();
    input.HandleEvent({platform::TEventKind::KeyUp, vk});
  }

  platform::TKeyState keys;
  TMultiInput input{keys};
  platform::THeadlessFontSource fonts;
  TLcfSystemGraphic system{fonts};
  TKireloBoard board;
  TWindowContext context;
  EScene& scene = SaveData().System.SceneNumber;
};

TEST_F(ListWindowTest, MenuItemsComeFromTheInventoryWithTheirHelp) {
  // Added out of ID order and in quantities 2 and 5: the expected count of 2 is of different
  // items, not of pieces.
  SaveData().PartyInfo.AddItem(7, 2);
  SaveData().PartyInfo.AddItem(3, 5);
  TLcfItemWindow w(context);
  w.Setup(nullptr);
  EXPECT_EQ(w.ItemCount, 2);
  EXPECT_EQ(w.Y, 32);
  EXPECT_EQ(w.SelectedItem(), 3);  // the inventory is in ID order
  EXPECT_EQ(w.Help.Text(),
            "Heals\x01"
            "a\x01"
            "little");
  Press(0x27);  // right
  w.Update();
  EXPECT_EQ(w.SelectedItem(), 7);
  EXPECT_EQ(w.Help.Text(),
            "Climb\x01"
            "out");
  w.Hide();
  EXPECT_FALSE(w.Help.IsCreated());
}

TEST_F(ListWindowTest, BattleSkillSubsetListsOnlyItsKind) {
  TLcfgPlayerItem& actor = SaveData().Players.ByID(1);
  actor.LearnSkill(2);
  actor.LearnSkill(4);
  TLcfSkillWindow menu(context);
  menu.Setup(&actor);
  EXPECT_EQ(menu.ItemCount, 2);
  EXPECT_TRUE(menu.StatusLine.IsCreated());
  // Takes a skill ID, not a row: 4 is valid though the list has two rows.
  menu.SelectSkill(4);
  EXPECT_EQ(menu.SelectedSkill(), 4);

  // Battle commands: 1 attack, 2 subset (kind 4), 3 subset (kind 5).
  TLcfBattleCMD& commands = DataBase().Battle.BattleCommands;
  commands.SetCount(3);
  commands.ByID(2).CommandType = 2;
  commands.ByID(3).CommandType = 2;
  scene = EScene::Battle;
  TLcfSkillWindow battle(context);
  // Command 3 is the second subset, so it lists kind 5: Song stays and Fire drops out.
  battle.Setup(&actor, 3);
  EXPECT_EQ(battle.ItemCount, 1);
  EXPECT_EQ(battle.SelectedSkill(), 4);
  EXPECT_EQ(battle.Y, 160);  // traditional battle: over the status window
  EXPECT_FALSE(battle.StatusLine.IsCreated());
}

// A quarter of the maximum still counts as low: 25 of 100 gives 4, 26 gives 0. Zero hit points
// have their own colour, while zero skill points of zero share the low one.
TEST(ListWindowColours, HitAndSkillPointColours) {
  EXPECT_EQ(HpColour(0, 100), 5);
  EXPECT_EQ(HpColour(25, 100), 4);
  EXPECT_EQ(HpColour(26, 100), 0);
  EXPECT_EQ(SpColour(0, 0), 4);
  EXPECT_EQ(SpColour(10, 20), 0);
}

}  // namespace
}  // namespace quorin
