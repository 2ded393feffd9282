// One field frame as the frame loop runs it (count the frame, poll the input,
// the field scene's update, then its draw into the board) on a 50 x 50
// code-built map: shaped water and terrain autotiles, animated flowers, trees
// above the characters, 80 events walking at random or along repeating
// routes, weather and two pictures (one turning, one see-through over the
// whole screen). The demo game's art stands in for the chip set, the
// character sheets and the pictures. Beside it, in the same run, a plain copy
// of the 320 x 240 board, and the update and the draw alone.
//
// The argument of the frame benchmarks is the weather kind (1 rain, 2 snow,
// 3 fog, 4 sandstorm), always at the strongest setting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/FileSystem.h"
#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "bench/support/BenchMain.h"
#include "database/DataBase.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "game/GameState.h"
#include "graphics/BlitPath.h"
#include "graphics/images/Png.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "scenes/FieldScene.h"
#include "scenes/FieldWorld.h"
#include "storage/FileData.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/HeadlessServices.h"
#include "tools/demo/DemoCharacters.h"
#include "tools/demo/DemoChipSet.h"
#include "tools/demo/DemoGame.h"
#include "tools/demo/DemoPictures.h"
#include "tools/demo/DemoShaping.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin {

// The blits' path (QUORIN_BLIT_PATH=scalar forces the plain row loops).
const char* bench::VectorPath() {
  return BlitPathName(CurrentBlitPath());
}
namespace {

constexpr int kSize = 50;
constexpr int kEventCount = 80;
constexpr int kStartX = 25, kStartY = 25;
using demo::Auto, demo::Lower, demo::Upper, demo::kWaterA, demo::kWaterB, demo::kDeepWater;

void WriteImage(const std::string& path, const demo::TIndexedImage& image) {
  WriteFileBytes(path, demo::EncodePng(image));
}

// Water, autotiles and animated tiles block or not by their block; plain
// tiles are open; tree tops are drawn above, trunks and bushes block.
void AddTileSet(fixture::TGameBuilder& game) {
  TLcfChipSetItem& set = game.ChipSet(1);
  set.Name = "Bench";
  set.ChipSetFile = "World";
  for (int block : {0, 1, 2}) set.LowerPassability[static_cast<size_t>(block)] = 0;
  for (int k : {demo::kTreeTrunk, demo::kPineTrunk, demo::kBush, demo::kRock})
    set.UpperPassability[static_cast<size_t>(k)] = 0;
  for (int k : {demo::kTreeTop, demo::kPineTop}) set.UpperPassability[static_cast<size_t>(k)] = 31;
}

struct TLayers {
  std::vector<int16_t> Lower, Upper;
  std::vector<bool> Open;
};

// A lake near the start with a sandy shore, a sea along the edges, two
// crossing paths, patches of dark grass and cobbles, animated flowers and
// trees.
TLayers MakeLayers() {
  demo::TLayerShaper shaper(kSize, kSize);
  TLayers layers;
  layers.Upper.assign(kSize * kSize, static_cast<int16_t>(Upper(0)));
  layers.Open.assign(kSize * kSize, true);
  auto at = [](int x, int y) { return static_cast<size_t>(y * kSize + x); };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
      const int lx = x - 19, ly = y - 20;
      const int lake = lx * lx + ly * ly;
      int code = Lower(demo::kGrass);
      if (edge == 0)
        code = kDeepWater;
      else if (edge <= 2)
        code = kWaterB;
      else if (lake <= 10)
        code = kWaterA;
      else if (lake <= 18)
        code = Auto(demo::kAutoSand);
      else if (y == kStartY || x == kStartX)
        code = Auto(demo::kAutoPath);
      else if ((x / 7 + y / 5) % 4 == 0)
        code = Auto(demo::kAutoDarkGrass);
      else if (x > 28 && x < 36 && y > 28 && y < 34)
        code = Auto(demo::kAutoCobble);
      else if ((x * 7 + y * 3) % 23 == 0)
        code = 3000 + 50 * demo::kAnimFlowers;
      else if ((x * 5 + y * 11) % 17 == 0)
        code = Lower(demo::kFlowersRed + (x + y) % 3);
      shaper.Set(x, y, code);
      if (code < 3000) layers.Open[at(x, y)] = false;
    }
  layers.Lower = shaper.Shape(demo::DemoChipSetLinks());
  // Trees: a trunk that blocks and a top above it drawn over the characters.
  for (int y = 4; y < kSize - 3; ++y)
    for (int x = 3; x < kSize - 3; ++x) {
      if ((x * 13 + y * 7) % 29 != 0) continue;
      if (!layers.Open[at(x, y)] || !layers.Open[at(x, y - 1)]) continue;
      if (x == kStartX || y == kStartY || y - 1 == kStartY) continue;
      layers.Upper[at(x, y)] = static_cast<int16_t>(Upper(demo::kTreeTrunk));
      layers.Upper[at(x, y - 1)] = static_cast<int16_t>(Upper(demo::kTreeTop));
      layers.Open[at(x, y)] = false;
    }
  return layers;
}

