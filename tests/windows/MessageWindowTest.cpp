#include "windows/MessageWindow.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database/DataBase.h"
#include "graphics/Board.h"
#include "graphics/SystemGraphic.h"
#include "input/MultiInput.h"
#include "platform/FontSource.h"
#include "platform/KeyState.h"
#include "tests/support/StateFixture.h"
#include "windows/MessagePool.h"
#include "windows/MessageWindowText.h"

namespace quorin::testing {
namespace {

constexpr uint32_t kEnter = 0x0D, kEscape = 0x1B, kShift = 0x10;
constexpr uint32_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

// Indices of the test system graphic. Text colour c is painted with index
// kSwatch + c, its shadow with kShadow.
constexpr uint8_t kWallpaper = 2, kFrame = 3, kCursor = 4, kArrow = 5, kShadow = 99;
constexpr uint8_t kSwatch = 100;

// The game as the window sees it, set by each test.
class TScriptedGame : public IMessageGame {
 public:
  int32_t Variable(int32_t id) const override {
    const auto it = variables.find(id);
    return it == variables.end() ? 0 : it->second;
  }
  void SetVariable(int32_t id, int32_t value) override { variables[id] = value; }
  std::optional<std::string> ActorName(int32_t id) const override {
    const auto it = actors.find(id);
    if (it == actors.end()) return std::nullopt;
    return it->second;
  }
  int32_t LeaderId() const override { return leader; }
  int32_t Gold() const override { return gold; }
  void PlaySystemSound(int slot) override { sounds.push_back(slot); }
  TMessageSettings Settings() const override { return settings; }
  int32_t HeroScreenY() const override { return heroY; }
  void SetEventMessage(bool byEvent) override { eventMessage = byEvent; }
  TKireloSheet* Face() override { return face; }
  bool FaceOnRight() const override { return faceRight; }
  bool TestPlay() const override { return testPlay; }
  bool StoreResult(const TResultSlot& slot, uint8_t value) override {
    stored.emplace_back(slot.FrameSerial, value);
    return true;
  }

  std::map<int32_t, int32_t> variables;
  std::map<int32_t, std::string> actors;
  int32_t leader = 0;
  int32_t gold = 0;
  std::vector<int> sounds;
  TMessageSettings settings;
  int32_t heroY = 0;
  bool eventMessage = true;
  TKireloSheet* face = nullptr;
  bool faceRight = false;
  bool testPlay = false;
  std::vector<std::pair<uint32_t, int>> stored;  // frame serial, value
};

class MessageWindowTest : public TStateTest {
 protected:
  void SetUp() override {
    TStateTest::SetUp();
    keys.ReleaseAll();
    keys.SetActive(true);
    TKireloSheet& s = system.SystemSheet;
    s.SetSize(160, 80);
    s.FillRect(s.GetRect(), 0);
    s.FillRect(RectOf(0, 0, 32, 32), kWallpaper);
    s.FillRect(RectOf(32, 0, 32, 32), kFrame);
    s.FillRect(RectOf(40, 16, 16, 8), kArrow);
    s.FillRect(RectOf(64, 0, 64, 32), kCursor);
    for (int c = 0; c < 20; ++c)
      s.FillRect(RectOf(16 * (c % 10), 48 + 16 * (c / 10), 16, 16), kSwatch + c);
    s.SetPixel(16, 32, kShadow);
    for (int i = 1; i < 256; ++i)
      s.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 0);
    s.UpdateColors();
    context.System = &system;
    context.Input = &input;
    context.Board = &board;
    context.State.Set(System());
    context.Party.Set(Party());
    SetScene(EScene::Menu);
  }

