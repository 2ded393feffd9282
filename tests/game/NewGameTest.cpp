// The save data holder over a code-built game on disk: a new game's state
// from the game's files, and which saved events a load may keep.
#include <gtest/gtest.h>

#include <vector>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/Directions.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin::testing {
namespace {

class NewGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    BattlerLinks().Reset();
    SaveData().Link();
  }
  void TearDown() override {
    WorldLinks().Reset();
    GameServices().Reset();
    Globals().Reset();
    DataBase().Reset();
    SaveData().ResetAll();
  }

  // Writes the game, loads its database and map tree and links the tree as
  // the main window does before the run-time state is reset.
  void Load() {
    Game.WriteTo(Dir.Path());
    Globals().ProgramFolder = Dir.Path();
    DataBase().LoadDatabase();
    Tree.LoadFile(Dir.File("Quorin_RT.lmt"));
    WorldLinks().MapTree = &Tree;
  }

  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TLcfMapTree Tree;
};

// The boat, ship and airship at (map, x, y), parked facing left, with the
// database's sprite and their own speed.
void ExpectParked(const TLcfgShip& vehicle, int32_t map, int32_t x, int32_t y,
                  const std::string& sprite, int32_t index, int32_t speed) {
  SCOPED_TRACE("vehicle type " + std::to_string(vehicle.VehicleType));
  EXPECT_EQ(vehicle.MapID, map);
  EXPECT_EQ(vehicle.X, x);
  EXPECT_EQ(vehicle.Y, y);
  EXPECT_EQ(vehicle.Direction, dir::kLeft);
  EXPECT_EQ(vehicle.Facing, dir::kLeft);
  EXPECT_EQ(vehicle.GraphicName, sprite);
  EXPECT_EQ(vehicle.GraphicIndex, index);
  EXPECT_EQ(vehicle.Speed, speed);
  EXPECT_EQ(vehicle.Flying, 0);
  EXPECT_EQ(vehicle.Ascent, 0);
  EXPECT_TRUE(vehicle.GraphicNameOverride.empty());
}

TEST_F(NewGameTest, ResetAllPreparesANewGameFromTheGamesFiles) {
  Game.Actor(1).Name = "Alex";
  TLcfPlayerItem& bea = Game.Actor(2);
  bea.Name = "Bea";
  for (int level = 0; level < kCurveLevels; ++level)
    bea.ParameterCurves[static_cast<size_t>(level)] = 120;  // max HP at every level
  TLcfSystem& system = Game.System();
  system.SetStartParty({2, 1});
  system.BattleMusic.FileName = "Battle";
  system.Vehicle2Music.FileName = "Sail";
  system.CursorSound.FileName = "Cursor";
  system.ItemUseSound.FileName = "Potion";
  system.Vehicle1Sprite = "Boat";
  system.Vehicle1SpriteIndex = 2;
  system.Vehicle2Sprite = "Ship";
  system.Vehicle3Sprite = "Airship";
  system.Vehicle3SpriteIndex = 5;
  Game.CommonEvent(2);
  Game.Map(1);
  Game.Map(2, 30, 30);
  Game.StartAt(1, 5, 7).VehicleAt(1, 1, 3, 4).VehicleAt(2, 2, 10, 11).VehicleAt(3, 2, 20, 21);
  Load();

  TLcfgSaveData& data = SaveData();
  data.ResetAll();
  // Leftovers of a game in progress.
  data.System.SetSwitch(3, true);
  TLcfMusic town;
  town.FileName = "Town";
  data.System.SetSystemMusic(1, town);
  data.System.Music[TLcfgSystem::kCurrentMusic].FileName = "Town";
  TLcfSound beep;
  beep.FileName = "Beep";
  data.System.SetSystemSound(1, beep);
  data.Hero.MapID = 2;
  data.Hero.X = 9;
  data.Hero.InVehicle = 1;
  data.Hero.VehicleType = TLcfgShip::kShip;
  data.Boat.MapID = 9;
  data.Boat.Direction = dir::kUp;
  data.Ship.ChangeGraphic("Raft", 1);
  data.Airship.Flying = 1;
  data.Airship.Ascent = 100;
  data.Players.ByID(2).Level = 40;
  data.PartyInfo.RemoveMember(1);
  data.PartyInfo.Gold = 300;
  data.Teleport.AddTeleportTarget(2, 1, 1, false, 0);
  data.Teleport.SetEscapeTarget(1, 2, 2, false, 0);
  data.Map.ViewX = 512;
  data.Map.ChipSetOverride = 3;
  data.Events.Require(4);
  data.CommonEvents.Clear();

  data.ResetAll();
  EXPECT_EQ(data.Header.SavedAt, 0.0);
  EXPECT_EQ(data.System.SwitchCount(), 0);
  EXPECT_EQ(data.System.SystemMusic(1).FileName, "Battle");
  EXPECT_EQ(data.System.SystemMusic(5).FileName, "Sail");  // the ship's music
  EXPECT_EQ(data.System.SystemMusic(4).FileName, kSoundOff);
  EXPECT_EQ(data.System.Music[TLcfgSystem::kCurrentMusic].FileName, kSoundOff);
  EXPECT_EQ(data.System.SystemSound(1).FileName, "Cursor");
  EXPECT_EQ(data.System.SystemSound(12).FileName, "Potion");

  EXPECT_EQ(data.PartyInfo.Members, (std::vector<uint16_t>{2, 1}));
  EXPECT_EQ(data.PartyInfo.MemberAt(0)->GetName(), "Bea");
  EXPECT_EQ(data.PartyInfo.Gold, 0);
  EXPECT_EQ(data.Players.ByID(2).Level, 1);
  EXPECT_EQ(data.Players.ByID(2).Hp, 120);

  // The hero waits for the field's transfer to the start position.
  EXPECT_EQ(data.Hero.MapID, 0);
  EXPECT_EQ(data.Hero.X, 0);
  EXPECT_EQ(data.Hero.InVehicle, 0);
  EXPECT_EQ(data.Hero.VehicleType, 0);
  EXPECT_EQ(data.Hero.Speed, 4);
  ExpectParked(data.Boat, 1, 3, 4, "Boat", 2, 4);
  ExpectParked(data.Ship, 2, 10, 11, "Ship", 0, 4);
  ExpectParked(data.Airship, 2, 20, 21, "Airship", 5, 5);

  EXPECT_EQ(data.Teleport.Count(), 1u);  // the empty escape target only
  EXPECT_EQ(data.Teleport.EscapeTarget().MapID, 0);
  EXPECT_EQ(data.Map.ViewX, 0);
  EXPECT_EQ(data.Map.ChipSetOverride, 0);
  EXPECT_EQ(data.Map.EnteredMapId(), 0);
  EXPECT_EQ(data.Events.Count(), 0u);
  ASSERT_EQ(data.CommonEvents.Count(), 2u);
  EXPECT_EQ(data.CommonEvents.ItemAt(1).ID, 2);

  // A holder created once the tree is linked (as at start-up) parks the
  // vehicles on their start positions as well.
  TLcfgSaveData created;
  ExpectParked(created.Boat, 1, 3, 4, "Boat", 2, 4);
  ExpectParked(created.Airship, 2, 20, 21, "Airship", 5, 5);
}

