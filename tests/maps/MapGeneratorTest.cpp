#include "maps/MapGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "maps/Map.h"
#include "maps/MapTree.h"

namespace quorin {
namespace {

// Plain lower tiles are never reshaped, so each role keeps its own code.
constexpr uint16_t kWall = 5000, kFace = 5001, kFace2 = 5002, kFloor = 5003, kFloor1 = 5004,
                   kFloor2 = 5005;

bool IsFloor(int32_t code) {
  return code == kFloor || code == kFloor1 || code == kFloor2;
}

struct TSquare {
  int32_t X, Y;
  bool operator<(const TSquare& o) const { return X != o.X ? X < o.X : Y < o.Y; }
};

// A map to generate: tiles by role, all flags off unless a case sets them.
std::unique_ptr<TLcfMap> GeneratedMap(int32_t w, int32_t h, int32_t mode) {
  auto owned = std::make_unique<TLcfMap>();
  TLcfMap& map = *owned;
  map.ID = 3;
  map.Width = w;
  map.Height = h;
  map.ResizeLayers();
  map.Generated = 1;
  map.GeneratorMode = mode;
  map.GeneratorFlags = {0, 0, 0, 0, 0, 0};
  const uint16_t tiles[18] = {kWall, kFace, kFace2, kFloor, kFloor1, kFloor2, 10001, 10002, 10003,
                              10004, 10005, 10006,  10007,  10008,   10009,   10010, 10011, 10012};
  for (int i = 0; i < 18; ++i) map.GeneratorTiles[static_cast<size_t>(i)] = tiles[i];
  return owned;
}

void AddEvent(TLcfMap& map, int32_t x, int32_t y) {
  TLcfEventItem& e = map.Events.Append();
  e.X = x;
  e.Y = y;
}

std::string Picture(const TLcfMapLayer& layer) {
  std::string out;
  for (int32_t y = 0; y < layer.Height(); ++y) {
    for (int32_t x = 0; x < layer.Width(); ++x) {
      const int32_t c = layer.CellAt(x, y);
      out += c == kWall ? '#' : c == kFace ? '^' : c == kFace2 ? '"' : IsFloor(c) ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

// Floor squares reached from start through floor, four ways.
std::set<TSquare> Reached(const TLcfMapLayer& layer, TSquare start) {
  std::set<TSquare> seen{start};
  std::deque<TSquare> queue{start};
  while (!queue.empty()) {
    const TSquare s = queue.front();
    queue.pop_front();
    for (const TSquare d : {TSquare{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const TSquare n{s.X + d.X, s.Y + d.Y};
      if (IsFloor(layer.CellAt(n.X, n.Y)) && seen.insert(n).second) queue.push_back(n);
    }
  }
  return seen;
}

struct TCase {
  int32_t Mode;
  std::array<uint8_t, 6> Flags;
  int32_t PassageWidth;
};

std::string Describe(const TCase& c, uint32_t seed, const TLcfMap& map) {
  std::string flags;
  for (uint8_t f : c.Flags) flags += f ? '1' : '0';
  return "mode " + std::to_string(c.Mode) + " flags " + flags + " C " +
         std::to_string(c.PassageWidth) + " seed " + std::to_string(seed) + "\n" +
         Picture(map.Lower);
}

// Every mode with its flags at fixed seeds, checked by what the layout
// promises rather than by a copy of it.
TEST(MapGenerator, EveryModeKeepsItsPromisesAtFixedSeeds) {
  const int32_t w = 30, h = 24;
  const TSquare hero{6, 7}, boat{22, h - 1};
  // Events on the map edge are moved one square inside.
  const TSquare events[] = {{12, 4}, {0, 12}, {w - 1, h - 1}};
  const TSquare eventPoints[] = {{12, 4}, {1, 12}, {w - 2, h - 2}};
  TLcfMapTree tree;
  tree.StartPosition.SetStart(1, 3, boat.X, boat.Y);
  tree.StartPosition.SetStart(2, 9, 4, 4);  // the ship starts on another map

  const TCase cases[] = {
      {kGeneratePassages, {1, 1, 1, 1, 0, 0}, 0},  {kGeneratePassages, {0, 0, 0, 0, 0, 0}, 1},
      {kGenerateRooms, {1, 0, 1, 0, 0, 0}, 0},     {kGenerateRooms, {0, 1, 0, 1, 0, 0}, 1},
      {kGenerateMaze, {1, 1, 0, 0, 0, 0}, 0},      {kGenerateMaze, {0, 0, 1, 1, 0, 0}, 1},
      {kGenerateOpenField, {1, 1, 1, 1, 1, 1}, 0}, {kGenerateOpenField, {0, 0, 0, 0, 0, 1}, 1},
  };
  for (const TCase& c : cases)
    for (uint32_t seed : {1u, 7u, 1234u, 99991u, 0xDEADBEEFu}) {
      auto owned = GeneratedMap(w, h, c.Mode);
      TLcfMap& map = *owned;
      map.GeneratorFlags = c.Flags;
      map.GeneratorValueC = c.PassageWidth;
      for (const TSquare e : events) AddEvent(map, e.X, e.Y);
      TRandom random(seed);
      GenerateMapLayers(map, &tree, hero.X, hero.Y, {}, random);
      const TLcfMapLayer& lower = map.Lower;
      const std::string what = Describe(c, seed, map);
      const bool edgeWall = c.Flags[0], highWalls = c.Flags[1];
      auto onEdge = [&](TSquare s) { return s.X == 0 || s.Y == 0 || s.X == w - 1 || s.Y == h - 1; };

      std::vector<TSquare> points{hero, boat};
      points.insert(points.end(), std::begin(eventPoints), std::end(eventPoints));
      std::set<TSquare> pointSet(points.begin(), points.end());
      for (const TSquare p : points) {
        ASSERT_TRUE(IsFloor(lower.CellAt(p.X, p.Y))) << p.X << "," << p.Y << " " << what;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const TSquare n{p.X + dx, p.Y + dy};
            if (n.X >= 0 && n.Y >= 0 && n.X < w && n.Y < h && !(edgeWall && onEdge(n))) {
              ASSERT_TRUE(IsFloor(lower.CellAt(n.X, n.Y))) << n.X << "," << n.Y << " " << what;
            }
          }
      }

      // A point on the map edge may lose its passage to the edge wall; the
      // others are always joined.
      const std::set<TSquare> reached = Reached(lower, hero);
      for (const TSquare p : points) {
        if (!onEdge(p)) {
          ASSERT_TRUE(reached.count(p)) << p.X << "," << p.Y << " " << what;
        }
      }

      std::set<int32_t> floorCodes;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const int32_t code = lower.CellAt(x, y);
          const int32_t below = lower.CellAt(x, y + 1);
          const int32_t above = lower.CellAt(x, y - 1);
          if (IsFloor(code)) {
            floorCodes.insert(code);
            // The maze leaves corridors that only its walkers' ring joined.
            if (c.Mode != kGenerateMaze) {
              ASSERT_TRUE(reached.count({x, y})) << x << "," << y << " " << what;
            }
            if (edgeWall && onEdge({x, y})) {
              ASSERT_TRUE(pointSet.count({x, y})) << x << "," << y << " " << what;
            }
            // A wall above a floor shows its face, two rows of it when asked.
            if (y >= 1 && !IsFloor(above)) {
              ASSERT_EQ(above, kFace) << x << "," << y << " " << what;
              if (y >= 2) {
                ASSERT_EQ(lower.CellAt(x, y - 2), highWalls ? kFace2 : kWall)
                    << x << "," << y << " " << what;
              }
            }
          }
          // A wall one row thick between floors is floor, and so is one two
          // rows thick when walls are two high.
          if (IsFloor(code) && y >= 2 && !IsFloor(above)) {
            ASSERT_FALSE(IsFloor(lower.CellAt(x, y - 2))) << x << "," << y << " " << what;
            if (highWalls && y >= 3) {
              ASSERT_FALSE(IsFloor(lower.CellAt(x, y - 3))) << x << "," << y << " " << what;
            }
          }
          if (code == kFace) {
            ASSERT_TRUE(IsFloor(below)) << x << "," << y << " " << what;
          }
          if (code == kFace2) {
            ASSERT_EQ(below, kFace) << x << "," << y << " " << what;
          }
        }
      EXPECT_EQ(floorCodes.count(kFloor1) == 1, c.Flags[2] == 1) << what;
      EXPECT_EQ(floorCodes.count(kFloor2) == 1, c.Flags[3] == 1) << what;
      // No point lies above row 2, so only rooms reach the top row.
      if (c.Mode != kGenerateRooms) {
        for (int32_t x = 0; x < w; ++x) EXPECT_FALSE(IsFloor(lower.CellAt(x, 0))) << what;
      }
      if (c.Mode == kGenerateOpenField && !edgeWall) {
        EXPECT_TRUE(IsFloor(lower.CellAt(w - 1, h - 1))) << what;
      }
    }
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) out += std::string(r) + "\n";
  return out;
}

TEST(MapGenerator, OpenFieldWithAWalledEdgeIsFloorInsideAFacedWall) {
  // Floor from row 1 (walls one high) to the edge, which the wall then
  // takes back; the points and their rings all lie inside it.
  auto map = GeneratedMap(8, 6, kGenerateOpenField);
  map->GeneratorFlags = {1, 0, 0, 0, 0, 0};
  TRandom random(77);
  GenerateMapLayers(*map, nullptr, 3, 3, {}, random);
  EXPECT_EQ(Picture(map->Lower),
            Rows({"#^^^^^^#", "#......#", "#......#", "#......#", "#......#", "########"}));
}

TEST(MapGenerator, PassagesWorkedByHandFromTheirDraws) {
  // Seed 4 on a 24 x 9 map without events gives five random points, in
  // shuffled order (20, 3), (13, 2), (16, 2), (3, 4), (5, 4). Then:
  //  1. (20, 3) to (13, 2): draw 16 gives Random(2) = 1, the second kind:
  //     row 3 from 13 to 20 and column 13 from row 2 to 3.
  //  2. (13, 2) to (16, 2), one row: row 2 from 13 to 16 with Random(16)
  //     11, 15, 15, 12; the last 15 (x = 15) is where the next one starts.
  //  3. (15, 2) to (3, 4): draw 21 gives 0, the first kind: row 4 (of the
  //     left end) from 3 to 15 with no 15 among its draws, then column 15
  //     from row 2 to row 4.
  //  4. (3, 4) to (5, 4): row 4 from 3 to 5.
  // Every point gets its ring of eight floor squares; the walls above the
  // floor show one row of face.
  auto map = GeneratedMap(24, 9, kGeneratePassages);
  TRandom random(4);
  GenerateLayer(map->Lower, false, TGeneratorSettings::Of(*map), {}, {}, random);
  EXPECT_EQ(Picture(map->Lower), Rows({"############^^^^^^######",  //
                                       "############......#^^^##",  //
                                       "##^^^^^#####......^...##",  //
                                       "##.....^^^^^..........##",  //
                                       "##..............###...##",  //
                                       "##.....#################",  //
                                       "########################",  //
                                       "########################",  //
                                       "########################"}));

  // With C = 1 the same passages grow one square left and one up before
  // the points get their rings.
  auto wide = GeneratedMap(24, 9, kGeneratePassages);
  wide->GeneratorValueC = 1;
  TRandom again(4);
  GenerateLayer(wide->Lower, false, TGeneratorSettings::Of(*wide), {}, {}, again);
  EXPECT_EQ(Picture(wide->Lower), Rows({"############^^^^^^######",  //
                                        "############......^^^^##",  //
                                        "##^^^^^^^^^^..........##",  //
                                        "##....................##",  //
                                        "##..............###...##",  //
                                        "##.....#################",  //
                                        "########################",  //
                                        "########################",  //
                                        "########################"}));
}

TEST(MapGenerator, TinyMapDrawsInTheOrderOfThePart) {
  // On 3 x 4 every random point is (1, 2). Each layer draws 10 coordinates
  // and 5 shuffle swaps; the upper field has no room for objects; the lower
  // one keeps (1, 1) and (1, 2) inside its walled edge and draws Random(16)
  // for each: with seed 25 these are draws 31 and 32, giving 2 (variant 1)
  // and 4 (variant 2).
  auto map = GeneratedMap(3, 4, kGenerateOpenField);
  map->GeneratorFlags = {1, 0, 1, 1, 1, 1};
  TRandom random(25);
  GenerateMapLayers(*map, nullptr, -1, -1, {}, random);
  EXPECT_EQ(map->Lower.CellAt(1, 0), kFace);
  EXPECT_EQ(map->Lower.CellAt(1, 1), kFloor1);
  EXPECT_EQ(map->Lower.CellAt(1, 2), kFloor2);
  EXPECT_EQ(Picture(map->Lower), Rows({"#^#", "#.#", "#.#", "###"}));
  // Seed 25 after 32 draws.
  EXPECT_EQ(random.SeedValue(), 1193729913u);

  // Seed 4 draws 2 and 0: a 0 keeps the plain floor.
  auto other = GeneratedMap(3, 4, kGenerateOpenField);
  other->GeneratorFlags = {1, 0, 1, 1, 1, 1};
  TRandom random4(4);
  GenerateMapLayers(*other, nullptr, -1, -1, {}, random4);
  EXPECT_EQ(other->Lower.CellAt(1, 1), kFloor1);
  EXPECT_EQ(other->Lower.CellAt(1, 2), kFloor);
}

TEST(MapGenerator, RoomsSpanTheirHalfSizesAroundEveryPoint) {
  for (uint32_t seed : {3u, 40u, 512u}) {
    auto map = GeneratedMap(40, 30, kGenerateRooms);
    map->GeneratorValueA = 7;
    map->GeneratorValueB = 5;
    AddEvent(*map, 10, 10);
    AddEvent(*map, 30, 20);
    TRandom random(seed);
    GenerateMapLayers(*map, nullptr, 20, 5, {}, random);
    // Half sizes 3 and 2 (7 div 2, 5 div 2) at least, clipped to the map.
    for (const TSquare p : {TSquare{10, 10}, {30, 20}, {20, 5}})
      for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -3; dx <= 3; ++dx) {
          EXPECT_TRUE(IsFloor(map->Lower.CellAt(p.X + dx, p.Y + dy)))
              << p.X + dx << "," << p.Y + dy << " seed " << seed << "\n"
              << Picture(map->Lower);
        }
  }
}

// Generates the upper layer of an open field with events every fourth
// square and checks each object found; returns the kinds found.
std::set<int> CheckUpperObjects(const std::array<uint8_t, 6>& flags, bool emptyCorner,
                                uint32_t seed) {
  auto map = GeneratedMap(30, 20, kGenerateOpenField);
  map->GeneratorFlags = flags;
  if (emptyCorner) map->GeneratorTiles[10] = kUpperDefaultTile;
  std::set<TSquare> events;
  for (int32_t y = 1; y < 20; y += 4)
    for (int32_t x = 1; x < 30; x += 4) {
      AddEvent(*map, x, y);
      events.insert({std::clamp(x, 1, 28), std::clamp(y, 1, 18)});
    }
  TRandom random(seed);
  GenerateMapLayers(*map, nullptr, 15, 15, {}, random);
  const TLcfMapLayer& upper = map->Upper;
  std::set<int> kinds;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 30; ++x) {
      const int32_t code = upper.CellAt(x, y);
      if (code == kUpperDefaultTile) continue;
      EXPECT_FALSE(events.count({x, y})) << x << "," << y << " seed " << seed;
      int index = -1;
      for (int i = 0; i < 12; ++i)
        if (map->GeneratorTiles[static_cast<size_t>(6 + i)] == code) index = i;
      EXPECT_GE(index, 0) << code;
      if (index < 0) continue;
      const int kind = index / 4, q = index % 4;
      kinds.insert(kind);
      const int32_t left = x - q % 2, top = y - q / 2;
      EXPECT_GE(top, flags[1] ? 2 : 1);
      EXPECT_LE(top, 20 - 3);
      EXPECT_GE(left, 1);
      EXPECT_LE(left, 30 - 3);
      for (int other = 0; other < 4; ++other) {
        const uint16_t tile = map->GeneratorTiles[static_cast<size_t>(6 + kind * 4 + other)];
        if (tile == kUpperDefaultTile) continue;
        EXPECT_EQ(upper.CellAt(left + other % 2, top + other / 2), tile)
            << "object " << kind << " at " << left << "," << top << " seed " << seed;
      }
    }
  return kinds;
}

TEST(MapGenerator, UpperObjectsAreWholeAndKeepOffEventsAndEachOther) {
  // Objects are 2 x 2, never on an event square, never overlap, and B and C
  // only when their flags allow. In the second case object B has no top-left
  // tile: its other three tiles still keep it off what lies beside it.
  struct TUpperCase {
    std::array<uint8_t, 6> Flags;
    bool EmptyCorner;
  };
  for (const TUpperCase c : {TUpperCase{{1, 1, 1, 1, 1, 1}, false},
                             {{1, 0, 1, 1, 1, 1}, true},
                             {{1, 0, 1, 1, 0, 0}, false}}) {
    std::set<int> kinds;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      const std::set<int> found = CheckUpperObjects(c.Flags, c.EmptyCorner, seed);
      kinds.insert(found.begin(), found.end());
    }
    EXPECT_TRUE(kinds.count(0));
    EXPECT_EQ(kinds.count(1) == 1, c.Flags[4] == 1);
    EXPECT_EQ(kinds.count(2) == 1, c.Flags[5] == 1);
  }
  // The other modes leave the upper layer empty.
  auto map = GeneratedMap(30, 20, kGeneratePassages);
  map->Upper.SetCell(3, 3, 10007);
  TRandom random(5);
  GenerateMapLayers(*map, nullptr, 15, 15, {}, random);
  for (uint16_t code : map->Upper.Cells()) ASSERT_EQ(code, kUpperDefaultTile);
}

TEST(MapGenerator, HighWallsShowTwoRowsOfFaceAboveTheOpenField) {
  // Seed 2 puts no point in row 2, so row 1 stays wall: floor from row 2,
  // one face row and a second one above it.
  auto map = GeneratedMap(8, 8, kGenerateOpenField);
  map->GeneratorFlags = {1, 1, 0, 0, 0, 0};
  TRandom random(2);
  GenerateLayer(map->Lower, false, TGeneratorSettings::Of(*map), {}, {}, random);
  EXPECT_EQ(Picture(map->Lower), Rows({"#\"\"\"\"\"\"#", "#^^^^^^#", "#......#", "#......#",
                                       "#......#", "#......#", "#......#", "########"}));
}

TEST(MapGenerator, TheHeroTakesTheFirstPointAfterTheEvents) {
  // On a 3-wide map every point is in column 1; seed 12 draws the rows 10,
  // 2, 5, 8 and 4. The hero at row 6 replaces the first (row 10), so the
  // floor spans rows 1 to 9: the rings of the points at 2 and 8.
  auto map = GeneratedMap(3, 12, kGeneratePassages);
  TRandom random(12);
  GenerateLayer(map->Lower, false, TGeneratorSettings::Of(*map), {nullptr, nullptr, 0, 1, 6}, {},
                random);
  EXPECT_EQ(Picture(map->Lower), Rows({"^^^", "...", "...", "...", "...", "...", "...", "...",
                                       "...", "...", "###", "###"}));
}

TEST(MapGenerator, MazeWorkedByHandFromItsDraws) {
  // Seed 1303 on 14 x 8 (rows of 6, columns of 4) puts the five points at
  // (10, 5), (11, 3), (11, 2), (12, 5), (11, 6), away from the walkers:
  //  - right from (1, 1): draws 2, not right: stops at once;
  //  - left from (13, 1): draws 0, not left: stops;
  //  - down from (1, 1): draws 2, carves rows 1 to 6, then meets the ring;
  //  - up from (1, 7): draws 0, up, starts on the ring;
  //  - down from (5, 1): draws 4 (down), carves, then 3 (left) from the ring;
  //  - up from (5, 7): draws 5 (up) on the ring;
  //  - down from (9, 1): draws 5 (down), carves, then 4 on the ring;
  //  - up from (9, 7): draws 1, not up: stops.
  // The passages then join the points (second kind, first, second, first)
  // and the ring is taken back before the points get their floor rings.
  auto map = GeneratedMap(14, 8, kGenerateMaze);
  TRandom random(1303);
  GenerateLayer(map->Lower, false, TGeneratorSettings::Of(*map), {}, {}, random);
  EXPECT_EQ(Picture(map->Lower), Rows({"#^###^###^^^^#",  //
                                       "#.###.###....#",  //
                                       "#.###.###....#",  //
                                       "#.###.###....^",  //
                                       "#.###.###.....",  //
                                       "#.###.###.....",  //
                                       "#.###.###.....",  //
                                       "##########...#"}));
}

TEST(MapGenerator, HighWalledMazeWorkedByHandFromItsDraws) {
  // 14 x 8 with walls two high: rows of 8, so the up walkers start in row 1
  // (6 div 8 x 8 + 1), and the walkers run right from (1, 1), left from
  // (13, 1) and down and up in columns 1, 5 and 9.
  struct TMaze {
    uint32_t Seed;
    std::string Picture;
  };
  const TMaze mazes[] = {
      // Points (12, 3), (12, 4), (11, 5), (12, 6), (11, 4). Right from
      // (1, 1) draws 4 (right: four columns to (5, 1)), then 2 (down, to the
      // ring); down from (9, 1) draws 6 (down) and carves to the ring; every
      // other walker ends at once or starts on floor.
      {1845, Rows({"#^^^^^###^#\"\"\"",  //
                   "#.....###.\"^^^",    //
                   "#####.###.^...",     //
                   "#####.###.....",     //
                   "#####.###.....",     //
                   "#####.###.....",     //
                   "#####.###.....",     //
                   "###########..."})},
      // Points (10, 6), (11, 3), (10, 3), (10, 4), (10, 2). Up from (1, 1)
      // draws 6 (up) and carves its own square before the ring; down from
      // (5, 1) draws 7 (down); the others end at once.
      {1654, Rows({"#^###^###^^^\"#",  //
                   "#.###.###...^#",   //
                   "#####.###....#",   //
                   "#####.###....#",   //
                   "#####.###....#",   //
                   "#####.###...##",   //
                   "#####.###...##",   //
                   "#########...##"})},
  };
  for (const TMaze& m : mazes) {
    auto map = GeneratedMap(14, 8, kGenerateMaze);
    map->GeneratorFlags = {0, 1, 0, 0, 0, 0};
    TRandom random(m.Seed);
    GenerateLayer(map->Lower, false, TGeneratorSettings::Of(*map), {}, {}, random);
    EXPECT_EQ(Picture(map->Lower), m.Picture) << "seed " << m.Seed;
  }
}

}  // namespace
}  // namespace quorin
