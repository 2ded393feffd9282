/*
 * Drives the hero through walking, event starts, encounters, vehicles, panning, transfers and
 * saved records, in a small game built in code. A field test describes maps and database entries
 * through Game, calls Start to write, load and enter them, then alternates key changes with frames
 * and checks the resulting fields. Descriptions must be complete before Start, while events are
 * adjusted after it. Most frame counts rest on one scale: a tile is 256 units and speed 4 covers
 * 32 a frame, so a step lasts 8 frames including the one that starts it. The two record tests at
 * the end work on bare objects without a field.
 */
#include "world/Hero.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "base/AssetLookup.h"
#include "battlers/Actor.h"
#include "graphics/ChipSetGraphic.h"
#include "tests/support/FieldFixture.h"
#include "tests/support/StateFixture.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"

namespace quorin::testing {
namespace {

using platform::vk::Down;
using platform::vk::Escape;
using platform::vk::Left;
using platform::vk::Return;
using platform::vk::Right;
using platform::vk::Up;

class HeroTest : public TFieldTest {
 protected:
  TLcfgSystem& System() { return SaveData().System; }
  // One frame with the key newly pressed, then released again.
  void Tap(uint32_t key) {
    // Frame polls the input, so the key must go down before it and up after it. That frame counts:
    // a step begun by a tap at speed 4 has 7 frames left.
    Press(key);
    Frame();
    Release(key);
  }
};

// From column 9 the view starts at 9 * 256 - 2304 = 0. One step right brings it to 10 * 256 - 2304
// = 256, so the hero keeps screen column 9 and the map slides beneath.
TEST_F(HeroTest, WalksByTheHeldDirectionAndTheViewFollows) {
  OpenMap(1, 40, 30);
  Start(1, 9, 7);
  ASSERT_EQ(Map.ViewX, 0);
  Press(Right);
  Frame();
  // X takes the target square in the frame that starts the step; the frames after it cover the
  // distance in between.
  EXPECT_EQ(Hero.X, 10);
  EXPECT_EQ(SaveData().PartyInfo.Steps, 1);
  Release(Right);
  Frames(7);  // speed 4: 32 sixteenths a frame, 8 frames a tile
  EXPECT_FALSE(Hero.IsMoving());
  EXPECT_EQ(Map.ViewX, 256);
  EXPECT_EQ(Hero.ScreenX(), 9 * 16 + 8);
}

TEST_F(HeroTest, RunningIntoAnEventStartsItsHeroTouch) {
  OpenMap(1).Event(1, 10, 7);
  Start(1, 9, 7);
  // Entering the map in Start builds the event list anew, so event fields have to be set after it.
  Event(1).PageTrigger = TLcfgCharacter::kHeroTouch;
  Press(Right);
  Frame();
  EXPECT_EQ(Hero.X, 9);
  EXPECT_EQ(Event(1).Starts, 1);
  EXPECT_FALSE(Event(1).LastByKey);
}

TEST_F(HeroTest, StepOntoABelowEventStartsItsTouchWhenTheStepEnds) {
  OpenMap(1).Event(1, 10, 7);
  Start(1, 9, 7);
  Event(1).PageTrigger = TLcfgCharacter::kHeroTouch;
  // Layer 0 puts the event below the hero, so the square is free to enter and the touch waits for
  // the end of the step, 1 + 7 frames in. In the test before, the event blocks the square and the
  // touch comes at once.
  Event(1).Layer = 0;
  Press(Right);
  Frame();
  EXPECT_EQ(Hero.X, 10);
  EXPECT_EQ(Event(1).Starts, 0);
  Release(Right);
  Frames(7);
  EXPECT_EQ(Event(1).Starts, 1);
}

TEST_F(HeroTest, ActionButtonReachesAcrossCountersUpToFourSquares) {
  const uint16_t kCounter = 10003;
  fixture::TMapBuilder& m = OpenMap(1);
  // Seen from row 7, event 1 in row 3 is four squares away behind counters in rows 6, 5 and 4.
  // Event 2 in row 2 is five away with counters in rows 6 to 3, so the distance is what separates
  // the two cases.
  m.Upper(9, 6, kCounter).Upper(9, 5, kCounter).Upper(9, 4, kCounter).Event(1, 9, 3);
  m.Event(2, 12, 2);
  for (int y = 3; y <= 6; ++y) m.Upper(12, y, kCounter);
  // Upper tile 10003 has table index 10003 - 10000 = 3. The entry is set before Start because
  // Start writes the tile set out and loads it back.
  Game.ChipSet(1).UpperPassability[3] = 64;
  Start(1, 9, 7);
  Hero.Direction = Hero.Facing = kUp;
  Tap(Return);
  EXPECT_EQ(Event(1).Starts, 1);
  EXPECT_TRUE(Event(1).LastByKey);
  Hero.MoveTo(1, 12, 7);
  Hero.Direction = Hero.Facing = kUp;
  // This frame polls Return as released, so the next tap is a new press. Otherwise the zero starts
  // below could come from the input rather than from the distance.
  Frame();
  Tap(Return);
  EXPECT_EQ(Event(2).Starts, 0) << "five squares away";
}

TEST_F(HeroTest, NoEncountersWithZeroSteps) {
  // The map does offer a troop, so the zero step count is what has to keep encounters away.
  OpenMap(1, 40, 30).Encounter(1);
  Start(1, 9, 7);
  Map.SetEncounterSteps(0);
  Press(Right);
  // At 8 frames a tile, 40 frames hold five steps, from column 9 to 14.
  Frames(40);
  EXPECT_GT(Hero.X, 12);
  EXPECT_EQ(Hero.EncounterCounter, 0);
  EXPECT_FALSE(Hero.EncounterPending);
}

TEST_F(HeroTest, EncounterTroopsComeFromTheMapAndTheAreasAroundTheHero) {
  OpenMap(1, 40, 30);
  Game.Troop(3).Name = "Slimes";
  // The area belongs to map 1 and spans 8,5 to 13,10. The step from 9,7 to 10,7 stays inside it,
  // while 20,20 further down lies outside.
  Game.Area(2, 1, 8, 5, 13, 10).Encounters.Require(1).TroopID = 3;
  Game.Terrain(1).BackgroundName = "Plains";
  Start(1, 9, 7);
  Map.SetEncounterSteps(1);  // 100 per step against 1: certain
  Press(Right);
  Frame();
  Release(Right);
  // A successful roll sets the counter back to 0 and leaves the pending mark, which is acted on
  // after the step, not in the frame that starts it.
  EXPECT_EQ(Hero.EncounterCounter, 0);
  EXPECT_TRUE(Hero.EncounterPending);
  Frames(8);
  EXPECT_EQ(System().SceneNumber, EScene::Battle);
  EXPECT_EQ(WorldLinks().Battle.TroopId, 3);
  EXPECT_EQ(WorldLinks().Battle.TerrainId, 1);
  EXPECT_EQ(WorldLinks().Battle.Backdrop, "Plains");
  EXPECT_EQ(WorldLinks().Battle.EscapeAllowed, 1);
  EXPECT_EQ(WorldLinks().Battle.StartedByEvent, 0);
  // Outside the area there is no candidate: the roll is used up, no battle.
  System().SceneNumber = EScene::Field;
  Hero.MoveTo(1, 20, 20);
  // Setting the mark by hand avoids another step and roll: the hero is standing still, so a single
  // frame deals with it.
  Hero.EncounterPending = 1;
  Frame();
  EXPECT_FALSE(Hero.EncounterPending);
  EXPECT_EQ(System().SceneNumber, EScene::Field);
}

TEST_F(HeroTest, BoardsTheBoatOnWaterSailsAndLeaves) {
  fixture::TMapBuilder& m = OpenMap(1);
  // Water covers columns 10 to 19, which puts the shore between the hero in column 9 and the boat
  // in column 10.
  for (int x = 10; x < 20; ++x)
    for (int y = 0; y < 15; ++y) m.Lower(x, y, kWater);
  Game.VehicleAt(1, 1, 10, 7);
  Start(1, 9, 7);
  Hero.Direction = Hero.Facing = kRight;
  Press(Right);
  Frame();
  EXPECT_EQ(Hero.X, 9) << "water is closed on foot";
  Release(Right);
  Tap(Return);
  // Boarding is itself a step onto the boat's square. X changes at once, but InVehicle is not set
  // until the step is over.
  EXPECT_EQ(Hero.X, 10);
  EXPECT_TRUE(Hero.Boarding);
  Frames(8);
  EXPECT_FALSE(Hero.Boarding);
  EXPECT_TRUE(Hero.InVehicle);
  EXPECT_EQ(Hero.VehicleType, 1);
  EXPECT_EQ(Hero.Facing, kLeft);
  Press(Right);
  Frame();
  Release(Right);
  EXPECT_EQ(Hero.X, 11);
  EXPECT_EQ(Boat.X, 11) << "the boat is carried";
  Frames(8);
  Press(Left);
  Frame();
  Release(Left);
  Frames(8);
  // The hero must be back in column 10 here, since leaving needs the land in column 9 directly in
  // front of him.
  ASSERT_EQ(Hero.X, 10);
  Tap(Return);
  EXPECT_FALSE(Hero.InVehicle);
  EXPECT_TRUE(Hero.Leaving);
  EXPECT_EQ(Hero.X, 9);
  // Leaving moves the hero alone; from this point the boat no longer follows his position.
  // VehicleType is cleared when the step ashore ends.
  EXPECT_EQ(Boat.X, 10);
  EXPECT_EQ(Boat.Facing, kLeft);
  Frames(8);
  EXPECT_FALSE(Hero.Leaving);
  EXPECT_EQ(Hero.VehicleType, 0);
}

TEST_F(HeroTest, BoatNeedsWaterTerrainAndAnUpperTileThatLeavesItToTheLowerOne) {
  fixture::TMapBuilder& m = OpenMap(1);
  // Row 7 is water except for land at column 3, and a bridge lies over column 6. Row 6 stays land,
  // which gives the sideways case below.
  for (int x = 0; x < 20; ++x) m.Lower(x, 7, kWater);
  m.Lower(3, 7, kOpen).Upper(6, 7, 10004);
  Game.ChipSet(1).UpperPassability[4] = 15;  // a bridge: open, not drawn above
  Game.VehicleAt(1, 1, 5, 7);
  Start(1, 5, 7);
  // Riding is set by hand so that CanMove can be asked about single squares without boarding or
  // sailing there.
  Hero.InVehicle = 1;
  Hero.VehicleType = TLcfgShip::kBoat;
  EXPECT_FALSE(Hero.CanMove(5, 7, 6, 7)) << "under the bridge";
  EXPECT_TRUE(Hero.CanMove(5, 7, 4, 7));
  EXPECT_FALSE(Hero.CanMove(4, 7, 3, 7)) << "land";
  EXPECT_FALSE(Hero.CanMove(5, 7, 5, 6)) << "land on foot terrain";
  Hero.InVehicle = 0;
  // The flags 15 lack the 16 that marks a tile as drawn above, so on foot the bridge decides by
  // itself and the closed water under it does not count. For the boat the same tile is an
  // obstacle.
  EXPECT_TRUE(Hero.CanMove(6, 6, 6, 7)) << "on foot the bridge is open";
}

TEST_F(HeroTest, AirshipCannotLandOnAnEventAndTakesOffAgain) {
  OpenMap(1).Event(1, 5, 5);
  // Hero, airship and event share square 5,5, so the ship is boarded without a step and has the
  // event beneath it when it first tries to land.
  Game.VehicleAt(3, 1, 5, 5);
  Start(1, 5, 5);
  Event(1).Layer = 0;
  Tap(Return);
  EXPECT_TRUE(Hero.InVehicle);
  EXPECT_TRUE(Hero.Flying);
  // Ascent and Descent count down from 256 to 0 over 32 frames, 8 a frame. The tap's own frame
  // sets the full value without using any of it.
  EXPECT_EQ(Airship.Ascent, 256);
  EXPECT_EQ(Hero.Speed, 5);
  Frames(32);
  EXPECT_EQ(Airship.Ascent, 0);
  EXPECT_EQ(Airship.FlightHeight(), 16);
  Tap(Return);
  EXPECT_EQ(Airship.Descent, 256);
  Frames(32);
  // The event is noticed when the descent has run out. The ship then starts a new ascent with the
  // hero still aboard, and the next 32 frames let it finish before he moves.
  EXPECT_EQ(Airship.Descent, 0);
  EXPECT_EQ(Airship.Ascent, 256) << "taking off again";
  EXPECT_TRUE(Hero.InVehicle);
  Frames(32);
  Press(Right);
  Frame();
  Release(Right);
  EXPECT_EQ(Hero.X, 6) << "the player can move on";
  Frames(8);
  // Square 6,5 has no event, so this descent ends on the ground and the hero gets back his walking
  // speed of 4.
  Tap(Return);
  Frames(32);
  EXPECT_FALSE(Hero.InVehicle);
  EXPECT_FALSE(Hero.Flying);
  EXPECT_FALSE(Airship.Flying);
  EXPECT_EQ(Hero.Facing, kDown);
  EXPECT_EQ(Hero.Speed, 4);
  EXPECT_EQ(Airship.X, 6);
}

TEST_F(HeroTest, PanningMovesTheAnchorAndTheView) {
  OpenMap(1, 60, 40);
  Start(1, 30, 20);
  // The view starts at 30 * 256 - 2304 = 5376 and could go up to (60 - 20) * 256 = 10240, so a pan
  // of 512 meets no edge.
  const int32_t view = Map.ViewX;
  Hero.PanView(1, 2, 4);  // right, two tiles, 32 a frame
  // Two tiles are 512 units, and 512 / 32 gives 16 frames. The anchor moves against the view:
  // panning right lowers AnchorX.
  EXPECT_EQ(Hero.PanFramesLeft(), 16);
  Frames(16);
  EXPECT_EQ(Hero.AnchorX, 2304 - 512);
  EXPECT_EQ(Map.ViewX, view + 512);
  EXPECT_EQ(Hero.PanFramesLeft(), 0);
  Hero.ResetPan(6);
  // Speed 6 covers 128 units a frame, so the way back of 512 takes 4 frames.
  EXPECT_EQ(Hero.PanFramesLeft(), 4);
  Frames(4);
  EXPECT_EQ(Map.ViewX, view);
  // Against the map's edge the view cannot follow and the anchor stays.
  Hero.MoveTo(1, 5, 20);
  ASSERT_EQ(Map.ViewX, 0);
  // A pan of one tile at 32 a frame needs 8 frames. After three blocked frames all 8 are still
  // left, so a pan held up by the edge does not use up its distance.
  Hero.PanView(3, 1, 4);
  Frames(3);
  EXPECT_EQ(Hero.AnchorX, 2304);
  EXPECT_EQ(Hero.PanFramesLeft(), 8);
  // Pans longer than 32 bits of sixteenths (2^23 tiles and more, again and
  // again) still head the way they were asked to.
  for (int i = 0; i < 3; ++i) {
    // 2^23 tiles are 2^23 * 256 = 2^31 units, one more than a signed 32-bit value can hold. A
    // wrapped result would turn negative and send the pan the opposite way.
    Hero.PanView(3, 1 << 23, 6);
    EXPECT_GT(Hero.AnchorTargetX, 2304);
    Hero.PanView(2, std::numeric_limits<int32_t>::max(), 6);
    EXPECT_LT(Hero.AnchorTargetY, 1792);
  }
  Frames(2);
  EXPECT_GT(Hero.PanFramesLeft(), 0);
  // The left pans above pushed the target beyond 2304; one long pan to the right has to bring it
  // to the other side.
  Hero.PanView(1, std::numeric_limits<int32_t>::max(), 6);
  EXPECT_LT(Hero.AnchorTargetX, 2304);
}

TEST_F(HeroTest, TransferOnTheSameMapKeepsTheEventsAndAnAreaGoesToItsParent) {
  OpenMap(1, 40, 30).Event(1, 2, 2);
  OpenMap(3);
  Game.Area(2, 1, 0, 0, 10, 10);
  Start(1, 9, 7);
  // Column 4 serves as a marker: rebuilding the events would put this one back to column 2 from
  // the map file.
  Event(1).X = 4;
  Hero.MoveTo(1, 20, 20);
  EXPECT_EQ(Event(1).X, 4) << "the map was not reloaded";
  EXPECT_EQ(Map.ViewX, 20 * 256 - 2304);
  // Entry 2 is an area of map 1, not a map with squares of its own, so the hero ends up on map 1.
  Hero.MoveTo(2, 3, 3);
  EXPECT_EQ(Hero.MapID, 1);
  Hero.MoveTo(3, 1, 1);
  EXPECT_EQ(Map.EnteredMapId(), 3);
  EXPECT_EQ(Map.EventCount(), 0);
}

TEST_F(HeroTest, CancelOpensTheMenu) {
  OpenMap(1);
  Start(1, 9, 7);
  Tap(Escape);
  EXPECT_TRUE(Hero.MenuRequested);
  // The request is made in the frame of the key press and carried out in the next one, which also
  // clears it.
  Frame();
  EXPECT_EQ(System().SceneNumber, EScene::Menu);
  EXPECT_FALSE(Hero.MenuRequested);
}

TEST_F(HeroTest, LoadingTheHeroEntersItsMapAndKeepsASavedPan) {
  OpenMap(1, 40, 30);
  OpenMap(2, 40, 30);
  Start(1, 9, 7);
  Hero.MoveTo(2, 12, 11);
  // One tile down at speed 3 is 256 units at 16 a frame. Three frames cover 48, so the record is
  // taken in the middle of the pan.
  Hero.PanView(2, 1, 3);
  Frames(3);
  const TBytes bytes = Hero.Encode();
  // Going to another map first means that map, position and pan below have to come out of the
  // record.
  Hero.MoveTo(1, 0, 0);
  Hero.Decode(bytes);
  EXPECT_EQ(Map.EnteredMapId(), 2);
  EXPECT_EQ(Hero.X, 12);
  EXPECT_EQ(Hero.AnchorY, 1792 - 48);
  EXPECT_EQ(Hero.AnchorTargetY, 1792 - 256);
}

TEST_F(HeroTest, ControlInTestPlayWalksThroughWallsWithoutEncounters) {
  OpenMap(1).Lower(10, 7, kWall).Encounter(1);
  Start(1, 9, 7);
  // One encounter step would make a roll certain, so the zero counter below shows that the steps
  // taken with Ctrl are not counted.
  Map.SetEncounterSteps(1);
  Press(Right);
  Frame();
  EXPECT_EQ(Hero.X, 9) << "Ctrl outside test play changes nothing";
  Globals().IsTestPlay = true;
  Press(platform::vk::Control);
  // The first step takes frames 1 to 8 and the ninth starts the second, so the hero passes the
  // wall in column 10 and X reads 11.
  Frames(9);
  EXPECT_EQ(Hero.X, 11);
  EXPECT_EQ(Hero.EncounterCounter, 0);
  EXPECT_FALSE(Hero.EncounterPending);
  EXPECT_FALSE(Hero.WalkThrough) << "only for the step itself";
}

TEST_F(HeroTest, TerrainDamageHurtsTheUnprotectedFlashesAndPlaysItsSound) {
  OpenMap(1).Lower(10, 7, 5003).Lower(11, 7, 5004);
  Game.ChipSet(1).TerrainTable[LowerIndex(5003)] = 3;
  Game.ChipSet(1).TerrainTable[LowerIndex(5004)] = 4;
  TLcfGroundItem& swamp = Game.Terrain(3);
  swamp.Damage = 5;
  swamp.StepSound.FileName = "Splash";
  swamp.SoundOnDamageOnly = 1;
  TLcfGroundItem& spring = Game.Terrain(4);
  spring.Damage = -3;
  spring.StepSound.FileName = "Splash";
  spring.SoundOnDamageOnly = 1;
  // Bea wears boots that keep the floor's damage off.
  TLcfItemItem& boots = Game.Item(1);
  boots.ItemType = 3;
  boots.NoTerrainDamage = 1;
  Game.Actor(2).Name = "Bea";
  Start(1, 9, 7);
  std::filesystem::create_directory(Dir.File("Sound"));
  std::ofstream(Dir.File("Sound/Splash.wav")) << "RIFF";
  // The sound file appears after Start has loaded the game, so file lookups remembered from before
  // have to be dropped.
  InvalidateAssetCache();
  TLcfgPartyInfo& party = SaveData().PartyInfo;
  party.AddMember(2);
  TLcfgPlayerItem& alex = *party.MemberAt(0);
  TLcfgPlayerItem& bea = *party.MemberAt(1);
  bea.SetEquipment(4, 1);
  const int32_t alexHp = alex.Hp, beaHp = bea.Hp;
  // With more than 10 points Alex survives the 5 damage in full, and the exact differences below
  // hold.
  ASSERT_GT(alexHp, 10);
  Headless.Audio.Calls.clear();
  Press(Right);
  Frame();
  EXPECT_EQ(alex.Hp, alexHp - 5);
  EXPECT_EQ(bea.Hp, beaHp);
  EXPECT_EQ(SaveData().Screen.FlashRed, 31);
  EXPECT_EQ(SaveData().Screen.FlashFramesLeft, 6);
  ASSERT_EQ(Headless.Audio.Calls.size(), 1u);
  EXPECT_NE(Headless.Audio.Calls[0].find("Splash"), std::string::npos);
  // A floor that hurt someone asks whether the game is over.
  EXPECT_EQ(Headless.Field.Calls, (std::vector<std::string>{"game over check"}));
  // The spring heals; nobody was damaged: no flash, no sound.
  SaveData().Screen.StopFlash();
  Headless.Audio.Calls.clear();
  // Right is still held: seven of these frames finish the first step and the eighth starts the one
  // onto the spring. Alex then stands at -5 + 3 = -2 from his initial points.
  Frames(8);
  Frame();
  EXPECT_EQ(Hero.X, 11);
  EXPECT_EQ(alex.Hp, alexHp - 2);
  EXPECT_EQ(SaveData().Screen.FlashFramesLeft, 0);
  EXPECT_TRUE(Headless.Audio.Calls.empty());
}

TEST_F(HeroTest, LoadingHeroThenMapRestoresTheMapState) {
  OpenMap(1, 40, 30).Event(1, 2, 2);
  OpenMap(2);
  Game.ChipSet(2).Name = "Caves";
  Start(1, 20, 15);
  TLcfChipSetGraphic chips;
  WorldLinks().ChipSet = &chips;
  Map.SetViewX(1234);
  Map.SubstituteTile(0, 0, 5);
  Map.ChangeChipset(2);
  Event(1).X = 6;
  // The saved view of 1234 differs from the centred one, 20 * 256 - 2304 = 2816, so the check
  // below can tell a restored view from a freshly entered map.
  const TBytes hero = Hero.Encode(), map = Map.Encode();
  Hero.MoveTo(2, 1, 1);
  ASSERT_EQ(Map.EventCount(), 0);
  ASSERT_EQ(chips.ChipSet()->ID, 1);  // map 2's own
  // The hero goes first because decoding him enters his map, which sets up its events and view.
  // The map record then lays the saved state over that; the other way round, entering would
  // replace it.
  Hero.Decode(hero);
  Map.Decode(map);
  EXPECT_EQ(Map.EnteredMapId(), 1);
  EXPECT_EQ(Hero.X, 20);
  EXPECT_EQ(Map.ViewX, 1234);
  EXPECT_EQ(Map.LowerSubstitution[0], 5);
  EXPECT_EQ(Map.ChipSet()->ID, 2);
  EXPECT_EQ(chips.ChipSet()->ID, 2) << "the override, not the map's own tile set";
  // The graphic is a local that is destroyed before TearDown resets the links, so the pointer is
  // withdrawn here.
  WorldLinks().ChipSet = nullptr;
  EXPECT_EQ(Event(1).X, 6);
}

TEST_F(HeroTest, ArrivingTakesMusicPermissionsAndBackgroundFromTheTree) {
  // For teleporting, mode 2 forbids and mode 1 allows, and an entry with neither takes its
  // parent's answer. Map 2 thus inherits the ban from map 1, while map 3 sets its own permission.
  OpenMap(1).Music("Town").Entry().TeleportMode = 2;
  OpenMap(1).Entry().BackdropMode = 2;
  OpenMap(1).Entry().BackdropName = "Grass";
  OpenMap(2).Parent(1).Entry().SaveMode = 2;
  OpenMap(3).Music("Sea").Entry().TeleportMode = 1;
  Game.Map(3).Entry().BackdropMode = 1;
  Start(1, 5, 5);
  const auto current = TLcfgSystem::kCurrentMusic;
  EXPECT_EQ(System().Music[current].FileName, "Town");
  EXPECT_FALSE(System().TeleportAllowed);
  EXPECT_EQ(System().BattleBackground, "Grass");
  Hero.MoveTo(2, 1, 1);
  EXPECT_EQ(System().Music[current].FileName, "Town");
  EXPECT_FALSE(System().TeleportAllowed) << "inherited from the parent";
  EXPECT_FALSE(System().SaveAllowed);
  // While the hero rides, the vehicle's music keeps playing, so a new map's music goes to the slot
  // that is restored on leaving.
  Hero.InVehicle = 1;
  Hero.VehicleType = TLcfgShip::kShip;
  Hero.MoveTo(3, 1, 1);
  EXPECT_EQ(System().Music[current].FileName, "Town") << "riding: only remembered";
  EXPECT_EQ(System().Music[TLcfgSystem::kBeforeVehicleMusic].FileName, "Sea");
  EXPECT_TRUE(System().TeleportAllowed);
  EXPECT_TRUE(System().SaveAllowed) << "no entry decides: allowed";
  EXPECT_EQ(System().BattleBackground, "");
  EXPECT_EQ(Ship.MapID, 3) << "the ridden vehicle goes along";
}

TEST_F(HeroTest, BoardingPlaysTheVehicleMusicAndLeavingRestoresIt) {
  fixture::TMapBuilder& m = OpenMap(1).Music("Town");
  m.Lower(10, 7, kWater);
  Game.VehicleAt(1, 1, 10, 7);
  Game.System().Vehicle1Music.FileName = "Boat";
  Start(1, 9, 7);
  Hero.Direction = Hero.Facing = kRight;
  Tap(Return);
  EXPECT_EQ(System().Music[TLcfgSystem::kCurrentMusic].FileName, "Boat");
  EXPECT_EQ(System().Music[TLcfgSystem::kBeforeVehicleMusic].FileName, "Town");
  Frames(8);
  // Column 9 is the land next to the boat, so the hero has to face left for the key to let him
  // off.
  Hero.Direction = Hero.Facing = kLeft;
  Tap(Return);
  EXPECT_EQ(System().Music[TLcfgSystem::kCurrentMusic].FileName, "Town");
}

TEST_F(HeroTest, GraphicFollowsThePartyLeader) {
  OpenMap(1);
  Game.Actor(1).SpriteName = "Alex";
  Game.Actor(1).SpriteIndex = 2;
  Game.Actor(2).SpriteName = "Bea";
  Game.Actor(2).SpriteTransparent = 1;
  Start(1, 5, 5);
  EXPECT_EQ(Hero.GraphicName, "Alex");
  EXPECT_EQ(Hero.GraphicIndex, 2);
  SaveData().PartyInfo.RemoveMember(1);
  SaveData().PartyInfo.AddMember(2);
  Hero.RefreshGraphic();
  EXPECT_EQ(Hero.GraphicName, "Bea");
  EXPECT_EQ(Hero.Transparency, 3);
  SaveData().PartyInfo.RemoveMember(2);
  Hero.RefreshGraphic();
  EXPECT_EQ(Hero.GraphicName, "");
}

// An event that walks into the hero before the hero's own turn updates it
// first (to see whether it is still in the way); the hero's turn must not
// run a second time: one pan step per frame, not two.
TEST_F(HeroTest, AnEventBumpingIntoTheHeroBeforeItsTurnDoesNotUpdateItTwice) {
  OpenMap(1, 40, 30).Event(1, 10, 7);
  Start(1, 9, 7);
  Event(1).SetMoveRoute(RouteOf({3}), 8);  // one step left, into the hero
  Hero.PanView(1, 2, 4);                   // right, 32 sixteenths a frame
  // Events move before the hero. The bump brings his update forward, and the mark it leaves makes
  // his own turn do nothing; the next Frame clears the marks, so the anchor moves 32 again and
  // reaches 64 in total.
  Frame();
  EXPECT_EQ(Event(1).X, 10) << "the hero is in the way";
  EXPECT_EQ(Hero.AnchorX, TLcfgParty::kAnchorX - 32);
  Frame();
  EXPECT_EQ(Hero.AnchorX, TLcfgParty::kAnchorX - 64);
}

TEST(HeroRecord, RoundTrip) {
  // With the links empty there is no map to enter, so decoding is tested on the record alone.
  WorldLinks().Reset();
  TLcfgParty a, b;
  EXPECT_EQ(a.Speed, 4);
  a.Boarding = 1;
  a.InVehicle = 1;
  a.VehicleType = 2;
  a.SpeedBeforeVehicle = 3;
  a.ViewFollows = 0;
  a.AnchorX = 100;
  a.AnchorTargetY = -5;
  a.PanSpeed = 64;
  a.EncounterCounter = 321;
  a.EncounterPending = 1;
  a.X = 4;
  const TBytes bytes = a.Encode();
  b.Decode(bytes);
  // Encoding the copy again and comparing bytes also covers written fields that have no check of
  // their own below.
  EXPECT_EQ(b.Encode(), bytes);
  EXPECT_EQ(b.VehicleType, 2);
  EXPECT_EQ(b.ViewFollows, 0);
  EXPECT_EQ(b.AnchorX, 100);
  EXPECT_EQ(b.AnchorTargetY, -5);
  EXPECT_EQ(b.EncounterCounter, 321);
  EXPECT_EQ(b.X, 4);
}

TEST(VehicleRecord, RoundTripKeepsTheTypeOfTheObject) {
  WorldLinks().Reset();
  DataBase().Reset();
  // The vehicles pick up their graphic from the database on construction, so it has to be filled
  // in before they are declared.
  DataBase().System.Vehicle2Sprite = "Vehicles";
  DataBase().System.Vehicle2SpriteIndex = 1;
  TLcfgShip ship(TLcfgShip::kShip), airship(TLcfgShip::kAirship), other(TLcfgShip::kShip);
  EXPECT_EQ(ship.GraphicName, "Vehicles");
  EXPECT_EQ(ship.Speed, 4);
  EXPECT_EQ(airship.Speed, 5);
  EXPECT_EQ(ship.Facing, kLeft);
  ship.ChangeGraphic("Ark", 4);
  ship.Ascent = 40;
  ship.X = 9;
  const TBytes bytes = ship.Encode();
  other.Decode(bytes);
  EXPECT_EQ(other.Encode(), bytes);
  EXPECT_EQ(other.GraphicName, "Ark");
  EXPECT_EQ(other.GraphicIndex, 4);
  EXPECT_EQ(other.Ascent, 40);
  // The bytes come from a ship, yet the airship stays an airship: the type belongs to the object
  // and is not taken from the record.
  airship.Decode(bytes);
  EXPECT_EQ(airship.VehicleType, TLcfgShip::kAirship);
  // Choosing the database graphic again clears the override.
  other.ChangeGraphic("Vehicles", 1);
  EXPECT_TRUE(other.GraphicNameOverride.empty());
  EXPECT_EQ(other.GraphicName, "Vehicles");
  // A plain TEST has no TearDown, so the program-wide database is emptied by hand for whatever
  // runs next.
  DataBase().Reset();
}

}  // namespace
}  // namespace quorin::testing
