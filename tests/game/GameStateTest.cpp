/*
 * Checks the save data root against a small database supplied by the fixture. The tests fill
 * database records first and then call ResetAll, which builds the actors, party, system settings,
 * pictures and screen from them. They also cover the header made from the party for the slot
 * lists, and the menu's teleport check, which draws on several parts of the root at once.
 */
#include <gtest/gtest.h>

#include "game/GameState.h"
#include "tests/support/StateFixture.h"

namespace quorin::testing {
namespace {

using SaveDataTest = TStateTest;

TEST_F(SaveDataTest, ResetAllStartsANewGameFromTheDatabase) {
  TLcfSystem& db = DataBase().System;
  DbActor(2, {120, 30, 10, 10, 10, 10}).Name = "Bea";
  DbActor(3, {80, 60, 10, 10, 10, 10});
  // The order 3, 2 differs from the database order, so the checks on Members and MemberAt(1) show
  // that the party's own order is kept.
  db.SetStartParty({3, 2});
  db.BattleMusic.FileName = "Battle";
  db.CursorSound.FileName = "Cursor";
  db.TeleportShowTransition = 4;
  // Leftovers of a game in progress.
  System().SetSwitch(4, true);
  System().SceneNumber = EScene::Menu;
  Party().AddItem(1, 3);
  Party().Gold = 50;
  SaveData().Pictures.Picture(5)->StartX = 99;
  // With 0 frames the tint applies at once, leaving a target of 10 that the reset has to bring
  // back to 100.
  SaveData().Screen.Tint(10, 10, 10, 10, 0);
  SaveData().Players.ByID(1).Level = 30;

  SaveData().ResetAll();
  EXPECT_EQ(System().SwitchCount(), 0);
  EXPECT_EQ(System().SceneNumber, EScene::Field);
  EXPECT_EQ(System().SystemMusic(1).FileName, "Battle");
  EXPECT_EQ(System().SystemSound(1).FileName, "Cursor");
  EXPECT_EQ(System().Transition(1), 4);
  // The music now playing has no database default, so it goes to kSoundOff while the battle music
  // is taken from the database.
  EXPECT_EQ(System().Music[TLcfgSystem::kCurrentMusic].FileName, kSoundOff);
  EXPECT_EQ(SaveData().Players.Count(), 3u);
  EXPECT_EQ(SaveData().Players.ByID(1).Level, 1);
  EXPECT_EQ(SaveData().Players.ByID(2).Hp, 120);
  EXPECT_EQ(Party().Members, (std::vector<uint16_t>{3, 2}));
  EXPECT_EQ(Party().MemberAt(1)->GetName(), "Bea");
  EXPECT_EQ(Party().InventoryCount(), 0);
  EXPECT_EQ(Party().Gold, 0);
  EXPECT_EQ(SaveData().Pictures.Count(), static_cast<size_t>(TLcfgPicture::kCount));
  EXPECT_EQ(SaveData().Pictures.Picture(5)->StartX, 0);
  EXPECT_EQ(SaveData().Screen.TintTargetRed, 100);
  EXPECT_EQ(SaveData().Header.SavedAt, 0.0);
}

TEST_F(SaveDataTest, HeaderTakesTheLeaderAndTheFaces) {
  DbActor(2, {100, 50, 20, 20, 20, 20}).FaceName = "Faces";
  DataBase().Player.ByID(2).FaceIndex = 6;
  SaveData().ResetAll();
  // A reference, so the checks below see each later FillHeaderFromParty.
  TLcfgSaveHeader& h = SaveData().Header;
  SaveData().FillHeaderFromParty();
  EXPECT_EQ(h.LeaderName, "Alex");
  EXPECT_EQ(h.LeaderLevel, 1);
  EXPECT_EQ(h.LeaderHP, 100);
  EXPECT_EQ(h.FaceName(1), "");  // a one-member party
  Party().Members.push_back(2);  // the face sheet is not needed here
  SaveData().FillHeaderFromParty();
  EXPECT_EQ(h.FaceName(1), "Faces");
  EXPECT_EQ(h.FaceIndex(1), 6);
  // A position without a member, even a negative one, reads as empty text or index 0.
  EXPECT_EQ(h.FaceName(4), "");
  EXPECT_EQ(h.FaceIndex(-1), 0);
  // Half a day has an exact binary form, so the plain equality check after decoding holds.
  h.SavedAt = 46000.5;
  const TBytes first = h.Encode();
  TLcfgSaveHeader read;
  read.Decode(first);
  EXPECT_EQ(read.FaceIndex(1), 6);
  EXPECT_EQ(read.SavedAt, 46000.5);
  EXPECT_EQ(read.Encode(), first);
}

// Nothing is handed in by the test: the root's own hero, teleport list and
// system state decide whether the menu may teleport.
TEST_F(SaveDataTest, TheMenuTeleportsWithTheGamesOwnTargetsUntilTheHeroFlies) {
  Skill(2).SkillType = 1;
  TLcfgPlayerItem& actor = SaveData().Players.ByID(1);
  System().SceneNumber = EScene::Menu;
  EXPECT_FALSE(actor.CanUseSkill(2)) << "no target yet";
  SaveData().Teleport.AddTeleportTarget(4, 1, 2, false, 0);
  EXPECT_TRUE(actor.CanUseSkill(2));
  SaveData().Hero.Flying = 1;
  EXPECT_FALSE(actor.CanUseSkill(2));
  // The hero lands again before teleporting is forbidden, so the last refusal can come from
  // TeleportAllowed alone.
  SaveData().Hero.Flying = 0;
  System().TeleportAllowed = 0;
  EXPECT_FALSE(actor.CanUseSkill(2));
}

}  // namespace
}  // namespace quorin::testing
