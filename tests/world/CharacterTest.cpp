/*
 * Runs map characters through moves, jumps, turns, routes, collisions, saving and drawing, and
 * checks the result frame by frame. Most tests place a row of events on an open map, hand one of
 * them a route with a frequency, advance the field by whole frames and then read the character's
 * fields. A step changes X and Y at its start, while StepProgress counts down from 256 to 0 and
 * places the picture between the two squares. The drawing tests add white graphics and probe
 * single pixels just inside and outside the expected rectangle.
 */
#include "world/Character.h"

#include <gtest/gtest.h>

#include "graphics/Board.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"
#include "tests/support/FieldFixture.h"

namespace quorin::testing {
namespace {

class CharacterTest : public TFieldTest {
 protected:
  // Map 1 (20 x 15, open) with events 1..n in a row starting at (x, y).
  void StartWithEvents(int n, int32_t x, int32_t y, uint8_t scroll = kScrollNone) {
    // The map has to be complete before Start, which brings the built map into play. Event ids
    // follow the x position, so event 1 is the leftmost.
    fixture::TMapBuilder& m = OpenMap(1).Scroll(scroll);
    for (int i = 0; i < n; ++i) m.Event(i + 1, x + i, y);
    Start(1, 9, 14);  // view at 0, 0
  }
  // Changes the loaded map file, so call it after Start. The change counts from the next
  // passability test, even in the middle of a route.
  void Wall(int32_t x, int32_t y) { MapFile.Lower.SetCell(x, y, kWall); }
};

TEST_F(CharacterTest, ARandomMoveTakesItsDirectionFromOneDraw) {
  // Random(4) gives 0 up, 1 right, 2 left, 3 down. The first draw after
  // seeding with 1, 8, 16 and 24 is 0, 1, 2 and 3: (seed x 134775813 + 1) x 4
  // div 2^32.
  StartWithEvents(1, 5, 5);
  // The draws do not use the direction numbering: as a direction 2 is down and 3 is left, but a
  // draw of 2 goes left to (4, 5) and a draw of 3 goes down to (5, 6).
  const struct {
    uint32_t seed;
    int32_t x, y;
  } cases[] = {{1, 5, 4}, {8, 6, 5}, {16, 4, 5}, {24, 5, 6}};
  for (const auto& c : cases) {
    TProbeEvent& e = Event(1);
    e.MoveTo(1, 5, 5);
    GlobalRandom().Seed(c.seed);
    e.SetMoveRoute(RouteOf({8}), 8);  // move at random
    // IsMoving is false until the first frame has started the step, hence the extra test for frame
    // 0. The limit of 40 ends the loop if the step does not finish.
    for (int frame = 0; frame < 40 && (frame == 0 || e.IsMoving()); ++frame) Frame();
    EXPECT_EQ(e.X, c.x) << "seed " << c.seed;
    EXPECT_EQ(e.Y, c.y) << "seed " << c.seed;
  }
}

TEST_F(CharacterTest, FramesPerTileForEachSpeed) {
  StartWithEvents(1, 5, 5);
  // A tile is 256 units of progress. Speed 1 advances 4 a frame and needs 256 / 4 = 64 frames, and
  // each higher speed doubles the advance up to 128, which needs 2.
  const int expected[] = {64, 32, 16, 8, 4, 2};
  for (int speed = 1; speed <= 6; ++speed) {
    TProbeEvent& e = Event(1);
    e.MoveTo(1, 5, 5);
    e.Speed = speed;
    // The direction constants serve as route command codes too, so kRight here is the command to
    // move one square right.
    e.SetMoveRoute(RouteOf({kRight}), 8);
    int frames = 0;
    // The frame that starts the step also advances it, so it counts as the first of the expected
    // frames.
    do {
      Frame();
      ++frames;
    } while (e.IsMoving() && frames < 100);
    EXPECT_EQ(frames, expected[speed - 1]) << "speed " << speed;
    EXPECT_EQ(e.X, 6);
  }
}

TEST_F(CharacterTest, ScreenPositionDuringAStepRoundsDown) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  e.Speed = 2;  // 8 sixteenths of a pixel... per frame: 248 left after one frame
  struct Case {
    int code;
    int sx, sy;
  };
  // 248 / 16 = 15.5 pixels are left. Going right gives 104 - 15.5 = 88.5, drawn at 88; going left
  // gives 72 + 15.5 = 87.5, drawn at 87. Rounding down thus shows a lag of 16 pixels to the right
  // or down, but 15 to the left or up.
  const Case cases[] = {
      {1, 6 * 16 + 8 - 16, 5 * 16 + 16},  // right: 15.5 pixels behind, rounded down
      {3, 4 * 16 + 8 + 15, 5 * 16 + 16},  // left
      {2, 5 * 16 + 8, 6 * 16 + 16 - 16},  // down
      {0, 5 * 16 + 8, 4 * 16 + 16 + 15},  // up
  };
  for (const Case& c : cases) {
    e.MoveTo(1, 5, 5);
    e.SetMoveRoute(RouteOf({c.code}), 8);
    Frame();
    // The positions below hold just for this progress, so the test stops here if the step did not
    // start.
    ASSERT_EQ(e.StepProgress, 248);
    EXPECT_EQ(e.ScreenX(), c.sx) << c.code;
    EXPECT_EQ(e.ScreenY(), c.sy) << c.code;
  }
}

TEST(CharacterCollision, Table) {
  // This test has no fixture to prepare the shared links, so it resets them itself.
  WorldLinks().Reset();
  struct Case {
    int aId, aLayer, bId, bLayer;
    bool ownTile, aNoOverlap;
    bool collides;
    const char* why;
  };
  const Case cases[] = {
      {1, 1, 2, 1, false, false, true, "same layer"},
      {1, 0, 2, 1, false, false, false, "different layers"},
      {1, 0, 2, 1, true, false, true, "own tile blocks a same-level character"},
      {1, 0, 2, 2, true, false, false, "own tile does not block the layer above"},
      {1, 0, 2, 2, false, true, true, "two events, one without overlap"},
      {1, 0, 0, 1, false, true, false, "no-overlap only between events"},
  };
  for (const Case& c : cases) {
    TLcfgPlainCharacter a, b;
    a.ID = c.aId;
    b.ID = c.bId;
    a.Layer = static_cast<uint8_t>(c.aLayer);
    b.Layer = static_cast<uint8_t>(c.bLayer);
    a.NoEventOverlap = c.aNoOverlap;
    EXPECT_EQ(a.CollidesWith(b, c.ownTile), c.collides) << c.why;
  }
  // The pair collides with its default values. Each flag is then set alone and put back before the
  // next, so every refusal has a single cause.
  TLcfgPlainCharacter a, b;
  a.ID = 1;
  b.ID = 2;
  EXPECT_TRUE(a.CollidesWith(b, false));
  b.WalkThrough = 1;
  EXPECT_FALSE(a.CollidesWith(b, false)) << "walk-through";
  b.WalkThrough = 0;
  b.Flying = 1;
  EXPECT_FALSE(a.CollidesWith(b, false)) << "flying";
  b.Flying = 0;
  b.Active = 0;
  EXPECT_FALSE(a.CollidesWith(b, false)) << "inactive";
}

TEST_F(CharacterTest, AChainOfFollowersMovesInOneFrame) {
  StartWithEvents(3, 1, 5);
  // Event 1 wants the square of event 2, which in turn wants that of event 3. All three can move
  // in one frame only if the one in front has left its square before the one behind is refused.
  for (int id = 1; id <= 3; ++id) Event(id).SetMoveRoute(RouteOf({kRight}), 8);
  Frame();
  for (int id = 1; id <= 3; ++id) {
    EXPECT_EQ(Event(id).X, id + 1) << id;
    EXPECT_TRUE(Event(id).IsMoving()) << id;
  }
}

TEST_F(CharacterTest, TwoCharactersWalkingIntoEachOtherBothStay) {
  StartWithEvents(2, 1, 5);
  Event(1).SetMoveRoute(RouteOf({kRight}), 8);
  Event(2).SetMoveRoute(RouteOf({kLeft}), 8);
  // Each waits for the square of the other, so neither can leave first. The refused step still
  // turns the character, which is why the facings change and the squares do not.
  Frame();
  EXPECT_EQ(Event(1).X, 1);
  EXPECT_EQ(Event(2).X, 2);
  EXPECT_EQ(Event(1).Facing, kRight);
  EXPECT_EQ(Event(2).Facing, kLeft);
}

TEST_F(CharacterTest, DiagonalStepTakesEitherLShapedPath) {
  StartWithEvents(1, 5, 5);
  // Direction 4 is up and right, from (5, 5) to (6, 4). It may pass by way of (5, 4) or (6, 5),
  // and one open corner is enough.
  Wall(5, 4);  // the vertical-first path is closed
  TProbeEvent& e = Event(1);
  EXPECT_TRUE(e.Step(4));
  EXPECT_EQ(e.X, 6);
  EXPECT_EQ(e.Y, 4);
  e.MoveTo(1, 5, 5);
  Wall(6, 5);  // now both are
  EXPECT_FALSE(e.Step(4));
  EXPECT_EQ(e.X, 5);
  EXPECT_EQ(e.Y, 5);
  // A refused step still leaves its direction in the character.
  EXPECT_EQ(e.Direction, 4);
}

TEST_F(CharacterTest, UpdateFacingForDiagonals) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  // direction, facing before, facing after
  const int cases[][3] = {{4, 2, 0}, {4, 3, 1}, {4, 0, 0}, {5, 0, 2}, {5, 3, 1},
                          {5, 1, 1}, {6, 0, 2}, {6, 1, 3}, {6, 2, 2}, {7, 1, 3},
                          {7, 2, 0}, {7, 3, 3}, {1, 2, 1}};
  // A diagonal keeps a facing that is one of its two parts and otherwise turns it around. For 4,
  // up and right, facing up stays, down becomes up and left becomes right.
  for (const auto& c : cases) {
    e.Direction = static_cast<uint8_t>(c[0]);
    e.Facing = static_cast<uint8_t>(c[1]);
    e.UpdateFacing();
    EXPECT_EQ(e.Facing, c[2]) << c[0] << " from " << c[1];
  }
  e.FacingLocked = 1;
  e.Direction = 1;
  e.Facing = 2;
  e.UpdateFacing();
  EXPECT_EQ(e.Facing, 2);
}

