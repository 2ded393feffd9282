// The message window on the field of a code-built game: an event the hero
// speaks to shows its messages, the face of the system state stands beside
// an event's message, and the field updates and draws the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "graphics/images/Png.h"
#include "tests/support/SceneFixture.h"

namespace quorin::testing {
namespace {

constexpr uint8_t kWallpaper = 2, kText = 100, kFaceLeft = 40, kFaceRight = 200;

uint16_t Colour(int index) {
  return PackRgb565(index >> 3, (255 - index) >> 2, 0);
}

class FieldMessageTest : public TSceneTest {
 protected:
  void SetUp() override {
    TSceneTest::SetUp();
    UseMessageWindow();
  }
  // A window skin of one background colour and text colour 0 in kText.
  void PaintSystemGraphic() {
    TKireloSheet& s = SystemGraphic.SystemSheet;
    s.FillRect(s.GetRect(), 0);
    s.FillRect(RectOf(0, 0, 32, 32), kWallpaper);
    s.FillRect(RectOf(0, 48, 16, 16), kText);
    for (int i = 1; i < 256; ++i)
      s.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0);
    s.UpdateColors();
  }
  uint16_t BoardAt(int x, int y) { return H.draw->Board().Pixel(x, y); }
  // Walks one tile in a direction (or turns when the way is blocked).
  void Step(uint32_t key) {
    Tap(key);
    Frames(16);
  }
};

TEST_F(FieldMessageTest, AnEventSpokenToShowsItsMessagesWhileTheHeroWaits) {
  TLcfEventPageItem& page = OpenMap(1).Event(1, 5, 6, "Villager").Page(1);
  page.Layer = 1;  // beside the hero, started with the decision key
  fixture::TScript(page.Commands)
      .Line(10110, {}, "Hi \\N[1]!")
      .Line(20110, {}, "Bye")
      .Line(10110, {}, "Again");
  Game.StartAt(1, 5, 5);
  StartField();
  PaintSystemGraphic();
  Frame();
  Step(kKeyDown);  // blocked by the villager: the hero turns to it
  ASSERT_EQ(Hero().Y, 5);
  Tap(kReturn);
  ASSERT_TRUE(MessageWindow.IsShown());
  EXPECT_EQ(MessageWindow.Lines, (std::vector<std::string>{"Hi Alex!", "Bye"}));
  EXPECT_EQ(MessageWindow.Y, 160);
  Frames(7 + 8);  // opened and typed
  // Drawn by the field at the bottom of the screen: the text colour at the
  // first glyph's top-left pixel (2 below the pen), the background around.
  EXPECT_EQ(BoardAt(8, 160 + 8 + 2), Colour(kText));
  EXPECT_EQ(BoardAt(100, 230), Colour(kWallpaper));

  Hold(kKeyRight);
  Frames(30);
  Hold(kKeyRight, false);
  EXPECT_EQ(Hero().X, 5);  // no walking while the message shows

  Tap(kReturn);  // the next message follows into the same window
  ASSERT_TRUE(MessageWindow.IsShown());
  EXPECT_EQ(MessageWindow.Lines, std::vector<std::string>{"Again"});
  EXPECT_EQ(MessageWindow.OpenState, 8);
  Frames(6);
  Tap(kReturn);
  Frames(8);
  EXPECT_FALSE(MessageWindow.IsShown());
  EXPECT_EQ(BoardAt(100, 230), BoardAt(100, 20));  // the map shows again
  Step(kKeyRight);
  EXPECT_EQ(Hero().X, 6);
}

TEST_F(FieldMessageTest, AMirroredFaceStandsBesideAnEventMessageOnly) {
  OpenMap(1);
  Game.StartAt(1, 5, 5);
  Game.WriteTo(Dir.Path());
  // Face cell 1 (x 48 to 95 of the first row): left half kFaceLeft with a
  // see-through column at its left edge, right half kFaceRight.
  TKireloSheet faces(192, 192);
  faces.FillRect(RectOf(48, 0, 24, 48), kFaceLeft);
  faces.FillRect(RectOf(72, 0, 24, 48), kFaceRight);
  faces.FillRect(RectOf(48, 0, 2, 48), 0);
  for (int i = 1; i < 256; ++i)
    faces.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0);
  std::filesystem::create_directories(Dir.File("FaceSet"));
  const std::vector<uint8_t> png = WritePng(faces.ToBitmap());
  std::ofstream(Dir.File("FaceSet/Faces.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  Load(Dir.Path());
  System().SceneNumber = EScene::Field;
  World->StartNewGame();
  PaintSystemGraphic();
  Frame();

  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "left");
    System().SetFace("Faces", 1, right, true);
    MessageWindow.MarkEventMessage(true);
    MessageWindow.Open();
    MessageWindow.AddLine("Hello");
    Frames(7 + 4);
    const int x = right ? 256 : 16, y = 160 + 16;
    EXPECT_EQ(BoardAt(x + 2, y), Colour(kFaceRight));  // mirrored
    EXPECT_EQ(BoardAt(x + 45, y + 47), Colour(kFaceLeft));
    EXPECT_EQ(BoardAt(x + 47, y), Colour(kWallpaper));  // the see-through column
    EXPECT_EQ(BoardAt(right ? 8 : 80, 160 + 10), Colour(kText));
    MessageWindow.Hide();
  }

  // A queued system message shows no face.
  MessagePool.Add("Level up!");
  MessagePool.Add("");
  Frames(7 + 8);
  ASSERT_TRUE(MessageWindow.IsShown());
  EXPECT_EQ(MessageWindow.Lines, std::vector<std::string>{"Level up!"});
  EXPECT_EQ(BoardAt(256 + 2, 176), Colour(kWallpaper));
  EXPECT_EQ(BoardAt(8, 170), Colour(kText));
}

}  // namespace
}  // namespace quorin::testing
