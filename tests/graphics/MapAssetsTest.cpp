// Loading a map prepares its tile set and keeps exactly the character
// sheets it needs (plus older ones while the cache is small).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "graphics/MapGraphicAssets.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

TEST(MapGraphicAssets, LoadMapPreparesTilesAndCachesCharacters) {
  fixture::TTempDir dir;
  fixture::TGameBuilder game;
  game.Record(game.Database().ChipSet, 2).WaterSpeed = 1;
  auto& map = game.Map(1).ChipSet(2);
  map.Event(1, 1, 1).Page(1).CharsetName = "Folk";
  map.Event(2, 2, 1).Page(1).CharsetName = "Hero";
  map.Event(2, 2, 1).Page(2).CharsetName = "Folk";
  game.WriteTo(dir.Path());
  Globals().ProgramFolder = dir.Path();
  InvalidateAssetCache();

  TLcfChipSetGraphic chips;
  TLcfCharSetGraphic chars;
  std::vector<std::string> loaded;
  chars.SetLoader([&](TKireloSheet&, const std::string& name) { loaded.push_back(name); });
  for (int i = 0; i < 22; ++i) chars.Acquire("old" + std::to_string(i));
  TMapGraphicAssets assets(game.Database().ChipSet, chips, chars);
  TLcfMap loadedMap;
  assets.LoadMap(loadedMap, 1);

  EXPECT_EQ(loadedMap.Assets, nullptr);
  // 22 old sheets and 2 new ones: the four oldest go, twenty stay.
  EXPECT_EQ(chars.Count(), 20);
  EXPECT_EQ(chars.Name(0), "old4");
  EXPECT_TRUE(chars.Used(chars.IndexOf("Folk")));
  EXPECT_TRUE(chars.Used(chars.IndexOf("Hero")));
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Folk"), 1);
  // The water of tile set 2 is fast: a step every 12 frames.
  EXPECT_EQ(chips.WaterQuarters(49, 12)[0].X, 2);

  game.Map(1).ChipSet(9);
  game.WriteTo(dir.Path());
  EXPECT_THROW(assets.LoadMap(loadedMap, 1), EQuorinError);
  Globals().Reset();
  InvalidateAssetCache();
}

}  // namespace
}  // namespace quorin