TEST_F(CharacterTest, JumpAcrossTheLoopingEdge) {
  StartWithEvents(1, 19, 5, kScrollHorizontal);
  TProbeEvent& e = Event(1);
  // The moves between 24 and 25 add up to the landing square instead of being walked. One step
  // right of 19 is 20, which wraps to 0 on this map of width 20.
  e.SetMoveRoute(RouteOf({24, kRight, 25}), 8);
  Frame();  // the jump starts and advances by 16 (speed 3)
  ASSERT_TRUE(e.Jumping);
  EXPECT_EQ(e.X, 0);
  // The start is shifted by the map width, 19 - 20 = -1, so the jump spans one tile and not the
  // whole map.
  EXPECT_EQ(e.JumpStartX, -1);
  EXPECT_EQ(e.StepProgress, 240);
  // Between x = -1 and 0: (16 * 0 + 240 * -1) / 16 rounded down, plus 8.
  EXPECT_EQ(e.ScreenX(), -15 + 8);
  // 112 is the distance of 240 from the middle of the jump at 128. 112 * 112 / 1024 is 12 in whole
  // numbers, so the height is 4 pixels; at 128 it would be the full 16.
  EXPECT_EQ(e.JumpHeight(), 16 - 112 * 112 / 1024);
  // The 240 units left at 16 a frame take exactly 15 frames.
  Frames(15);
  EXPECT_FALSE(e.Jumping);
  EXPECT_EQ(e.ScreenX(), 8);
}

