/*
 * Checks the state of the current map: which squares can be walked, tile substitution, view
 * limits, entering and generating maps, the order of characters, the panorama and the saved
 * record. Field tests call Start to load a built game and then change the loaded tile set, map
 * squares or events directly, since the queries read those at the time of the call. View positions
 * are in units of 256 a tile, or 16 a pixel, and the screen shows 20 by 15 tiles. Panorama
 * positions use 32 units a pixel instead. Two panorama tests and the record test build their
 * objects without a loaded game.
 */
#include "world/MapState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/AssetLookup.h"
#include "graphics/Board.h"
#include "graphics/ChipSetGraphic.h"
#include "graphics/images/Png.h"

#include "tests/support/FieldFixture.h"

namespace quorin::testing {
namespace {

// Both helpers change data that Start has already loaded, so they are used after it and take
// effect without writing the game again.
class MapStateTest : public TFieldTest {
 protected:
  TLcfChipSetItem& Chips() { return DataBase().ChipSet.ByID(1); }
  void SetSquare(int x, int y, uint16_t lower, uint16_t upper) {
    MapFile.Lower.SetCell(x, y, lower);
    MapFile.Upper.SetCell(x, y, upper);
  }
};

TEST_F(MapStateTest, PassabilityTable) {
  OpenMap(1);
  Start(1, 0, 0);
  struct Case {
    int upper, lower, d;
    bool passable;
    const char* why;
  };
  // Bit d of the flags opens the edge for direction d: 1 down, 2 left, 4 right, 8 up; 16 marks an
  // upper tile as drawn above. Upper 17 is 16 + 1, so d = 0 passes on to the lower tile, while d =
  // 1 finds bit 2 missing and is blocked. With d = 4 one open edge is enough.
  const Case cases[] = {
      {31, 15, 0, true, "upper drawn above and open leaves it to the open lower tile"},
      {31, 0, 0, false, "upper drawn above over a closed lower tile"},
      {16, 15, 4, false, "upper with no open edge blocks whatever the lower tile"},
      {16, 15, 0, false, "upper with no open edge blocks in every direction"},
      {15, 0, 2, true, "upper not drawn above decides itself"},
      {17, 15, 0, true, "upper open on its lower edge only: down passes"},
      {17, 15, 1, false, "upper open on its lower edge only: left blocked"},
      {31, 1, 0, true, "lower open downward"},
      {31, 1, 3, false, "lower closed upward"},
      {31, 1, 4, true, "no direction: any open lower edge"},
  };
  const size_t lowerIndex = LowerIndex(5010);
  for (const Case& c : cases) {
    Chips().UpperPassability[1] = static_cast<uint8_t>(c.upper);
    Chips().LowerPassability[lowerIndex] = static_cast<uint8_t>(c.lower);
    SetSquare(5, 5, 5010, 10001);
    EXPECT_EQ(Map.IsPassable(5, 5, 0, c.d), c.passable) << c.why;
  }
}

TEST_F(MapStateTest, WallEdgeShapes) {
  OpenMap(1);
  Start(1, 0, 0);
  // Terrain autotile block 0 (codes 4000..4049) is a wall edge with no open edge.
  Chips().LowerPassability[6] = 32;
  // Each pair is a shape number and whether it can be walked. The table entry is the same for all
  // of them, so the shape alone decides: code 4000 + 23 passes and 4000 + 24 does not.
  const int shapes[][2] = {{20, 1}, {23, 1}, {24, 0}, {33, 1}, {37, 1},
                           {38, 0}, {42, 1}, {44, 0}, {46, 1}, {0, 0}};
  for (const auto& s : shapes) {
    SetSquare(3, 3, static_cast<uint16_t>(4000 + s[0]), 10000);
    EXPECT_EQ(Map.IsPassable(3, 3, 0, 0), s[1] != 0) << "shape " << s[0];
  }
}

TEST_F(MapStateTest, EventDrawnAsTileBlocksLikeAMapTile) {
  OpenMap(1).Event(1, 7, 7);
  Start(1, 0, 0);
  Chips().UpperPassability[2] = 0;  // closed, not drawn above
  TProbeEvent& e = Event(1);
  e.GraphicName.clear();
  // With no graphic name the event is drawn as upper tile 2, and the flags set for that tile above
  // apply to its square.
  e.GraphicIndex = 2;
  e.Layer = 0;
  EXPECT_FALSE(Map.IsPassable(7, 7, 0, 4));
  // The third argument is the ID of an event to leave out, so that an event does not block itself;
  // 0 leaves none out.
  EXPECT_TRUE(Map.IsPassable(7, 7, 1, 4)) << "the event itself is excluded";
  e.WalkThrough = 1;
  EXPECT_TRUE(Map.IsPassable(7, 7, 0, 4));
  e.WalkThrough = 0;
  e.Active = 0;
  EXPECT_TRUE(Map.IsPassable(7, 7, 0, 4)) << "an erased event no longer blocks";
  e.Active = 1;
  // These flags make 31, which hands the decision to the open ground below even though the event
  // is in place.
  Chips().UpperPassability[2] = 16 | 15;  // drawn above: the map tile decides
  EXPECT_TRUE(Map.IsPassable(7, 7, 0, 4));
}

TEST_F(MapStateTest, SubstitutionOnlyInsideTheTables) {
  OpenMap(1).Lower(1, 1, 5003).Lower(2, 1, 4000).Lower(3, 1, 5200).Upper(1, 1, 10005);
  Start(1, 0, 0);
  // The call looks for table entries that hold 3 and makes them 7, so code 5003 reads as 5007. The
  // next call finds no entry with 3 left and changes nothing.
  Map.SubstituteTile(0, 3, 7);
  Map.SubstituteTile(0, 3, 9);  // no entry holds 3 any more
  Map.SubstituteTile(1, 5, 6);
  EXPECT_EQ(Map.LowerTileAt(1, 1), 5007);
  // Codes 4000 and 5200 lie outside the range the lower table covers and come back unchanged; a
  // square off the map gives -1.
  EXPECT_EQ(Map.LowerTileAt(2, 1), 4000);
  EXPECT_EQ(Map.LowerTileAt(3, 1), 5200);
  EXPECT_EQ(Map.UpperTileAt(1, 1), 10006);
  EXPECT_EQ(Map.LowerTileAt(-1, 1), -1);
}

TEST_F(MapStateTest, ViewClampsAndLoops) {
  OpenMap(1);                              // 20 x 15
  OpenMap(2, 30, 20);                      // larger than the screen
  OpenMap(3, 30, 20).Scroll(kScrollBoth);  // looping
  OpenMap(4, 10, 8);                       // smaller than the screen
  Start(1, 15, 10);
  Map.SetViewX(3000);
  // A map of 20 columns fills the screen exactly, which leaves no room to scroll.
  EXPECT_EQ(Map.ViewX, 0);
  Hero.MoveTo(2, 0, 0);
  Map.SetViewX(-5);
  EXPECT_EQ(Map.ViewX, 0);
  Map.SetViewX(100000);
  // The furthest view is map size less screen size: 30 - 20 = 10 columns and 20 - 15 = 5 rows.
  EXPECT_EQ(Map.ViewX, 10 * 256);
  Map.SetViewY(100000);
  EXPECT_EQ(Map.ViewY, 5 * 256);
  Hero.MoveTo(3, 0, 0);
  Map.SetViewX(-256);
  // A looping map wraps where the others clamp: -256 becomes 30 * 256 - 256 = 29 * 256, and one
  // full height plus 16 becomes 16.
  EXPECT_EQ(Map.ViewX, 29 * 256);
  Map.SetViewY(20 * 256 + 16);
  EXPECT_EQ(Map.ViewY, 16);
  EXPECT_TRUE(Map.InsideMap(-3, 40));
  EXPECT_EQ(Map.WrapX(-1), 29);
  EXPECT_EQ(Map.WrapY(41), 1);
  Hero.MoveTo(4, 9, 7);
  EXPECT_EQ(Map.ViewX, 0) << "a map narrower than the screen keeps the view at 0";
  EXPECT_EQ(Map.ViewY, 0);
  EXPECT_FALSE(Map.InsideMap(10, 0));
}

TEST_F(MapStateTest, EnteringCentresTheViewOnTheHero) {
  OpenMap(1, 40, 30);
  Start(1, 20, 12);
  // Both values, 2816 and 1280, lie within the limits of 5120 and 3840 for this map, so no
  // clamping hides the centring.
  EXPECT_EQ(Map.ViewX, 20 * 256 - 2304);
  EXPECT_EQ(Map.ViewY, 12 * 256 - 1792);
  EXPECT_EQ(Map.EnteredMapId(), 1);
}

TEST_F(MapStateTest, EnterMapRefusesNoMapAndAnEmptyMap) {
  OpenMap(1);
  Start(1, 0, 0);
  Hero.MapID = 0;
  EXPECT_THROW(Map.EnterMap(true), EQuorinError);
  TLcfMap empty;
  empty.Width = 0;
  const TBytes bytes = empty.EncodeFile();
  // The file is written by hand after Start, so the map without width is met when the hero is sent
  // there.
  std::ofstream(Dir.File("Map0002.lmu"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  EXPECT_THROW(Hero.MoveTo(2, 0, 0), EQuorinError);
}

TEST_F(MapStateTest, AGeneratedMapIsLaidOutAnewOnEveryVisitWithItsTileSetsLinks) {
  // Map 1 is generated: walls of autotile 0 (block 6), floor of autotile 1
  // (block 7), faces of wall too. Its tile set 2 has a picture in which the
  // two autotiles link to each other, so no cell shows an edge.
  TKireloBitmap picture;
  picture.Allocate(TLcfChipSetGraphic::kSheetWidth, TLcfChipSetGraphic::kSheetHeight, 8);
  for (int y = 128; y < 144; ++y)
    for (int x = 0; x < 16; ++x) {
      picture.Row(y)[x] = 1;       // the first piece of block 6 ...
      picture.Row(y)[x + 64] = 1;  // ... is block 7's second piece: 7 links to 6, 6 to 7
    }
  std::filesystem::create_directory(Dir.File("ChipSet"));
  const std::vector<uint8_t> png = WritePng(picture);
  std::ofstream(Dir.File("ChipSet/Linked.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Game.ChipSet(2).ChipSetFile = "Linked";
  TLcfMap& generated = OpenMap(1, 30, 20).ChipSet(2).Map();
  generated.Generated = 1;
  generated.GeneratorMode = 0;
  generated.GeneratorFlags = {1, 0, 0, 0, 0, 0};
  generated.GeneratorTiles = {4000, 4000, 4000, 4050, 4050, 4050};
  OpenMap(2);
  TLcfChipSetGraphic chips;
  // The generator needs the tile set's links, which come from the picture. Start leaves this link
  // as it is, so it can be set beforehand.
  WorldLinks().ChipSet = &chips;

  std::vector<std::vector<uint16_t>> visits;
  // Starting on map 2, and going back there after each round, makes both moves to map 1 real
  // entries; a move within the same map would not load it again.
  Start(2, 1, 1);
  for (int visit = 0; visit < 2; ++visit) {
    Hero.MoveTo(1, 12, 9);
    const TLcfMapLayer& lower = MapFile.Lower;
    // The hero's square and its eight neighbours have to be floor, so he does not arrive inside a
    // wall.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(lower.CellAt(12 + dx, 9 + dy), 4050);
    // An autotile with a visible edge would have a shape number added to its base code, so finding
    // just the two base codes shows that the links were used.
    for (uint16_t code : lower.Cells()) ASSERT_TRUE(code == 4000 || code == 4050) << code;
    // The cells are copied because the next entry loads into the same MapFile.
    visits.emplace_back(lower.Cells().begin(), lower.Cells().end());
    Hero.MoveTo(2, 1, 1);
  }
  EXPECT_NE(visits[0], visits[1]);
  WorldLinks().ChipSet = nullptr;
}

TEST_F(MapStateTest, CharactersInOrderWithVehiclesOnTheHerosMapOnly) {
  OpenMap(1).Event(1, 2, 2);
  OpenMap(1).Event(2, 3, 3);
  OpenMap(2);
  Game.VehicleAt(1, 1, 5, 5).VehicleAt(3, 2, 1, 1);
  Start(1, 4, 4);
  // Two events, the hero and the boat make 4; the airship stands on map 2 and is left out. The
  // count is asserted first so that the indices below exist.
  ASSERT_EQ(Map.CharacterCount(), 4);
  EXPECT_EQ(&Map.CharacterAt(0), &Event(1));
  EXPECT_EQ(&Map.CharacterAt(1), &Event(2));
  EXPECT_EQ(&Map.CharacterAt(2), &Hero);
  EXPECT_EQ(&Map.CharacterAt(3), &Boat);
  EXPECT_EQ(Map.EventIdAt(3, 3), 2);
  EXPECT_EQ(Map.EventIdAt(9, 9), 0);
}

TEST_F(MapStateTest, EncounterStepsFromTreeOrOverride) {
  OpenMap(1).Entry().EncounterSteps = 30;
  Start(1, 0, 0);
  EXPECT_EQ(Map.EncounterSteps(), 30);
  // Zero is a real override that turns encounters off, not a sign to fall back on the tree's 30.
  Map.SetEncounterSteps(0);
  EXPECT_EQ(Map.EncounterSteps(), 0);
}

TEST_F(MapStateTest, PanoramaImageWrapsAndPiecesUseFloorModulo) {
  OpenMap(1);
  Start(1, 9, 7);
  // 24 x 20 pixels, each index telling its column and row (mod 8).
  TKireloBitmap image;
  image.Allocate(24, 20, 8);
  // The largest index is 1 + 23 + 24 * 7 = 192, which fits in a byte. Rows 8 apart look the same,
  // but neighbouring rows and columns differ.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) image.Row(y)[x] = static_cast<uint8_t>(1 + x + 24 * (y % 8));
  for (int i = 0; i < 256; ++i)
    image.Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                             static_cast<uint8_t>(i / 2)};
  std::filesystem::create_directory(Dir.File("Panorama"));
  const std::vector<uint8_t> png = WritePng(image);
  std::ofstream(Dir.File("Panorama/Sky.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  InvalidateAssetCache();
  Map.ChangePanorama("Sky", false, false, false, 0, false, 0);
  ASSERT_EQ(Panorama.Width, 24);
  ASSERT_EQ(Panorama.Height, 20);
  const TKireloSheet& sheet = Panorama.Sheet;
  // The sheet is 16 pixels larger each way than the image, 24 + 16 and 20 + 16, so a 16-pixel
  // piece starting at any wrapped position can be read without wrapping inside it.
  ASSERT_EQ(sheet.Width(), 40);
  ASSERT_EQ(sheet.Height(), 36);
  EXPECT_EQ(sheet.Pixel(24, 3), sheet.Pixel(0, 3));  // first columns copied right
  EXPECT_EQ(sheet.Pixel(39, 3), sheet.Pixel(15, 3));
  EXPECT_EQ(sheet.Pixel(30, 20), sheet.Pixel(6, 0));  // first rows copied below
  EXPECT_EQ(sheet.Pixel(39, 35), sheet.Pixel(15, 15));
  // A shake larger than the image: the piece starts at (24 - 30) mod 24 = 18.
  TKireloBoard board(16, 16);
  // Vertically the start is -25 mod 20 = 15. A remainder that kept the sign would give -5 and fall
  // outside the sheet.
  Panorama.DrawPiece(board, 0, 0, 30, 25);
  EXPECT_EQ(board.Pixel(0, 0), sheet.ColorTable()[sheet.Pixel(18, 15)]);
  EXPECT_EQ(board.Pixel(5, 4), sheet.ColorTable()[sheet.Pixel(23, 19)]);
}

TEST(Panorama, AutoScrollAndWrapping) {
  WorldLinks().Reset();
  TLcfgPanorama p;
  TLcfgPanorama::TSettings s;
  s.Enabled = true;  // no name: a cleared 16 x 16 image
  s.HScroll = s.HAuto = true;
  // The position moves against the sign of the speed by its square: -2 adds 4 a frame and 3 takes
  // away 9.
  s.HSpeed = -2;
  s.VScroll = s.VAuto = true;
  s.VSpeed = 3;
  p.Apply(s, false, false, 20, 15);
  p.Reload();
  ASSERT_EQ(p.Width, 16);
  p.UpdateAutoScroll();
  p.UpdateAutoScroll();
  EXPECT_EQ(p.X, 8);         // grows by 4 each frame
  EXPECT_EQ(p.Y, 512 - 18);  // shrinks by 9, wrapping inside 16 x 32
  p.SetX(-1);
  // At 32 units a pixel, the 16-pixel image is 512 units wide, so -1 wraps to 511.
  EXPECT_EQ(p.X, 511);
}

TEST(Panorama, FixedPositionFollowsTheViewAcrossTheExcess) {
  TLcfgPanorama p;
  p.Apply({}, false, false, 40, 15);
  // The map is 40 * 16 = 640 pixels wide and the view can travel 640 - 320 = 320 of them. A view
  // of 2560 / 16 = 160 is half way, so the panorama shows half of its 160 spare pixels, 80. Its
  // height equals the screen's, hence Y is 0.
  p.Width = 480;  // 160 pixels wider than the screen
  p.Height = 240;
  p.ViewX = 2560;  // the view 160 of 320 pixels along
  p.RecomputeFixed();
  EXPECT_EQ(p.X, 80 * 32);
  EXPECT_EQ(p.Y, 0);
}

TEST(MapStateRecord, RoundTrip) {
  WorldLinks().Reset();
  TLcfMap file;
  file.SetID(1);
  file.Events.Require(3).X = 4;
  file.Events.Require(3).Y = 5;
  file.Events.Require(8).X = 1;
  TProbeEvents eventsA, eventsB;
  eventsA.Rebuild(file);
  // The direction is not in the map file, so finding it in the copy shows that the events' running
  // state travels in the record.
  eventsA.ById(8).Direction = 1;
  TLcfgMap a, b;
  a.SetEvents(&eventsA);
  // This list starts empty and is not rebuilt from the file, so the two events counted below were
  // created by decoding.
  b.SetEvents(&eventsB);
  a.ViewX = 300;
  a.ViewY = 7;
  a.EncounterStepsOverride = 12;
  a.ChipSetOverride = 2;
  a.SubstituteTile(0, 3, 7);
  a.SubstituteTile(1, 0, 143);
  a.PanoramaName = "Sky";
  a.PanoramaHScroll = a.PanoramaVAuto = 1;
  a.PanoramaHSpeed = -3;
  a.PanoramaVSpeed = 2;
  const TBytes bytes = a.Encode();
  b.Decode(bytes);
  EXPECT_EQ(b.ViewX, 300);
  EXPECT_EQ(b.ViewY, 7);
  EXPECT_EQ(b.EncounterStepsOverride, 12);
  EXPECT_EQ(b.ChipSetOverride, 2);
  EXPECT_EQ(b.LowerSubstitution, a.LowerSubstitution);
  EXPECT_EQ(b.UpperSubstitution[0], 143);
  EXPECT_EQ(b.PanoramaName, "Sky");
  EXPECT_EQ(b.PanoramaHScroll, 1);
  EXPECT_EQ(b.PanoramaVAuto, 1);
  EXPECT_EQ(b.PanoramaHSpeed, -3);
  EXPECT_EQ(b.PanoramaVSpeed, 2);
  ASSERT_EQ(eventsB.List().Count(), 2u);
  EXPECT_EQ(eventsB.ById(3).X, 4);
  EXPECT_EQ(eventsB.ById(8).Direction, 1);
  // The substitution tables are written even as identity; defaults are not.
  TLcfgMap fresh;
  // The list is compared in order, so the sequence of the chunks is fixed here as well as their
  // presence.
  EXPECT_EQ(ChunkIds(fresh.Encode()), (std::vector<uint32_t>{11, 21, 22}));
}

}  // namespace
}  // namespace quorin::testing