TEST_F(NewGameTest, SavedEventsCountOnlyForTheMapFileAndDatabaseTheyWereSavedWith) {
  Game.Map(1).Map().SaveCount = 6;
  Game.Map(1).Event(1, 4, 4);
  Load();
  TLcfMap file;
  file.LoadFromFile(Dir.File("Map0001.lmu"));
  ASSERT_EQ(file.SaveCount, 6);
  WorldLinks().MapFile = &file;
  TLcfgSaveData& data = SaveData();
  data.Events.Rebuild(file);
  data.Events.EventById(1).X = 9;
  const TBytes saved = data.Events.Encode();

  struct TCase {
    int32_t mapSaveCount;
    int32_t expectedX;
  };
  for (const TCase& c : {TCase{6, 9}, TCase{5, 4}, TCase{7, 4}}) {
    SCOPED_TRACE("map save count in the hero's record " + std::to_string(c.mapSaveCount));
    data.Events.Rebuild(file);
    data.Hero.MapSaveCounter = c.mapSaveCount;
    data.Events.Decode(saved);
    EXPECT_EQ(data.Events.EventById(1).X, c.expectedX);
  }

  // Without a map file there is nothing the saved events could belong to.
  data.Events.Rebuild(file);
  data.Hero.MapSaveCounter = 0;
  WorldLinks().MapFile = nullptr;
  data.Events.Decode(saved);
  EXPECT_EQ(data.Events.EventById(1).X, 4);

  // The common events' saved states count only for the database they were
  // saved with (an entry the database lacks shows whether they were read).
  TLcfgCommonEvent stored;
  stored.Reset();
  stored.Require(99);
  const TBytes common = stored.Encode();
  const int32_t databaseSaves = DataBase().System.SaveCount;
  data.Hero.DatabaseSaveCounter = databaseSaves;
  data.CommonEvents.Decode(common);
  EXPECT_NE(data.CommonEvents.Find(99), nullptr);
  data.Hero.DatabaseSaveCounter = databaseSaves - 1;
  data.CommonEvents.Decode(common);
  EXPECT_EQ(data.CommonEvents.Find(99), nullptr);
}

}  // namespace
}  // namespace quorin::testing