TEST_F(CharacterTest, AJumpOntoTheOwnSquareAlwaysSucceeds) {
  StartWithEvents(1, 5, 5);
  Wall(5, 5);
  Wall(4, 5);
  TProbeEvent& e = Event(1);
  EXPECT_TRUE(e.Jump(5, 5));
  EXPECT_TRUE(e.Jumping);
  e.MoveTo(1, 5, 5);
  EXPECT_FALSE(e.Jump(4, 5)) << "the landing square is tested";
}

TEST_F(CharacterTest, FrequencyEightRunsFaceCommandsInOneFrame) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  // Frequency 8 has a stop limit of 0, so no pause separates the commands.
  e.SetMoveRoute(RouteOf({12, 13, 14, kRight}), 8);
  Frame();
  EXPECT_EQ(e.X, 6) << "all three face commands and the move in the first frame";
  EXPECT_TRUE(e.IsMoving());
}

TEST_F(CharacterTest, WaitHoldsTwentyFramesAtFrequencyEight) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  e.SetMoveRoute(RouteOf({23, kRight}), 8);
  Frames(20);
  EXPECT_EQ(e.X, 5);
  Frame();
  EXPECT_EQ(e.X, 6);
}

TEST_F(CharacterTest, BlockedMoveRetriesUntilTheWayOpens) {
  StartWithEvents(1, 5, 5);
  Wall(6, 5);
  TProbeEvent& e = Event(1);
  e.SetMoveRoute(RouteOf({kRight, 12}), 8);
  Frames(5);
  EXPECT_EQ(e.X, 5);
  // Without the skippable flag a blocked move keeps its place in the route, and the same command
  // is tried again in each frame.
  EXPECT_EQ(e.RouteIndex, 0);
  EXPECT_EQ(e.Facing, kRight);
  MapFile.Lower.SetCell(6, 5, kOpen);
  Frame();
  EXPECT_EQ(e.X, 6);
}

