#include "effects/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "effects/ScreenEffects.h"
#include "graphics/Board.h"
#include "graphics/images/Png.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

TEST(Picture, MovesReachTheirTargetsFrameByFrame) {
  TLcfgPictureItem p;
  p.Show({});
  TLcfgPictureItem::TMoveArgs m;
  m.X = 100;
  m.Frames = 4;
  p.Move(m);
  for (double e : {25.0, 50.0, 75.0, 100.0}) {
    p.Update();
    EXPECT_DOUBLE_EQ(p.CurrentX, e);
  }
  m.X = 7;
  m.Frames = 0;  // applied in the next update
  p.Move(m);
  p.Update();
  EXPECT_DOUBLE_EQ(p.CurrentX, 7.0);
}

TEST(Picture, BottomTransparencyFollowsTheTop) {
  TLcfgPictureItem p;
  TLcfgPictureItem::TShowArgs a;
  a.BottomTransparency = 50;
  p.Show(a);
  p.Update();
  EXPECT_DOUBLE_EQ(p.BottomTransparency, 0.0);
}

TEST(Picture, RotationTurnsBothWaysAndRunsOutUpright) {
  TLcfgPictureItem p;
  TLcfgPictureItem::TShowArgs a;
  a.Effect = 1;
  a.EffectPower = 8;
  p.Show(a);
  for (int i = 0; i < 8; ++i) p.Update();
  EXPECT_DOUBLE_EQ(p.RotationAngle, 64.0);  // a quarter turn
  TLcfgPictureItem back;
  back.Show(a);
  TLcfgPictureItem::TMoveArgs m;
  m.Effect = 1;
  m.EffectPower = 8;
  m.BottomTransparency = 50;
  back.Move(m);
  back.Update();
  EXPECT_DOUBLE_EQ(back.RotationAngle, -8.0);
  // Switched off at 64 with power 8 (a turn of 32 frames) over a move of 10
  // frames: the angle keeps rising by 8 to 248, reaches 256 at update 24,
  // is set upright and stays there.
  m = {};
  m.Effect = 0;
  m.Frames = 10;
  p.Move(m);
  for (int i = 1; i <= 40; ++i) {
    p.Update();
    EXPECT_DOUBLE_EQ(p.RotationAngle, i < 24 ? 64.0 + 8 * i : 0.0) << "update " << i;
  }
}

TEST(Picture, CatalogHoldsNumbers1To126AndFollowsTheMap) {
  TLcfgPicture pictures;
  EXPECT_EQ(pictures.Count(), 126u);
  EXPECT_EQ(pictures.Picture(0), nullptr);
  EXPECT_EQ(pictures.Picture(127), nullptr);
  TLcfgPictureItem::TShowArgs a;
  a.X = 50;
  a.FixedToMap = true;
  pictures.Picture(3)->Show(a);
  pictures.ShiftLeft(16);  // the view scrolled one pixel right
  EXPECT_DOUBLE_EQ(pictures.Picture(3)->CurrentX, 49.0);
  EXPECT_DOUBLE_EQ(pictures.Picture(3)->FinishX, 49.0);
  pictures.Picture(4)->Show({});
  pictures.ShiftLeft(16);
  EXPECT_DOUBLE_EQ(pictures.Picture(4)->CurrentX, 0.0);  // not fixed to the map
}

TEST(Picture, SavedCatalogRoundTripsAndRefillsMissingNumbers) {
  TLcfgPicture pictures;
  TLcfgPictureItem::TMoveArgs m;
  m.X = 12;
  m.Frames = 30;
  pictures.Picture(5)->Move(m);
  pictures.UpdateAll();
  TBytes bytes = pictures.Encode();
  TLcfgPicture copy;
  copy.Decode(bytes);
  EXPECT_EQ(copy.Encode(), bytes);
  EXPECT_DOUBLE_EQ(copy.Picture(5)->CurrentX, pictures.Picture(5)->CurrentX);
  // A save that stores only picture 9 still gives all 126.
  TLcfgPicture one;
  one.Clear();
  one.Require(9).FramesLeft = 3;
  TLcfgPicture loaded;
  loaded.Decode(one.Encode());
  EXPECT_EQ(loaded.Count(), 126u);
  EXPECT_EQ(loaded.Picture(9)->FramesLeft, 3);
}

TEST(Picture, TransparentColourSplitsTheImageIntoTwoHalves) {
  fixture::TTempDir dir;
  Globals().Reset();
  Globals().ProgramFolder = dir.Path();
  std::filesystem::create_directories(dir.Path() + "Picture");
  TKireloBitmap bitmap;
  bitmap.Allocate(4, 5, 8);
  for (auto& px : bitmap.Pixels) px = 1;
  bitmap.Palette[1] = {255, 255, 255, 0};
  std::vector<uint8_t> png = WritePng(bitmap);
  std::ofstream(dir.Path() + "Picture/Star.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  InvalidateAssetCache();
  TLcfgPictureItem p;
  TLcfgPictureItem::TShowArgs a;
  a.FileName = "star";
  a.X = 10;
  a.Y = 10;
  a.UseTransparentColor = true;
  p.Show(a);
  ASSERT_EQ(p.TopSheet.Height(), 5);
  // Rows 0..1 belong to the top half; rows 2..4 (the odd middle row too) to the bottom.
  EXPECT_EQ(p.TopSheet.Pixel(0, 1), 1);
  EXPECT_EQ(p.TopSheet.Pixel(0, 2), 0);
  EXPECT_EQ(p.BottomSheet.Pixel(0, 1), 0);
  EXPECT_EQ(p.BottomSheet.Pixel(0, 2), 1);
  TLcfgScreen screen;
  TKireloBoard board;
  p.Draw(board, screen);
  // Centred on (10, 10): columns 8..11, rows 8..12, all white.
  EXPECT_EQ(board.Pixel(8, 8), 0xFFFF);
  EXPECT_EQ(board.Pixel(11, 12), 0xFFFF);
  EXPECT_EQ(board.Pixel(12, 12), 0);
  p.Erase();
  board.Clear();
  p.Draw(board, screen);
  EXPECT_EQ(board.Pixel(8, 8), 0);
  Globals().Reset();
}

}  // namespace
}  // namespace quorin