// Even events walk at random, odd ones follow a repeating, skippable route;
// a quarter start in the screen around the hero, the rest anywhere on land.
void AddEvents(fixture::TMapBuilder& map, const TLayers& layers) {
  std::mt19937 pick(7);
  std::set<std::pair<int, int>> taken{{kStartX, kStartY}};
  const std::vector<std::vector<int>> routes = {
      {1, 1, 2, 2, 3, 3, 0, 0}, {8, 23, 8, 14}, {3, 3, 3, 1, 1, 1}, {0, 2, 13, 15}};
  for (int id = 1; id <= kEventCount; ++id) {
    const bool nearby = id <= kEventCount / 4;
    int x = 0, y = 0;
    do {
      x = nearby ? kStartX - 9 + static_cast<int>(pick() % 19) : static_cast<int>(pick() % kSize);
      y = nearby ? kStartY - 7 + static_cast<int>(pick() % 15) : static_cast<int>(pick() % kSize);
    } while (!layers.Open[static_cast<size_t>(y * kSize + x)] || !taken.insert({x, y}).second);
    TLcfEventPageItem& page = map.Event(id, x, y).Page(1);
    page.CharsetName = id % 3 == 0 ? "Folk" : "Heroes";
    page.CharsetIndex = id % 6;
    page.Layer = 1;
    page.MoveFrequency = 5 + id % 4;
    page.MoveSpeed = 3 + id % 2;
    if (id % 2 == 0) {
      page.MoveType = 1;  // random
    } else {
      page.MoveType = 6;  // route
      std::vector<TLcfMoveRouteItem> route;
      for (int code : routes[static_cast<size_t>(id / 2) % routes.size()])
        route.push_back(fixture::Move(code));
      fixture::Route(page, route, /*repeat=*/true, /*skippable=*/true);
    }
  }
}

// The game folder is written once for the whole run.
const fixture::TTempDir& GameFolder() {
  static const fixture::TTempDir dir{"quorin-bench-world"};
  static const bool written = [] {
    fixture::TGameBuilder game;
    game.Actor(1).SpriteName = "Heroes";
    game.Actor(1).SpriteIndex = demo::kHero;
    game.System().SetStartParty({1});
    game.Terrain(1).StepSound.FileName = "(OFF)";
    AddTileSet(game);
    const TLayers layers = MakeLayers();
    fixture::TMapBuilder& map = game.Map(1, kSize, kSize).ChipSet(1);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const size_t i = static_cast<size_t>(y * kSize + x);
        map.Lower(x, y, static_cast<uint16_t>(layers.Lower[i]));
        map.Upper(x, y, static_cast<uint16_t>(layers.Upper[i]));
      }
    AddEvents(map, layers);
    game.StartAt(1, kStartX, kStartY);
    game.WriteTo(dir.Path());
    for (const char* folder : {"ChipSet", "CharSet", "Picture"})
      FileSystem().MakeFolders(dir.File(folder));
    WriteImage(dir.File("ChipSet/World.png"), demo::MakeChipSet());
    WriteImage(dir.File("CharSet/Heroes.png"), demo::MakeHeroSheet());
    WriteImage(dir.File("CharSet/Folk.png"), demo::MakeFolkSheet());
    WriteImage(dir.File("Picture/Faces.png"), demo::MakeFaceSet());
    WriteImage(dir.File("Picture/Sky.png"), demo::MakeSkyPanorama());
    return true;
  }();
  (void)written;
  return dir;
}

// The field of the written game, linked as the program links it, with the
// party on its start position, the weather set and two pictures shown.
struct TFieldRun {
  explicit TFieldRun(int weather) {
    const fixture::TTempDir& dir = GameFolder();
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    headless.Install();
    GlobalRandom().Seed(99);
    Globals().ProgramFolder = dir.Path();
    DataBase().LoadDatabase();
    tree.LoadFile(dir.File("Quorin_RT.lmt"));
    TWorldLinks& links = WorldLinks();
    SaveData().Link();
    links.MapTree = &tree;
    links.MapFile = &mapFile;
    links.Input = &h.input;
    world = std::make_unique<TFieldWorld>();
    world->Link(field);
    world->StartNewGame();
    SaveData().Screen.SetWeather(weather, 2);
    ShowPictures();
    // Fade in and let the weather and the walkers get going.
    const auto before = EventPositions();
    for (int i = 0; i < 120; ++i) Frame();
    Problem = CheckSetUp(before);
    if (const char* path = std::getenv("QUORIN_BENCH_SCREENSHOT"))
      WriteFileBytes(path, WritePng(BoardToBitmap(h.draw->Board())));
  }
  ~TFieldRun() {
    world.reset();
    WorldLinks().Reset();
    GameServices().Reset();
    DataBase().Reset();
    Globals().Reset();
  }