TEST_F(CharacterTest, SkippableRouteMovesOnAndRestoresTheDirection) {
  StartWithEvents(1, 5, 5);
  Wall(6, 5);
  TProbeEvent& e = Event(1);
  e.Direction = e.Facing = kDown;
  // The second argument of RouteOf makes the route repeat and the third makes it skippable.
  e.SetMoveRoute(RouteOf({kRight, 15}, false, true), 8);
  Frame();
  EXPECT_EQ(e.X, 5);
  EXPECT_EQ(e.Facing, kLeft) << "the face command after the skipped move ran";
  EXPECT_FALSE(e.RouteOverriding) << "the non-repeating route ended";
  // Skipped on its own: direction and facing as before.
  e.Direction = e.Facing = kDown;
  // Command 23 waits and turns nothing, so the facing checked below shows what the skipped move
  // left behind.
  e.SetMoveRoute(RouteOf({kRight, 23}, false, true), 8);
  Frame();
  EXPECT_EQ(e.Direction, kDown);
  EXPECT_EQ(e.Facing, kDown);
}

TEST_F(CharacterTest, RepeatingFaceRouteRunsEachCommandOncePerFrame) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  // Face commands take no time and the stop limit is 0, so a repeating route of them would not end
  // by itself. The frame stops once it is back at the index it started from.
  e.SetMoveRoute(RouteOf({13, 14, 15}, true), 8);
  Frame();
  EXPECT_EQ(e.Facing, kLeft);
  EXPECT_EQ(e.RouteIndex, 0);
  EXPECT_TRUE(e.RouteFinished);
  e.RouteIndex = 1;
  Frame();  // 14, 15, back to 0: 13, then index 1 again
  EXPECT_EQ(e.Facing, kRight);
  EXPECT_EQ(e.RouteIndex, 1);
}

TEST_F(CharacterTest, LimitsOfSpeedTransparencyAndFrequency) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  e.Speed = 6;
  e.Transparency = 0;
  e.SetMoveRoute(RouteOf({28, 41, 30, 30}), 8);
  Frame();
  EXPECT_EQ(e.Speed, 6);
  EXPECT_EQ(e.Transparency, 0);
  e.Speed = 1;
  e.Transparency = 7;
  e.SetMoveRoute(RouteOf({29, 40, 31}), 1);
  // Frequency 1 has a stop limit of 256 frames. A count far beyond it lets the route go on in the
  // very next frame.
  e.StopCount = 65535;
  Frame();
  EXPECT_EQ(e.Speed, 1);
  EXPECT_EQ(e.Transparency, 7);
}

TEST_F(CharacterTest, OverrideRestoresTheFrequencyItReplaced) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  e.Frequency = 3;
  e.SetMoveRoute(RouteOf({kRight}), 6);
  EXPECT_EQ(e.Frequency, 6);
  EXPECT_EQ(e.StopLimit, 8);
  // At speed 3 a step takes 256 / 16 = 16 frames. The end of the override brings back frequency 3
  // and with it the stop limit of 64.
  Frames(16);  // the step ends and with it the non-repeating route
  EXPECT_FALSE(e.RouteOverriding);
  EXPECT_TRUE(e.RouteFinished == 0);
  EXPECT_EQ(e.Frequency, 3);
  EXPECT_EQ(e.StopLimit, 64);
}

TEST_F(CharacterTest, SwitchCommandsSetTheSwitchAndRefreshEvents) {
  StartWithEvents(1, 5, 5);
  // Cleared after Start, so that just the refresh caused by the switch command is counted.
  Events.Refreshes = 0;
  TLcfMoveRoute route = RouteOf({32});
  route.Items[0].Param = 4;
  // The parameter was changed after RouteOf built the route, so the items are encoded again to
  // carry it.
  route.EncodeItems();
  Event(1).SetMoveRoute(route, 8);
  Frame();
  EXPECT_TRUE(SaveData().System.GetSwitch(4));
  EXPECT_EQ(Events.Refreshes, 1);
}