  void SetScene(EScene scene) { System().SceneNumber = scene; }
  void Frame() {
    input.Poll();
    window.Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Tap(uint32_t key) {
    keys.SetKey(key, true);
    Frame();
    keys.SetKey(key, false);
    input.Sample();  // the release is seen, so a second tap is a new press
  }
  // A message of one line in a box that opens without animation.
  void Show(const std::string& line) {
    window.Open();
    window.AddLine(line);
  }
  // The colour index at the glyph cell of a text column (the stand-in font
  // inks the top-left pixel of a glyph, 2 pixels below the pen).
  int GlyphAt(int x, int line = 0, int left = 8) const {
    return window.WindowSheet.Pixel(left + x, line * 16 + 8 + 2);
  }
  // For each glyph cell at pen x = 6k, the frame in which it first showed.
  std::vector<int> FramesOfGlyphs(int glyphs, int frames) {
    std::vector<int> seen(static_cast<size_t>(glyphs), 0);
    for (int f = 1; f <= frames; ++f) {
      Frame();
      for (int k = 0; k < glyphs; ++k)
        if (seen[static_cast<size_t>(k)] == 0 && GlyphAt(6 * k) >= kSwatch)
          seen[static_cast<size_t>(k)] = f;
    }
    return seen;
  }

  platform::TKeyState keys;
  TMultiInput input{keys};
  platform::THeadlessFontSource fonts;
  TLcfSystemGraphic system{fonts};
  TKireloBoard board;
  TWindowContext context;
  TScriptedGame game;
  TLcfMessageWindow window{context, game};
};

TEST_F(MessageWindowTest, TypesAtItsSpeedWithWaitsAndInstantText) {
  struct TCase {
    const char* text;
    bool shiftHeld;
    std::vector<int> frames;  // first frame of each glyph
  } cases[] = {
      // Two half-width letters a frame at speed 1.
      {"abcd", false, {1, 1, 2, 2}},
      // At speed 4 each letter is followed by two frames of waiting.
      {"\\S[4]abcd", false, {1, 4, 7, 10}},
      {"\\S[2]abc", false, {1, 3, 5}},
      // \S is limited to 1..20.
      {"\\S[0]abcd", false, {1, 1, 2, 2}},
      {"\\S[99]ab", false, {1, 12}},
      // The code's own frame, then 15 (or 60) frames of waiting.
      {"a\\.b", false, {1, 18}},
      {"a\\|b", false, {1, 63}},
      // Test play with Shift held types everything at once, waits included.
      {"a\\.b\\|c", true, {1, 1, 1}},
      {"\\S[4]abcd", true, {1, 1, 1, 1}},
      // Between \> and \< everything comes at once; \< ends the frame.
      {"\\>abc\\<d", false, {1, 1, 1, 2}},
      // An unknown code is skipped like any code.
      {"a\\qb", false, {1, 3}},
  };
  game.testPlay = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    keys.SetKey(kShift, c.shiftHeld);
    Show(c.text);
    EXPECT_EQ(FramesOfGlyphs(static_cast<int>(c.frames.size()), 70), c.frames);
    keys.SetKey(kShift, false);
  }
  // Shift held outside test play changes nothing.
  game.testPlay = false;
  keys.SetKey(kShift, true);
  Show("a\\.b");
  EXPECT_EQ(FramesOfGlyphs(2, 20), (std::vector<int>{1, 18}));
}

TEST_F(MessageWindowTest, PiecesKeepExtraGlyphsAndCodesWhole) {
  struct TCase {
    const char* text;
    std::vector<int> pos;  // after each frame, until the line is typed
    int lastPen;           // where the last piece was drawn
  } cases[] = {
      // "$" and a letter are one extra glyph 12 pixels wide, never split.
      {"a$Ab", {1, 3, 0}, 18},
      // "$$" prints one "$", 6 pixels.
      {"$$ab", {2, 0}, 6},
      // The half-width space is 3 pixels.
      {"a\x01"
       "bc",
       {2, 0},
       9},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    Show(c.text);
    std::vector<int> pos;
    for (size_t f = 0; f < c.pos.size(); ++f) {
      Frame();
      pos.push_back(window.Pos);
    }
    EXPECT_EQ(pos, c.pos);
    EXPECT_TRUE(window.AllTyped());
    EXPECT_EQ(GlyphAt(c.lastPen), kSwatch);
    EXPECT_EQ(GlyphAt(c.lastPen - 1), kWallpaper);
  }
}

TEST_F(MessageWindowTest, ColourCodesOutOfRangeAreIgnored) {
  struct TCase {
    const char* text;
    int colour;
  } cases[] = {
      {"\\C[3]ab", 3},  {"\\c[19]ab", 19}, {"\\C[20]ab", 0},
      {"\\C[25]ab", 0}, {"\\C[+5]ab", 5},  {"\\C[-1]ab", 0},
      {"\\C[x]ab", 0},  {"\\Cab", 0},      {"\\C[2]\\C[20]ab", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    Show(c.text);
    Frame();
    // Colour codes cost no frame: both letters in the first, in the colour.
    EXPECT_EQ(GlyphAt(0), kSwatch + c.colour);
    EXPECT_EQ(GlyphAt(6), kSwatch + c.colour);
    EXPECT_EQ(window.WindowSheet.Pixel(9, 11), kShadow);
  }
}

TEST_F(MessageWindowTest, VariablesAndNamesExpandWhenALineIsAdded) {
  game.variables = {{5, -12}, {7, 2}, {2, 40}, {3, 9}};
  game.actors = {{1, "Al"}, {2, "Bea"}};
  game.leader = 2;
  struct TCase {
    const char* text;
    std::string expanded;
  } cases[] = {
      {"x\\V[5]y", "x-12y"},
      {"\\N[0] and \\N[1]", "Bea and Al"},
      {"\\n[\\v[7]]!", "Bea!"},  // variables first, so the name's number can come from one
      {"\\N[9]|", "|"},          // no such actor: an empty name
      {"\\\\N[1]\\\\V[5]", "\\\\N[1]\\\\V[5]"},  // escaped backslashes stay and hide the codes
      {"a\\_b",
       "a\x01"
       "b"},
      {"\\V[2", "40"},                         // to the end of the line
      {"\\V[3x]z", "9z"},                      // the last prefix that reads as a number
      {"\\V[]z", "0z"},                        // none does: variable -1
      {"\\Vz", "0z"},                          // no bracket: variable -1, nothing skipped
      {"\\C[2]\\S[3]\\!", "\\C[2]\\S[3]\\!"},  // typing codes wait for the typing
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    window.Open();
    window.AddLine(c.text);
    ASSERT_EQ(window.LineCount(), 1);
    EXPECT_EQ(window.Lines[0], c.expanded);
  }
  game.leader = 0;  // the party is empty
  window.Open();
  window.AddLine("[\\N[0]]");
  EXPECT_EQ(window.Lines[0], "[]");
}

TEST_F(MessageWindowTest, DoubleByteCharactersNeverStartOrEndACode) {
  game.variables = {{5, 3}};
  game.actors = {{1, "Al"}};
  // 0x95 0x5C is one character whose second byte is a backslash; 0x83 0x5D
  // one whose second byte is "]".
  EXPECT_EQ(ExpandMessageCodes("\x95\\N[1]", ECodePage::Cp932, game), "\x95\\N[1]");
  EXPECT_EQ(ExpandMessageCodes("\x95\\\\V[5]", ECodePage::Cp932, game), "\x95\\3");
  EXPECT_EQ(ReadCodeNumber("[4\x83]]5]", 0, ECodePage::Cp932).End, 5u);
  // The same bytes in a single-byte code page are a backslash and a code.
  EXPECT_EQ(ExpandMessageCodes("\x95\\N[1]", ECodePage::Windows1252, game),
            "\x95"
            "Al");
}

TEST_F(MessageWindowTest, FourLinesAreTheLimit) {
  window.Open();
  for (const char* line : {"1", "2", "3", "4", "5"}) window.AddLine(line);
  EXPECT_EQ(window.Lines, (std::vector<std::string>{"1", "2", "3", "4"}));
  window.AddChoice("no room");
  EXPECT_EQ(window.ItemCount, 0);
}

TEST_F(MessageWindowTest, TwoLinesAndTwoChoicesShareTheWindowButThreeLinesLeaveRoomForOne) {
  window.Open();
  window.AddLine("one");
  window.AddLine("two");
  window.AddChoice("Yes");
  window.AddChoice("No");
  EXPECT_EQ(window.ItemCount, 2);
  EXPECT_EQ(window.Lines[2], "  Yes");
  // The cursor rows follow the two lines: y 40 and 56, x 10 to 310.
  EXPECT_EQ(window.ItemRect(0), RectOf(10, 40, 300, 16));
  EXPECT_EQ(window.ItemRect(1), RectOf(10, 56, 300, 16));
  Frames(12);
  EXPECT_TRUE(window.CursorInput);
  EXPECT_EQ(window.WindowSheet.Pixel(10, 40), kCursor);
  EXPECT_EQ(GlyphAt(12, 2), kSwatch);  // "Yes" after its two spaces

  window.Open();
  for (const char* line : {"one", "two", "three"}) window.AddLine(line);
  window.AddChoice("Yes");
  window.AddChoice("No");
  EXPECT_EQ(window.ItemCount, 1);  // the choices belong in a window of their own
}

TEST_F(MessageWindowTest, ChoicesObeyTheirCancelRules) {
  struct TCase {
    const char* name;
    int cancelChoice;
    std::vector<uint32_t> keys;
    std::vector<std::pair<uint32_t, int>> stored;
    std::vector<int> sounds;
    bool closes;
  } cases[] = {
      {"decision on the first", 0, {kEnter}, {{7, 0}}, {message_sound::Decision}, true},
      {"down, then decision", 0, {kDown, kEnter}, {{7, 1}}, {message_sound::Decision}, true},
      {"cancel refused", 0, {kEscape}, {}, {}, false},
      {"cancel picks choice 2", 2, {kEscape}, {{7, 1}}, {message_sound::Cancel}, true},
      {"cancel picks the cancel case", 5, {kEscape}, {{7, 4}}, {message_sound::Cancel}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    game.sounds.clear();
    game.stored.clear();
    window.Open();
    window.AddLine("Pick");
    window.AddChoice("A");
    window.AddChoice("B");
    window.CancelChoice = c.cancelChoice;
    window.ResultTarget = TResultSlot{1, 7, 0};
    Frames(10);  // typed, and the frame after it
    for (uint32_t key : c.keys) Tap(key);
    EXPECT_EQ(game.stored, c.stored);
    EXPECT_EQ(game.sounds, c.sounds);
    EXPECT_EQ(window.State() != 0, c.closes);
  }
}

TEST_F(MessageWindowTest, APricedFirstChoiceNeedsTheGold) {
  window.Open();
  window.AddChoice("Stay");
  window.AddChoice("Leave");
  window.FirstChoicePriced = true;
  window.FirstChoicePrice = 50;
  window.ResultTarget = TResultSlot{1, 3, 0};
  game.gold = 49;
  Frames(10);
  Tap(kEnter);
  EXPECT_EQ(game.sounds, std::vector<int>{message_sound::Buzzer});
  EXPECT_TRUE(window.IsIdle());
  EXPECT_TRUE(game.stored.empty());
  game.gold = 50;
  Tap(kEnter);
  EXPECT_EQ(game.stored, (std::vector<std::pair<uint32_t, int>>{{3, 0}}));
}

TEST_F(MessageWindowTest, AChoiceWithoutATargetClosesAndIsReportedOnce) {
  ::testing::internal::CaptureStderr();
  for (int round = 0; round < 2; ++round) {
    window.Open();
    window.AddChoice("A");
    Frames(10);
    Tap(kEnter);
    EXPECT_EQ(window.State(), 1);
    Frames(8);
    EXPECT_FALSE(window.IsShown());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no script"), std::string::npos);
  EXPECT_EQ(err.find("no script"), err.rfind("no script"));
  EXPECT_TRUE(game.stored.empty());
}

TEST_F(MessageWindowTest, NumberInputWrapsEachDigit) {
  window.Open();
  window.AddLine("How many?");
  window.NumberDigits = 3;
  window.NumberValue = 7;
  window.NumberVariable = 12;
  Frames(8);
  ASSERT_TRUE(window.CursorInput);
  window.Draw();
  // Three digits (007) on the row below the line, 12 pixels apart from x 20,
  // and the cursor on the first.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GlyphAt(20 + 12 * i, 1, 0), kSwatch) << i;
  EXPECT_EQ(window.WindowSheet.Pixel(16, 24), kCursor);
  EXPECT_NE(window.WindowSheet.Pixel(40, 24), kCursor);

  Tap(kDown);
  EXPECT_EQ(window.NumberValue, 907);  // 0 wraps down to 9
  Tap(kRight);
  Tap(kRight);
  EXPECT_EQ(window.Index, 2);
  Tap(kUp);
  EXPECT_EQ(window.NumberValue, 908);
  Tap(kLeft);
  Tap(kLeft);
  Tap(kUp);
  EXPECT_EQ(window.NumberValue, 8);  // 9 wraps up to 0
  EXPECT_EQ(game.sounds, std::vector<int>(3, message_sound::Cursor));
  game.sounds.clear();
  Tap(kEnter);
  EXPECT_EQ(game.variables[12], 8);
  EXPECT_EQ(game.sounds, std::vector<int>{message_sound::Decision});
  EXPECT_EQ(window.State(), 1);
}

uint16_t Colour(int index) {
  return PackRgb565(index >> 3, (255 - index) >> 2, 0);
}

TEST_F(MessageWindowTest, OnTheFieldTheSettingsAndTheHeroPlaceTheWindow) {
  SetScene(EScene::Field);
  struct TCase {
    int32_t position;
    bool autoPosition;
    int32_t heroY;
    int y;
  } cases[] = {
      {2, false, 200, 160}, {0, false, 20, 0},   {1, false, 120, 80}, {0, true, 112, 160},
      {0, true, 113, 0},    {2, true, 151, 160}, {2, true, 152, 0},   {1, true, 120, 0},
      {1, true, 119, 160},  {7, false, 0, 160},  // out of range: the bottom
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position << " " << c.autoPosition << " " << c.heroY);
    game.settings = TMessageSettings{c.position, c.autoPosition, 0};
    game.heroY = c.heroY;
    window.Hide();
    window.Open();
    EXPECT_EQ(window.Y, c.y);
    EXPECT_EQ(window.OpenState, 1);  // opening from its middle line
    EXPECT_EQ(window.IsAtTop(), c.y == 0);
  }
  // A message that follows while the window is still up opens at once.
  window.Open();
  EXPECT_EQ(window.OpenState, 8);
  // Elsewhere the window is a box at the top that opens at once.
  SetScene(EScene::Menu);
  window.Hide();
  game.settings.Position = 2;
  window.Open();
  EXPECT_EQ(window.Y, 0);
  EXPECT_EQ(window.OpenState, 8);
}

TEST_F(MessageWindowTest, ATransparentWindowShowsOnlyItsText) {
  SetScene(EScene::Field);
  game.settings = TMessageSettings{0, false, 1};
  Show("ab");
  Frames(8);
  board.Clear();
  window.Draw();
  EXPECT_EQ(board.Pixel(8, 10), Colour(kSwatch));  // the text
  EXPECT_EQ(board.Pixel(9, 11), Colour(kShadow));
  EXPECT_EQ(board.Pixel(100, 40), 0);  // no background
  EXPECT_EQ(board.Pixel(0, 0), 0);     // no frame

  game.settings.Transparent = 0;
  window.Hide();
  Show("ab");
  Frames(8);
  board.Clear();
  window.Draw();
  EXPECT_EQ(board.Pixel(100, 40), Colour(kWallpaper));
  EXPECT_EQ(board.Pixel(0, 0), Colour(kFrame));
}

TEST_F(MessageWindowTest, TheFaceStandsBesideTheTextWhenTheWindowIsOpen) {
  SetScene(EScene::Field);
  TKireloSheet face(48, 48);
  face.FillRect(face.GetRect(), 51);
  face.FillRect(RectOf(0, 0, 8, 8), 50);
  face.Palette = system.SystemSheet.Palette;
  face.UpdateColors();
  game.face = &face;
  game.settings = TMessageSettings{2, false, 0};
  const std::string line(60, 'a');
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "right" : "left");
    game.faceRight = right;
    window.Hide();
    Show(line);
    board.Clear();
    window.Draw();
    EXPECT_EQ(board.Pixel(right ? 256 : 16, 176), 0);  // not while opening
    Frames(7 + 40);
    board.Clear();
    window.Draw();
    const int faceX = right ? 256 : 16;
    EXPECT_EQ(board.Pixel(faceX, 176), Colour(50));
    EXPECT_EQ(board.Pixel(faceX + 47, 176 + 47), Colour(51));
    // The text starts at x 80 beside a face on the left, else at 8, and
    // stops being drawn past pen x 226.
    const int left = right ? 8 : 80;
    EXPECT_EQ(board.Pixel(left, 160 + 10), Colour(kSwatch));
    EXPECT_EQ(GlyphAt(222, 0, left), kSwatch);
    EXPECT_EQ(GlyphAt(228, 0, left), kWallpaper);
  }
  // Without a face the text runs to pen x 298.
  game.face = nullptr;
  window.Hide();
  Show(line);
  Frames(7 + 40);
  EXPECT_EQ(GlyphAt(294), kSwatch);
  EXPECT_EQ(GlyphAt(300), kWallpaper);
}

TEST_F(MessageWindowTest, ChoicesBesideAFaceLeaveItsRoom) {
  SetScene(EScene::Field);
  TKireloSheet face(48, 48);
  game.face = &face;
  for (bool right : {false, true}) {
    game.faceRight = right;
    window.Hide();
    window.Open();
    window.AddChoice("A");
    Frames(7 + 4);
    ASSERT_TRUE(window.CursorInput);
    EXPECT_EQ(window.ItemRect(0), RectOf(right ? 10 : 82, 8, 228, 16)) << right;
  }
}

TEST_F(MessageWindowTest, AMessageWaitsForAKeyUnlessItEndsItself) {
  // The arrow of the system graphic blinks below the text while it waits.
  const auto arrowShown = [this] {
    board.Clear();
    window.Draw();
    return board.Pixel(160 - 8, 80 - 8) == Colour(kArrow);
  };
  Show("ab");
  EXPECT_FALSE(arrowShown());
  Frames(3);
  EXPECT_TRUE(arrowShown());
  Frames(20);
  EXPECT_FALSE(arrowShown());
  Frames(20);
  EXPECT_TRUE(arrowShown());
  Tap(kEscape);
  EXPECT_EQ(window.State(), 1);

  // \^ closes by itself once everything is typed, and shows no arrow.
  Show("ab\\^");
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_FALSE(arrowShown()) << frame;
    Frame();
  }
  EXPECT_EQ(window.State(), 1);

