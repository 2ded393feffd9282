// Images named by the game load from the game folder only: a name the game
// lacks opens no file elsewhere on the disk, whatever its form.
#include "graphics/AssetImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "base/SettingsStore.h"
#include "graphics/ChipSetGraphic.h"
#include "graphics/images/Png.h"
#include "storage/FileData.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// A game folder with ChipSet/World.png beside a folder "cwd" that holds an
// image the game does not: Outside.png, and Outside with no extension.
class AssetImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.Path() + "game/ChipSet");
    fs::create_directories(root_.Path() + "cwd");
    TKireloBitmap image;
    image.Width = image.Height = 16;
    image.BitsPerPixel = 8;
    image.Pixels.assign(256, 1);
    image.Palette[1] = {255, 0, 0};
    const auto png = WritePng(image);
    WriteFileBytes(root_.File("game/ChipSet/World.png"), png);
    WriteFileBytes(root_.File("cwd/Outside.png"), png);
    WriteFileBytes(root_.File("cwd/Outside"), png);
    previousStore_ = SetSettingsStore(std::make_unique<TMemorySettingsStore>());
    Globals().Reset();
    Globals().ProgramFolder = root_.File("game/");
    InvalidateAssetCache();
    previousDir_ = fs::current_path();
    fs::current_path(root_.File("cwd"));
  }
  void TearDown() override {
    fs::current_path(previousDir_);
    SetSettingsStore(std::move(previousStore_));
    Globals().Reset();
    InvalidateAssetCache();
  }

  fixture::TTempDir root_;
  fs::path previousDir_;
  std::unique_ptr<ISettingsStore> previousStore_;
};

TEST_F(AssetImageTest, AMissOpensNothingOutsideTheGameFolder) {
  TLcfChipSetGraphic chips;
  chips.LoadChipSet("World");
  EXPECT_EQ(chips.Sheet().Palette[1].Red, 255);

  for (const std::string& name :
       {std::string("Outside"), std::string("Outside.png"), root_.File("cwd/Outside.png")}) {
    SCOPED_TRACE(name);
    TLcfChipSetGraphic missing;
    try {
      missing.LoadChipSet(name);
      ADD_FAILURE() << "loaded a file the game folder does not hold";
    } catch (const EFileError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot find image \"ChipSet\\" + name + "\"");
    }
    EXPECT_EQ(missing.Sheet().Palette[1].Red, 0);  // no image was read
  }
  // Without raising, a miss leaves the sheet empty.
  TKireloSheet sheet(8, 8);
  sheet.FillRect(sheet.GetRect(), uint8_t{3});
  LoadAssetImage(sheet, "Outside", "Title", 0, 0, false);
  EXPECT_EQ(sheet.Pixel(0, 0), 0);
}

}  // namespace
}  // namespace quorin