TEST_F(CharacterTest, StandingSettlesOnAMiddleFrame) {
  StartWithEvents(1, 5, 5);
  TProbeEvent& e = Event(1);
  // The odd frames are the standing ones: an animation stopped at 0 goes on to 1, and one stopped
  // at 2 goes on to 3.
  for (int start : {0, 2}) {
    e.Frame = start;
    e.AnimationCount = 0;
    e.StopCount = 1;
    for (int i = 0; i < 200; ++i) e.UpdateAnimation();
    EXPECT_EQ(e.Frame, start + 1);
  }
  e.AnimationType = 5;  // spin: a quarter turn every 12 frames at speed 3
  e.Facing = 0;
  e.AnimationCount = 0;
  // 24 calls are two quarter turns of 12 frames: up, right, down.
  for (int i = 0; i < 24; ++i) e.UpdateAnimation();
  EXPECT_EQ(e.Facing, 2);
}

TEST(CharacterRecord, RoundTrip) {
  WorldLinks().Reset();
  TLcfgPlainCharacter a, b;
  a.MapID = 3;
  a.X = 7;
  a.Y = -2;
  a.Direction = 5;
  a.Facing = 1;
  a.Frame = 0;
  a.Transparency = 4;
  a.StepProgress = 96;
  a.Frequency = 6;
  a.Layer = 2;
  a.Speed = 5;
  a.MoveRoute = RouteOf({1, 2, 23}, true, true);
  a.RouteOverriding = 1;
  a.RouteIndex = 2;
  a.Jumping = 1;
  a.JumpStartX = -1;
  a.GraphicName = "Hero";
  a.GraphicIndex = 3;
  a.FlashLevel = 12.5;
  a.FlashFrames = 3;
  const TBytes bytes = a.Encode();
  b.Decode(bytes);
  // Comparing the bytes of a second encoding covers every saved field at once, including those not
  // checked by name below.
  EXPECT_EQ(b.Encode(), bytes);
  EXPECT_EQ(b.MapID, 3);
  EXPECT_EQ(b.Y, -2);
  EXPECT_EQ(b.Direction, 5);
  EXPECT_EQ(b.MoveRoute.Items.size(), 3u);
  EXPECT_TRUE(b.MoveRoute.RouteSkippable);
  EXPECT_EQ(b.FlashLevel, 12.5);
  EXPECT_EQ(b.SavedFrequency, 6) << "the remembered frequency starts equal to the frequency";
  // A fresh character still writes its map, position, speed, the fixed
  // bytes and its route.
  TLcfgPlainCharacter fresh;
  EXPECT_EQ(ChunkIds(fresh.Encode()), (std::vector<uint32_t>{11, 12, 13, 21, 22, 33, 35, 37, 41}));
}

}  // namespace
}  // namespace quorin::testing

namespace quorin::testing {
namespace {

// A sheet of one colour, index 1 white.
TKireloSheet WhiteSheet(int width, int height) {
  TKireloSheet sheet(width, height);
  sheet.SetPaletteEntry(1, 255, 255, 255);
  sheet.FillRect(sheet.GetRect(), 1);
  sheet.UpdateColors();
  return sheet;
}

class CharacterDrawTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    CharSets.SetLoader([](TKireloSheet& sheet, const std::string&) {
      sheet = WhiteSheet(TLcfCharSetGraphic::kSheetWidth, TLcfCharSetGraphic::kSheetHeight);
    });
    CharSets.Transparent = true;
    WorldLinks().CharSets = &CharSets;
    WorldLinks().ChipSet = &Chips;
  }
  // The sheets are filled with white, so any drawn pixel differs from the 0 of an empty board.
  bool Lit(int x, int y) const { return Board.Pixel(x, y) != 0; }

  TLcfCharSetGraphic CharSets;
  TLcfChipSetGraphic Chips;
  TKireloBoard Board;
};

TEST_F(CharacterDrawTest, SpriteStandsOnItsBottomCentre) {
  StartWithEvents(1, 5, 5);
  WorldLinks().CharSets = &CharSets;
  WorldLinks().ChipSet = &Chips;
  TProbeEvent& e = Event(1);
  e.SetGraphic("People", 0);
  e.Draw(Board);
  // Bottom centre (88, 96): 24 x 32 pixels from (76, 64).
  EXPECT_TRUE(Lit(76, 64));
  // The last lit pixel is 76 + 23 = 99 across and 64 + 31 = 95 down. The four checks after it lie
  // one pixel outside each side.
  EXPECT_TRUE(Lit(99, 95));
  EXPECT_FALSE(Lit(75, 80));
  EXPECT_FALSE(Lit(100, 80));
  EXPECT_FALSE(Lit(88, 96));
  EXPECT_FALSE(Lit(88, 63));
  Board.Clear();
  e.Active = 0;
  e.Draw(Board);
  EXPECT_FALSE(Lit(88, 80)) << "inactive characters are not drawn";
}