  // \! waits for a key with the arrow shown at once, in instant text too.
  Show("\\>a\\!b");
  Frame();
  EXPECT_EQ(GlyphAt(0), kSwatch);
  EXPECT_TRUE(window.WaitKey);
  EXPECT_TRUE(arrowShown());
  Frames(5);
  EXPECT_EQ(GlyphAt(6), kWallpaper);
  Tap(kEnter);
  EXPECT_EQ(GlyphAt(6), kSwatch);
  EXPECT_EQ(window.State(), 0);  // the same press does not close it
  // The arrow shows at once however long the text took before \!.
  Show("a\\|\\!b");
  Frames(62);
  EXPECT_FALSE(window.WaitKey);
  Frame();
  EXPECT_TRUE(window.WaitKey);
  EXPECT_TRUE(arrowShown());
}

TEST_F(MessageWindowTest, ALineBeginningWithTheGoldCodeShowsTheGoldAtOnce) {
  SetScene(EScene::Field);
  game.settings = TMessageSettings{2, false, 0};
  window.Open();
  window.AddLine("\\$Gold?");
  EXPECT_TRUE(window.GoldWindow.IsCreated());
  EXPECT_EQ(window.GoldWindow.X, 232);
  EXPECT_EQ(window.GoldWindow.Y, 0);  // the message is at the bottom
  window.Close();
  EXPECT_NE(window.GoldWindow.CloseState, 0);

  game.settings.Position = 0;
  window.Hide();
  window.Open();
  window.AddLine("Price: \\$");  // mid-line it shows when typed
  EXPECT_FALSE(window.GoldWindow.IsCreated());
  Frames(7 + 6);
  EXPECT_TRUE(window.GoldWindow.IsCreated());
  EXPECT_EQ(window.GoldWindow.Y, 208);

  SetScene(EScene::Menu);  // only on the field
  window.Hide();
  window.Open();
  window.AddLine("\\$Gold?");
  EXPECT_FALSE(window.GoldWindow.IsCreated());
}

TEST_F(MessageWindowTest, InTheBattleTheWindowHidesAtOnce) {
  SetScene(EScene::Battle);
  Show("ab");
  window.Close();
  EXPECT_FALSE(window.IsShown());
  window.OpenOneLine();
  EXPECT_EQ(window.Height, 32);
  EXPECT_EQ(window.Speed, 0);
}

TEST_F(MessageWindowTest, TheQueueShowsOnePageAtATime) {
  TLcfMessagePool pool;
  for (const char* line : {"", "a", "b", "", "c", "d", "e", "f", "g"}) pool.Add(line);
  game.eventMessage = true;
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Shown);
  EXPECT_FALSE(game.eventMessage);  // no face for queued messages
  EXPECT_EQ(window.Lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Busy);
  Frames(3);
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Busy);
  Tap(kEnter);
  ASSERT_EQ(window.State(), 1);  // the page has just begun to close
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Shown);
  EXPECT_EQ(window.State(), 0);
  EXPECT_EQ(window.Lines, (std::vector<std::string>{"c", "d", "e", "f"}));
  Frames(5);
  Tap(kEnter);
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Shown);
  EXPECT_EQ(window.Lines, std::vector<std::string>{"g"});
  EXPECT_EQ(pool.Count(), 0);

  pool.Add("");
  Frames(3);
  Tap(kEnter);
  EXPECT_EQ(ShowQueuedPage(pool, window), EQueuedPage::Nothing);
  EXPECT_EQ(window.State(), 1);
  EXPECT_EQ(pool.Take(), "");  // an empty queue gives an empty line
}

}  // namespace
}  // namespace quorin::testing