  static void ShowPictures() {
    TLcfgPictureItem::TShowArgs emblem;
    emblem.FileName = "Faces";
    emblem.X = 240;
    emblem.Y = 80;
    emblem.Magnification = 50;
    emblem.TopTransparency = 20;
    emblem.BottomTransparency = 20;
    emblem.UseTransparentColor = true;
    emblem.Effect = 1;  // turning
    emblem.EffectPower = 4;
    SaveData().Pictures.Picture(1)->Show(emblem);
    TLcfgPictureItem::TShowArgs clouds;
    clouds.FileName = "Sky";
    clouds.X = 160;
    clouds.Y = 120;
    clouds.TopTransparency = 60;
    clouds.BottomTransparency = 60;
    SaveData().Pictures.Picture(2)->Show(clouds);
  }

  std::vector<std::pair<int32_t, int32_t>> EventPositions() {
    std::vector<std::pair<int32_t, int32_t>> list;
    for (size_t i = 0; i < world->Events.Count(); ++i)
      list.emplace_back(world->Events.ByIndex(i).X, world->Events.ByIndex(i).Y);
    return list;
  }

  // Empty when the frame measures what it claims to: the chip set and the
  // pictures loaded, all events on the map and walking, the hero at the start.
  std::string CheckSetUp(const std::vector<std::pair<int32_t, int32_t>>& before) {
    if (world->ChipSet.LoadedName() != "World") return "the chip set did not load";
    if (world->Events.Count() != kEventCount) return "the map lacks its events";
    if (world->Hero.X != kStartX || world->Hero.Y != kStartY) return "the hero is not at the start";
    for (int n : {1, 2})
      if (SaveData().Pictures.Picture(n)->TopSheet.Width() == 0) return "a picture did not load";
    const auto after = EventPositions();
    int moved = 0;
    for (size_t i = 0; i < after.size(); ++i) moved += after[i] != before[i];
    if (moved < kEventCount / 2) return "fewer than half of the events walked";
    return {};
  }

  void Update() {
    ++SaveData().System.FrameCount;
    h.input.Poll();
    field.Update();
  }
  void Draw() { field.Draw(); }
  void Frame() {
    Update();
    Draw();
  }
  uint16_t Probe() { return h.draw->Board().Pixel(160, 120); }

  TLcfMapTree tree;
  TLcfMap mapFile;
  testing::THeadlessServices headless;
  testing::TFrameHarness h;
  TLcfFieldScene field{*h.draw, h.input};
  std::unique_ptr<TFieldWorld> world;
  std::string Problem;
};

// Reports a broken set-up instead of timing a frame that does less.
bool Ready(benchmark::State& state, const TFieldRun& run) {
  if (run.Problem.empty()) return true;
  state.SkipWithError(run.Problem.c_str());
  return false;
}

void BM_FieldFrame(benchmark::State& state) {
  TFieldRun run(static_cast<int>(state.range(0)));
  if (!Ready(state, run)) return;
  for (auto _ : state) {
    run.Frame();
    benchmark::DoNotOptimize(run.Probe());
  }
}
BENCHMARK(BM_FieldFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_FieldUpdateOnly(benchmark::State& state) {
  TFieldRun run(static_cast<int>(state.range(0)));
  if (!Ready(state, run)) return;
  for (auto _ : state) {
    run.Update();
    benchmark::DoNotOptimize(SaveData().System.FrameCount);
  }
}
BENCHMARK(BM_FieldUpdateOnly)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FieldDrawOnly(benchmark::State& state) {
  TFieldRun run(static_cast<int>(state.range(0)));
  if (!Ready(state, run)) return;
  for (auto _ : state) {
    run.Draw();
    benchmark::DoNotOptimize(run.Probe());
  }
}
BENCHMARK(BM_FieldDrawOnly)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainBoardCopy(benchmark::State& state) {
  TKireloBoard source, target;
  source.SetSize(320, 240);
  target.SetSize(320, 240);
  for (auto _ : state) {
    target.CopyBoard(0, 0, {0, 0, 320, 240}, source);
    benchmark::DoNotOptimize(target.Pixel(160, 120));
  }
}
BENCHMARK(BM_PlainBoardCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin
