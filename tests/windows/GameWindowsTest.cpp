#include "windows/GameWindows.h"

#include <gtest/gtest.h>

#include "database/DataBase.h"
#include "graphics/Board.h"
#include "graphics/SystemGraphic.h"
#include "input/MultiInput.h"
#include "platform/FontSource.h"
#include "platform/KeyState.h"
#include "tests/support/StateFixture.h"

namespace quorin::testing {
namespace {

// A list whose items are numbered, so tests can see which rows are drawn.
class TNumberWindow : public TLcfWindow {
 public:
  using TLcfWindow::TLcfWindow;
  int Drawn = 0;
  void DrawItem(int, int, int) override { ++Drawn; }
};

class WindowTest : public TStateTest {
 protected:
  void SetUp() override {
    TStateTest::SetUp();
    DataBase().System.CursorSound.FileName = "Cursor";
    keys.ReleaseAll();
    keys.SetActive(true);
    // A plain system graphic: every swatch pixel index 5, no text shadow.
    system.SystemSheet.SetSize(160, 80);
    system.SystemSheet.FillRect(RectOf(0, 48, 160, 32), 5);
    system.SystemSheet.SetPixel(16, 32, 0);
    system.SystemSheet.SetPaletteEntry(5, 255, 255, 255);
    system.SystemSheet.UpdateColors();
    context.System = &system;
    context.Input = &input;
    context.Board = &board;
    context.State.Set(System());
    context.Party.Set(Party());
  }
  // The sounds the windows played through the game's audio.
  int Sounds() const {
    int n = 0;
    for (const std::string& call : Headless.Audio.Calls) n += call.rfind("sound ", 0) == 0;
    return n;
  }
  // One press of a key, seen by the next frame.
  void Press(uint32_t vk) {
    input.HandleEvent({platform::TEventKind::KeyDown, vk});
    input.Poll();
    input.HandleEvent({platform::TEventKind::KeyUp, vk});
  }
  void Frame(TLcfWindow& w) {
    w.Update();
    input.Poll();
  }

  platform::TKeyState keys;
  TMultiInput input{keys};
  platform::THeadlessFontSource fonts;
  TLcfSystemGraphic system{fonts};
  TKireloBoard board;
  TWindowContext context;
};

constexpr uint32_t kDown = 0x28, kUp = 0x26, kRight = 0x27;

TEST_F(WindowTest, OneColumnWrapsWhenAllItemsFitAndScrollsOtherwise) {
  TNumberWindow w(context);
  w.SetupAndRefresh(0, 0, 100, 16 + 4 * 16, false);  // four visible rows
  ASSERT_EQ(w.VisibleRows, 4);
  w.ItemCount = 3;
  w.SetCursorInput(true);
  w.SetIndex(2);
  Press(kDown);
  w.Update();
  EXPECT_EQ(w.Index, 0);  // wrapped
  EXPECT_EQ(Sounds(), 1);
  Press(kUp);
  w.Update();
  EXPECT_EQ(w.Index, 2);

  w.ItemCount = 10;
  w.SetIndex(9);
  EXPECT_EQ(w.TopRow, 6);  // scrolled so the last item shows
  Press(kDown);
  w.Update();
  EXPECT_EQ(w.Index, 9);  // no wrapping past the end
  w.SetIndex(3);
  w.SetTopRow(0);
  Press(kDown);
  w.Update();
  EXPECT_EQ(w.Index, 4);
  EXPECT_EQ(w.TopRow, 1);
  EXPECT_EQ(w.ScrollOffset, -16);
  for (int expected : {-12, -8, -4, 0}) {
    input.Poll();
    w.Update();
    EXPECT_EQ(w.ScrollOffset, expected);
  }
}

TEST_F(WindowTest, TwoColumnsStopAtTheLastItem) {
  TNumberWindow w(context);
  w.Columns = 2;
  w.SetupAndRefresh(0, 0, 200, 16 + 2 * 16, false);  // two rows show, a third is below
  w.ItemCount = 5;
  w.SetCursorInput(true);
  w.SetIndex(3);
  Press(kDown);
  w.Update();
  EXPECT_EQ(w.Index, 4);
  EXPECT_EQ(w.TopRow, 1);
  Press(kRight);
  w.Update();
  EXPECT_EQ(w.Index, 4);
}

TEST_F(WindowTest, OpensFromTheMiddleLineInSevenSteps) {
  TNumberWindow w(context);
  w.SetupAndRefresh(10, 20, 70, 56, true);
  std::vector<int> heights;
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(w.IsReady());
    const TRect r = w.DrawRect();
    heights.push_back(r.Bottom - r.Top);
    w.Update();
  }
  EXPECT_TRUE(w.IsReady());  // open for the 8th update
  heights.push_back(w.DrawRect().Bottom - w.DrawRect().Top);
  EXPECT_EQ(heights, (std::vector<int>{0, 8, 16, 24, 32, 40, 48, 56}));
  w.Close();
  for (int i = 0; i < 7; ++i) w.Update();
  EXPECT_FALSE(w.IsCreated());  // hidden seven frames after Close
}

TEST_F(WindowTest, ScrollArrowsBlinkEveryTwentyFrames) {
  TNumberWindow w(context);
  w.SetupAndRefresh(0, 0, 100, 48, false);
  w.ItemCount = 10;
  // A system graphic whose down arrow is white: index 5 at (40, 16).
  system.SystemSheet.FillRect(RectOf(40, 16, 16, 8), 5);
  system.SystemSheet.Transparent = true;
  auto arrowShown = [&] {
    board.Clear();
    w.Draw();
    return board.Pixel(w.Width / 2 - 8 + 1, w.Height - 8 + 1) == 0xFFFF;
  };
  EXPECT_TRUE(arrowShown());
  for (int frame = 1; frame < 60; ++frame) {
    w.Update();
    EXPECT_EQ(arrowShown(), (frame / 20) % 2 == 0) << frame;
  }
}

TEST_F(WindowTest, HelpTextTurnsSpacesIntoNarrowGaps) {
  TLcfHelpWindow help(context);
  help.Setup(0, 0, 320, 32, false);
  help.SetText("A B");
  EXPECT_EQ(help.Text(),
            "A\x01"
            "B");
  // The stand-in font inks (0, 0) of a glyph; glyphs sit 2 pixels low.
  EXPECT_EQ(help.WindowSheet.Pixel(8, 10), 5);
  EXPECT_EQ(help.WindowSheet.Pixel(17, 10), 5);  // 6 for "A", 3 for the gap
  EXPECT_NE(help.WindowSheet.Pixel(20, 10), 5);
}

TEST_F(WindowTest, SetIndexBeyondTheListTakesTheLastItem) {
  TNumberWindow w(context);
  w.SetupAndRefresh(0, 0, 100, 16 + 3 * 16, false);
  w.ItemCount = 8;
  w.SetIndex(50);
  EXPECT_EQ(w.Index, 7);
  EXPECT_EQ(w.TopRow, 5);
}

}  // namespace
}  // namespace quorin::testing
