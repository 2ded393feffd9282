// One field frame (update and draw) on a 50 x 50 code-built map with 80
// wandering events, rain and two pictures; beside it a plain copy of the
// 320 x 240 board, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "database/DataBase.h"
#include "effects/LGD_Picture.h"
#include "effects/LGD_Screen.h"
#include "graphics/KireloPng.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "platform/FileSystem.h"
#include "save/SaveData.h"
#include "scenes/FieldScene.h"
#include "scenes/FieldWorld.h"
#include "shell/ProgramGlobals.h"
#include "shell/Random.h"
#include "storage/FileData.h"
#include "tests/shell/FrameHarness.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/GameServices.h"
#include "world/WorldLinks.h"

namespace quorin {
namespace {

// Paints a repeatable pattern in place of an image file: index 0 where (x / 3 + y) % 5 is 0, else
// an index from 1 to 200. At (6, 3) the sum is 2 + 3 = 5, so index 0; at (7, 0) it is 2, so index
// 1 + 7 = 8.
void Paint(TKireloSheet& sheet, int width, int height) {
  sheet.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      sheet.SetPixel(x, y, static_cast<uint8_t>((x / 3 + y) % 5 == 0 ? 0 : 1 + (x + y) % 200));
  // Entry 0 is left as it was. The last component wraps in its byte: entry 52 gives 260, stored as
  // 4.
  for (int i = 1; i < 256; ++i)
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(200 - i / 2),
                          static_cast<uint8_t>(i * 5));
  sheet.UpdateColors();
}

struct TFieldBench {
  TFieldBench() {
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    // A fixed seed gives the random walks the same number sequence in every run, which keeps
    // timings comparable.
    GlobalRandom().Seed(99);
    game.Actor(1).SpriteName = "People";
    game.System().SetStartParty({1});
    auto& map = game.Map(1, 50, 50).FillLower(5000).FillUpper(10000);
    for (int i = 1; i <= 80; ++i) {
      // The start tiles repeat after 50 events, so event 51 shares (7, 11) with event 1.
      TLcfEventPageItem& page = map.Event(i, (i * 7) % 50, (i * 11) % 50).Page(1);
      page.CharsetName = "People";
      page.CharsetIndex = i % 8;
      page.Layer = 1;
      page.MoveType = 1;  // random
      page.MoveFrequency = 6;
    }
    game.StartAt(1, 25, 25);
    // The built game takes the way through real files: written here, then read back below by
    // LoadDatabase and LoadFile. LoadDatabase takes no path, so ProgramFolder is set before it.
    game.WriteTo(dir.Path());
    TKireloSheet picture;
    Paint(picture, 64, 64);
    platform::FileSystem().MakeFolders(dir.File("Picture"));
    WriteFileBytes(dir.File("Picture/Sun.png"), WritePng(picture.ToBitmap()));

    Globals().ProgramFolder = dir.Path();
    DataBase().LoadDatabase();
    tree.LoadFile(dir.File("Quorin_RT.lmt"));
    SaveData().ResetAll();
    TWorldLinks& links = WorldLinks();
    // The links are plain pointers into this object and SaveData, so the destructor resets them
    // before the members go.
    links.MapTree = &tree;
    links.MapFile = &mapFile;
    links.System = &SaveData().System;
    links.PartyInfo = &SaveData().PartyInfo;
    links.Screen = &SaveData().Screen;
    links.Pictures = &SaveData().Pictures;
    links.Input = &h.input;
    world = std::make_unique<TFieldWorld>();
    // Whatever name is asked for, the loader paints the pattern, so no character sheet is written
    // to the folder.
    world->CharSets.SetLoader(
        [](TKireloSheet& sheet, const std::string&) { Paint(sheet, 288, 256); });
    world->Link(field);
    world->ResetAll();
    SaveData().System.SceneNumber = 0;
    world->StartNewGame(field);
    TKireloSheet chips;
    Paint(chips, 480, 256);
    world->ChipSet.AdoptSheet(chips, "Bench");
    SaveData().Screen.SetWeather(TLcfgScreen::kRain, 2);
    for (int n : {1, 2}) {
      TLcfgPictureItem::TShowArgs args;
      args.FileName = "Sun";
      args.X = 100.0 * n;
      args.Y = 120;
      args.TopTransparency = 30;
      SaveData().Pictures.Picture(n)->Show(args);
    }
    field.Update();  // the first update fades in
  }
  ~TFieldBench() {
    // The world goes first, while the scene and the global services it worked with are still in
    // place.
    world.reset();
    WorldLinks().Reset();
    GameServices().Reset();
    DataBase().Reset();
    Globals().Reset();
  }

  fixture::TGameBuilder game;
  fixture::TTempDir dir{"quorin-bench"};
  testing::TFrameHarness h;
  TLcfMapTree tree;
  TLcfMap mapFile;
  // Takes its display and input from h, so it must stay declared after h.
  TLcfFieldScene field{*h.draw, h.input};
  std::unique_ptr<TFieldWorld> world;
};

void BM_FieldFrame(benchmark::State& state) {
  // Building the game and loading it happen here, outside the timed loop.
  TFieldBench bench;
  for (auto _ : state) {
    ++SaveData().System.FrameCount;
    bench.field.Update();
    bench.field.Draw();
    benchmark::DoNotOptimize(bench.h.draw->Board().Pixel(160, 120));
  }
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainBoardCopy(benchmark::State& state) {
  TKireloBoard source, target;
  source.SetSize(320, 240);
  target.SetSize(320, 240);
  for (auto _ : state) {
    // The rectangle covers the whole board, so each pass copies 320 x 240 = 76,800 pixels.
    target.CopyBoard(0, 0, {0, 0, 320, 240}, source);
    benchmark::DoNotOptimize(target.Pixel(160, 120));
  }
}
BENCHMARK(BM_PlainBoardCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorin
