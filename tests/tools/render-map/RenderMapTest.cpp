// A code-built game folder rendered to PNG: water, an autotile, an animated
// tile, plain tiles and both kinds of event graphic land where they should.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "graphics/images/Png.h"
#include "storage/FileData.h"
#include "tests/support/TilesTestSupport.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "tools/render-map/RenderMap.h"

namespace quorin {
namespace {

using fixture::TGameBuilder;
using fixture::TTempDir;

void WriteSheet(const TKireloSheet& sheet, const std::string& path) {
  WriteFileBytes(path, WritePng(sheet.ToBitmap()));
}

// The palette index behind a pixel of the 24-bit picture.
int IndexAt(const TKireloBitmap& picture, int x, int y) {
  const uint8_t* p = picture.Row(y) + 3 * x;
  return (p[0] >> 3) | ((p[1] >> 2) << 5);
}

TPiece PieceAt(const TKireloBitmap& picture, int x, int y) {
  return TPiece{static_cast<uint8_t>(IndexAt(picture, x, y) - 1),
                static_cast<uint8_t>(IndexAt(picture, x + 1, y) - 1)};
}

class RenderMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() + "ChipSet");
    std::filesystem::create_directories(dir.Path() + "CharSet");
    TKireloSheet chips = testing::MakePieceSheet();
    chips.FillRect(RectOf(288, 128, 16, 16), 0);  // upper tile 0 is empty
    WriteSheet(chips, dir.File("ChipSet/Pieces.png"));
    TKireloSheet hero(288, 256);
    hero.FillRect(RectOf(120, 192, 24, 32), 69);  // character 5, down, pattern 2
    testing::SetIndexPalette(hero);
    WriteSheet(hero, dir.File("CharSet/Hero.png"));

    game.Record(game.Database().ChipSet, 1).ChipSetFile = "pieces";  // any case
    auto& map = game.Map(1, 4, 3).FillLower(5000);
    map.Lower(0, 0, 50).Lower(1, 0, 4051).Lower(2, 0, 3050).Lower(3, 0, 5007);
    map.Upper(0, 1, 10001);
    map.Event(1, 1, 2).Page(1).CharsetIndex = 1;  // no image: upper tile 1
    TLcfEventPageItem& hero1 = map.Event(2, 2, 2).Page(1);
    hero1.CharsetName = "Hero";
    hero1.CharsetIndex = 5;
    hero1.Direction = 2;
    hero1.Pattern = 2;
    game.WriteTo(dir.Path());
  }
  void TearDown() override {
    Globals().Reset();
    InvalidateAssetCache();
  }
  TKireloBitmap Render(int frame) {
    tools::RenderMapFile(dir.Path(), 1, dir.File("out.png"), frame);
    return ReadPng(ReadFileBytes(dir.File("out.png")));
  }

  TTempDir dir;
  TGameBuilder game;
};

TEST_F(RenderMapTest, DrawsLayersAndEventsAtTheFrame) {
  const TKireloBitmap picture = Render(24);
  ASSERT_EQ(picture.Width, 64);
  ASSERT_EQ(picture.Height, 48);
  // Water A with a deep corner, one ping-pong step on (16 pixels right).
  EXPECT_EQ(PieceAt(picture, 0, 0), (TPiece{2, 10}));
  EXPECT_EQ(PieceAt(picture, 8, 0), (TPiece{3, 8}));
  EXPECT_EQ(PieceAt(picture, 8, 8), (TPiece{3, 9}));
  // Autotile 1 variant 1: the inner corner top-left, the centre elsewhere.
  EXPECT_EQ(PieceAt(picture, 16, 0), (TPiece{10, 16}));
  EXPECT_EQ(PieceAt(picture, 24, 8), (TPiece{9, 21}));
  // Animated tile 1 at counter 24: back to its first frame.
  EXPECT_EQ(PieceAt(picture, 32, 0), (TPiece{8, 8}));
  EXPECT_EQ(PieceAt(picture, 48, 0), (TPiece{26, 2}));
  EXPECT_EQ(PieceAt(picture, 0, 32), (TPiece{24, 0}));  // the lower fill
  // Upper tile 1 on the layer and as the tile graphic of event 1.
  EXPECT_EQ(PieceAt(picture, 0, 16), (TPiece{38, 16}));
  EXPECT_EQ(PieceAt(picture, 16, 32), (TPiece{38, 16}));
  // Event 2's sprite: bottom centre at (40, 48), 24 x 32.
  EXPECT_EQ(IndexAt(picture, 28, 16), 69);
  EXPECT_EQ(IndexAt(picture, 51, 47), 69);
  EXPECT_NE(IndexAt(picture, 52, 47), 69);

  // Frame 6: the animated tile has moved on one frame (16 pixels down).
  EXPECT_EQ(PieceAt(Render(6), 32, 0), (TPiece{8, 10}));
}

TEST_F(RenderMapTest, MissingFilesAreErrors) {
  EXPECT_THROW(tools::RenderMapFile(dir.Path(), 7, dir.File("out.png"), 0), EQuorinError);
  std::filesystem::remove(dir.File("ChipSet/Pieces.png"));
  InvalidateAssetCache();
  EXPECT_THROW(tools::RenderMapFile(dir.Path(), 1, dir.File("out.png"), 0), EQuorinError);
}

}  // namespace
}  // namespace quorin
