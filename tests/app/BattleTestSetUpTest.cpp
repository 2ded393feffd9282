/*
 * Checks how a battle test command line becomes a starting game state and a battle request. The
 * fixture writes a small game to a temporary folder, points the program folder at it and only then
 * loads the database, since loading depends on both. TearDown resets the shared global state, so
 * that one test's game does not reach the next.
 */
#include "app/BattleTestSetUp.h"

#include <gtest/gtest.h>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "tests/support/HeadlessServices.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/WorldLinks.h"

namespace quorin {
namespace {

class BattleTestSetUp : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::TGameBuilder b;
    b.Map(1);
    b.Item(1).ItemType = 1;  // a weapon
    b.Item(2).ItemType = 6;  // medicine: usable in battle
    b.Item(3).ItemType = 0;  // a common item
    b.Item(4).ItemType = 6;
    b.Item(4).MenuOnly = 1;  // medicine for the menu only
    b.Actor(3);
    b.Terrain(2).BackgroundName = "Grass";
    b.System().BattleTestBackdrop = "TestBack";
    TLcfTestPlayer& party = b.System().BattleTestParty;
    TLcfTestPlayerItem& first = party.Append();
    first.ActorID = 3;
    first.Level = 5;
    first.Equipment = {1, 2, 0, 0, 0};  // the medicine is no armour
    TLcfTestPlayerItem& second = party.Append();
    second.ActorID = 1;
    second.Level = 3;
    // Needed for the "Grass" case below: automatic placement lets formation 0 take the terrain's
    // backdrop.
    b.Database().Battle.AutoPlacement = 1;
    b.WriteTo(dir_.Path());
    Globals().Reset();
    Globals().ProgramFolder = dir_.Path();
    DataBase().LoadDatabase();
    headless_.Install();
  }
  void TearDown() override {
    GameServices().Reset();
    WorldLinks().Reset();
    DataBase().Reset();
    Globals().Reset();
  }
  fixture::TTempDir dir_;
  testing::THeadlessServices headless_;
};

TEST_F(BattleTestSetUp, PartyItemsAndRequestFromTheCommandLine) {
  TLcfgSaveData data;
  // Three weapons owned beforehand show that filling the bag leaves other items alone.
  data.PartyInfo.AddItem(1, 3);
  TBattleRequest request;
  // The four numbers arrive in the order troop 7, formation 0, condition 2, terrain 2.
  SetUpBattleTestRun(ParseCommandLine({"BattleTest", "", "", "7", "0", "2", "2"}), data, request);
  EXPECT_EQ(data.System.SceneNumber, EScene::Battle);
  EXPECT_EQ(request.TroopId, 7);
  EXPECT_EQ(request.Formation, 0);
  EXPECT_EQ(request.Condition, 2);
  EXPECT_EQ(request.TerrainId, 2);
  EXPECT_EQ(request.EscapeAllowed, 1);
  EXPECT_EQ(request.Backdrop, "Grass");  // formation 0, automatic placement, a terrain

  ASSERT_EQ(data.PartyInfo.MemberCount(), 2);
  EXPECT_EQ(data.PartyInfo.MemberIdAt(0), 3);
  EXPECT_EQ(data.PartyInfo.MemberIdAt(1), 1);
  const TLcfgPlayerItem& a3 = data.Players.Actor(3);
  EXPECT_EQ(a3.Level, 5);
  EXPECT_EQ(a3.Equipment[0], 1);
  // Medicine 2 was listed for the second slot, but an item that does not fit is dropped to 0.
  EXPECT_EQ(a3.Equipment[1], 0);
  // Compared with MaxHp() so that the test holds no figure of its own for level 5.
  EXPECT_EQ(a3.Hp, a3.MaxHp());
  EXPECT_EQ(data.Players.Actor(1).Level, 3);

  // 99 of every item usable in battle; the others as they were.
  EXPECT_EQ(data.PartyInfo.OwnedCount(2), 99);
  EXPECT_EQ(data.PartyInfo.OwnedCount(1), 3);
  // Items 3 and 4 cover the two ways to miss the 99: a type not used in battle, and medicine
  // marked MenuOnly.
  EXPECT_EQ(data.PartyInfo.OwnedCount(3), 0);
  EXPECT_EQ(data.PartyInfo.OwnedCount(4), 0);
}

TEST_F(BattleTestSetUp, BackdropAndBadNumbers) {
  TLcfgSaveData data;
  TBattleRequest request;
  SetUpBattleTestRun(ParseCommandLine({"BattleTest", "", "", "1", "1", "0", "2"}), data, request);
  // Terrain 2 has its own backdrop, so the fallback here comes from formation 1 alone.
  EXPECT_EQ(request.Backdrop, "TestBack");  // a formation other than 0
  SetUpBattleTestRun(ParseCommandLine({"BattleTest", "", "", "1", "0", "0", "0"}), data, request);
  EXPECT_EQ(request.Backdrop, "TestBack");  // no terrain
  // The terrain number is left out, one argument fewer than above, and this must raise an error
  // rather than count as terrain 0.
  EXPECT_THROW(
      SetUpBattleTestRun(ParseCommandLine({"BattleTest", "", "", "1", "0", "0"}), data, request),
      EQuorinError);
}

}  // namespace
}  // namespace quorin