TEST_F(CharacterDrawTest, TileCharacterIsAnUpperChipLiftedByItsJump) {
  StartWithEvents(1, 5, 5);
  WorldLinks().CharSets = &CharSets;
  WorldLinks().ChipSet = &Chips;
  Chips.AdoptSheet(WhiteSheet(TLcfChipSetGraphic::kSheetWidth, TLcfChipSetGraphic::kSheetHeight),
                   "Chips");
  TProbeEvent& e = Event(1);
  e.SetGraphic("", 1);
  e.Draw(Board);
  EXPECT_TRUE(Lit(80, 80));
  EXPECT_TRUE(Lit(95, 95));
  EXPECT_FALSE(Lit(96, 88));
  EXPECT_FALSE(Lit(88, 96));
  Board.Clear();
  e.Jumping = 1;
  // The start equals the present square, so the jump goes straight up. The chip moves from rows 80
  // to 95 to rows 64 to 79.
  e.JumpStartX = 5;
  e.JumpStartY = 5;
  e.StepProgress = 128;  // the top of the jump: 16 pixels up
  e.Draw(Board);
  EXPECT_TRUE(Lit(88, 64));
  EXPECT_FALSE(Lit(88, 80));
}

TEST_F(CharacterDrawTest, DamagedSavedValuesNeitherCrashNorDrawGarbage) {
  StartWithEvents(1, 5, 5);
  // The whole sheet is white, so a chip taken from a wrong place on it would light up the square.
  Chips.AdoptSheet(WhiteSheet(TLcfChipSetGraphic::kSheetWidth, TLcfChipSetGraphic::kSheetHeight),
                   "Chips");
  TProbeEvent& e = Event(1);
  e.SetGraphic("", 500);  // no such upper chip
  EXPECT_NO_THROW(e.Draw(Board));
  EXPECT_FALSE(Lit(88, 88));
  e.SetMoveRoute(RouteOf({kRight}), 8);
  e.RouteIndex = -7;
  Frame();
  EXPECT_EQ(e.X, 6) << "the route runs from its start";
}

TEST_F(CharacterDrawTest, NarrowLoopingMapDrawsTheSecondCopy) {
  StartWithEvents(1, 18, 5, kScrollHorizontal);
  WorldLinks().CharSets = &CharSets;
  WorldLinks().ChipSet = &Chips;
  Map.SetViewX(19 * 256);  // tile 19 at the left edge, tile 18 at the right one
  TProbeEvent& e = Event(1);
  e.SetGraphic("People", 0);
  // Tile 18 is one tile left of the view: -16 + 8 = -8. The sprite covers -20 to 3, and its copy
  // one map width of 320 pixels further covers 300 to 323, cut off at 319.
  ASSERT_EQ(e.ScreenX(), -8);
  e.Draw(Board);
  EXPECT_TRUE(Lit(0, 80));
  EXPECT_TRUE(Lit(3, 80));
  EXPECT_FALSE(Lit(4, 80));
  EXPECT_TRUE(Lit(300, 80));
  EXPECT_TRUE(Lit(319, 80));
  EXPECT_FALSE(Lit(299, 80));
}

TEST(CharacterTables, LookupsClampSpeedAndFrequency) {
  // Values out of range take the nearest end of the table: speed 0 counts as 1 and 9 as 6,
  // frequency 0 counts as 1 and 99 as 8.
  EXPECT_EQ(TLcfgCharacter::WalkAdvance(0), 4);
  EXPECT_EQ(TLcfgCharacter::WalkAdvance(9), 128);
  EXPECT_EQ(TLcfgCharacter::JumpAdvance(6), 64);
  EXPECT_EQ(TLcfgCharacter::StopLimitFor(0), 256);
  EXPECT_EQ(TLcfgCharacter::StopLimitFor(8), 0);
  EXPECT_EQ(TLcfgCharacter::StopLimitFor(99), 0);
  EXPECT_EQ(TLcfgCharacter::SpinPeriod(-3), 24);
}

}  // namespace
}  // namespace quorin::testing
