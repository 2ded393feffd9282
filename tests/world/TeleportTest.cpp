/*
 * Checks how a teleport list stores, saves and uses its targets. The first case works on lists
 * alone: it edits one, saves and reloads it, and then loads a saved list that has no entry 0. The
 * second opens two maps and an area and follows one target through to the hero's final position.
 */
#include <gtest/gtest.h>

#include "tests/support/EventFixture.h"
#include "world/Teleport.h"

namespace quorin::testing {
namespace {

using TeleportTest = TEventTest;

TEST_F(TeleportTest, TheEscapeTargetAlwaysExistsAndMapIdsBelowOneAreIgnored) {
  TLcfgTeleport list;
  // A fresh list already holds the escape target under ID 0, so Count() stays one above
  // TargetCount() from here on.
  ASSERT_EQ(list.Count(), 1u);
  list.SetEscapeTarget(2, 3, 4, true, 7);
  list.AddTeleportTarget(0, 9, 9, false, 0);
  list.AddTeleportTarget(-3, 9, 9, false, 0);
  list.RemoveTeleportTarget(0);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.EscapeTarget().MapID, 2);
  EXPECT_EQ(list.EscapeTarget().X, 3);

  list.AddTeleportTarget(5, 1, 2, false, 0);
  list.AddTeleportTarget(5, 6, 7, true, 8);  // overwrites map 5's target
  ASSERT_EQ(list.TargetCount(), 1);
  EXPECT_EQ(list.TargetAt(0).X, 6);
  EXPECT_EQ(list.TargetAt(0).SwitchID, 8);

  const TBytes saved = list.Encode();
  TLcfgTeleport loaded;
  loaded.Decode(saved);
  ASSERT_EQ(loaded.Count(), 2u);
  EXPECT_EQ(loaded.EscapeTarget().SwitchID, 7);
  EXPECT_EQ(loaded.TargetAt(0).Y, 7);
  list.RemoveTeleportTarget(5);
  EXPECT_EQ(list.TargetCount(), 0);

  // A saved list without the escape target gets it back.
  TCatalogOf<TLcfgTeleportItem> bare("Teleport target");
  bare.Require(4).MapID = 4;
  TLcfgTeleport repaired;
  repaired.Decode(bare.Encode());
  EXPECT_EQ(repaired.Count(), 2u);
  EXPECT_NE(repaired.Find(0), nullptr);
}

TEST_F(TeleportTest, UsingATargetInAnAreaGoesToItsParentMapFacingDown) {
  OpenMap(1);
  OpenMap(2);
  Game.Area(3, 2, 0, 0, 5, 5);
  Start(1, 2, 2);
  TLcfgTeleport list;
  list.AddTeleportTarget(3, 4, 6, true, 12);
  Hero.Direction = Hero.Facing = dir::kLeft;
  bool left = false;
  // ID 3 is an area inside map 2, so the hero must land on map 2, while the position and switch 12
  // come from the target itself.
  TLcfgTeleport::UseTarget(list.ByID(3), Hero, [&] { left = true; });
  EXPECT_TRUE(left);
  EXPECT_EQ(Hero.MapID, 2);
  EXPECT_EQ(Map.EnteredMapId(), 2);
  EXPECT_EQ(Hero.X, 4);
  EXPECT_EQ(Hero.Y, 6);
  EXPECT_EQ(Hero.Direction, dir::kDown);
  EXPECT_EQ(Hero.Facing, dir::kDown);
  EXPECT_TRUE(System().GetSwitch(12));
}

}  // namespace
}  // namespace quorin::testing
