/*
 * Checks the screen effects of a scene pixel by pixel and frame by frame. A test scene paints a
 * computed pattern, so a screen pixel can be traced back to the picture and coordinates it was
 * copied from. Tests compare the frame and present counters from before and after an effect,
 * because only the difference matters. Where an inner step counts, a hook on the frame wait copies
 * the board, and copy n is then step n of 0 to 40. Block and mosaic effects draw from the shared
 * global random generator, so tests that depend on those draws seed it first.
 */
#include <gtest/gtest.h>

#include "base/Random.h"
#include "shell/Scene.h"
#include "tests/support/FrameHarness.h"

namespace quorin {
namespace {

using testing::TFrameHarness;

// A picture where every pixel differs from its neighbours.
uint16_t PatternPixel(int x, int y, int salt) {
  // The sum becomes unsigned in the product, which wraps modulo 2 to the 32, and the shift drops
  // the low 16 bits. The | 1 is applied last and makes the result odd, so a pattern pixel is never
  // 0 and cannot be mistaken for black.
  return static_cast<uint16_t>((x * 7 + y * 320 + salt) * 2654435761u >> 16 | 1);
}

void FillPattern(TKireloBoard& board, int salt) {
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) board.ScanLine(y)[x] = PatternPixel(x, y, salt);
  }
}

bool SamePicture(const TKireloBoard& a, const TKireloBoard& b) {
  // Compares pixels only, over a fixed 320 x 240 area, so boards that differ just in brightness
  // still count as equal.
  for (int y = 0; y < 240; ++y) {
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + 320, b.ScanLine(y))) return false;
  }
  return true;
}

// Draw paints a fixed pattern; brightness 0 paints black unless told not to.
class TPatternScene : public TLcfScene {
 public:
  using TLcfScene::TLcfScene;
  void Draw() override {
    ++draws;
    // At brightness 0 the board is cleared, so a test that expects the pattern also proves that
    // brightness was raised before this call.
    if (drawsBlackWhenDark && Display().Board().Brightness() == 0) {
      Display().Board().Clear();
    } else {
      FillPattern(Display().Board(), 2);
    }
  }
  void Update() override {}
  void ZoomCentre(int& x, int& y) const override {
    x = zoomX;
    y = zoomY;
  }
  int draws = 0;
  bool drawsBlackWhenDark = true;
  int zoomX = 160, zoomY = 120;
};

struct TSceneHarness : TFrameHarness {
  // The base class is built before the members declared here, so draw and input exist when the
  // scene is bound to them.
  TSceneHarness() : scene(*draw, input) {}
  TPatternScene scene;
  // Late for the whole effect: far behind, with no schedule restart.
  void MakeEveryStepLate() {
    draw->SetMaxLag(2'000'000);
    clock.Advance(20'000'000);
  }
};

// The display board at every frame wait from now on.
struct TStepRecorder {
  explicit TStepRecorder(TSceneHarness& h) : board(h.draw->Board()) {
    // The push copies the board, since the effect goes on drawing into the same one. The hook
    // holds this recorder's address, so the recorder must not move and must outlive the last frame
    // wait. Create it directly before the effect, or the index no longer equals the step.
    h.draw->OnFrameWaited = [this](uint64_t) { boards.push_back(board); };
  }
  const TKireloBoard& board;
  std::vector<TKireloBoard> boards;
};

TEST(SceneTransition, CopyingTypesEndOnTheNewPictureEvenWhenEveryStepIsLate) {
  for (int type = transition::Dissolve; type <= transition::CentreToBorder; ++type) {
    for (bool late : {false, true}) {
      TSceneHarness h;
      h.scene.drawsBlackWhenDark = false;
      if (late) h.MakeEveryStepLate();
      FillPattern(h.draw->Board(), 1);
      const uint64_t presents = h.display.PresentCount();
      const uint64_t frames = h.draw->CompletedFrames();
      h.scene.ShowScreen(type);
      TKireloBoard expected;
      FillPattern(expected, 2);
      EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << "type " << type << " late " << late;
      EXPECT_EQ(h.draw->CompletedFrames() - frames, 41u) << type;
      // Steps 0 to 40 make 41 frames. A late frame still counts as completed but is not presented,
      // so lateness drops pictures without changing the length of the effect.
      EXPECT_EQ(h.display.PresentCount() - presents, late ? 0u : 41u) << type;
      EXPECT_EQ(h.draw->Board().Brightness(), 100);

      // Erasing copies the black picture in; the scene's last draw (which
      // paints here whatever the brightness) must not be what makes it black.
      TStepRecorder steps(h);
      h.scene.EraseScreen(type);
      ASSERT_EQ(steps.boards.size(), 41u);
      TKireloBoard black;
      EXPECT_TRUE(SamePicture(steps.boards.back(), black)) << "erase type " << type;
      EXPECT_EQ(h.draw->Board().Brightness(), 0);
    }
  }
}

// The scene paints black while brightness is 0, so drawing before restoring it would leave a black
// board and fail the picture check.
TEST(SceneTransition, ShowingFromBlackRestoresTheBrightnessFirst) {
  // A non-fade show on a black screen draws the new picture at brightness 100.
  for (int type : {transition::Dissolve, transition::ScrollUp, transition::Instant}) {
    TSceneHarness h;
    h.draw->Board().SetBrightness(0);
    h.draw->Board().Clear();
    h.scene.ShowScreen(type);
    TKireloBoard expected;
    FillPattern(expected, 2);
    EXPECT_EQ(h.draw->Board().Brightness(), 100) << type;
    EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << type;
  }
}

TEST(SceneTransition, BlockTypesConsumeExactlyTheirRandomDraws) {
  const std::vector<std::pair<int, int>> cases = {{transition::Dissolve, 4800},
                                                  {transition::BlocksDown, 3200},
                                                  {transition::BlocksUp, 3200},
                                                  {transition::Blinds, 0},
                                                  {transition::Mosaic, 41}};
  for (auto [type, draws] : cases) {
    TSceneHarness h;
    GlobalRandom().Seed(12345);
    TRandom reference(12345);
    // The range need not match the effect's, because a draw advances the seed equally whatever its
    // range. Mosaic relies on this: its own draws use ranges such as 41 and 40, the reference uses
    // 2.
    for (int i = 0; i < draws; ++i) reference.Next(2);
    h.scene.ShowScreen(type);
    // Comparing the seeds catches a draw too many as well as one too few; either would change the
    // random numbers that later code gets.
    EXPECT_EQ(GlobalRandom().SeedValue(), reference.SeedValue()) << "type " << type;
  }
}

TEST(SceneTransition, MovingTypesShowTheNewPictureAtTheLastStep) {
  // Waver is tested apart, since its last step still shifts rows and leaves black edges.
  for (int type = transition::ScrollUp; type <= transition::Mosaic; ++type) {
    TSceneHarness h;
    FillPattern(h.draw->Board(), 1);
    h.scene.ShowScreen(type);
    TKireloBoard expected;
    FillPattern(expected, 2);
    EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << "type " << type;
  }
}

// Where pixels of the screen come from at one step of a moving type.
enum class EFrom { Old, New, Black };
// Screen pixel (x, y) must equal pixel (sx, sy) of the picture that from selects. For Black the
// source coordinates are ignored.
struct TStepPixel {
  int x, y;
  EFrom from;
  int sx, sy;
};
struct TStepCase {
  const char* what;
  int type;
  bool showing;
  int step;
  std::vector<TStepPixel> pixels;
  int zoomX = 160, zoomY = 120;
};

// Step 10 of 40 is a quarter of the way, so a scroll has moved 240 * 10 / 40 = 60 rows or 320 * 10
// / 40 = 80 columns. The splits share that distance between two sides, 30 rows or 40 columns each.
// Many pixels are picked in pairs across such an edge, for instance rows 29 and 30, so an offset
// wrong by one is caught.
TEST(SceneTransition, MovingTypesAtAnInnerStep) {
  using enum EFrom;
  // Worked from the step formulas at step 10 unless noted (old picture:
  // pattern 1 when showing, the scene's pattern 2 when erasing; the new
  // picture: pattern 2 when showing, black when erasing).
  const std::vector<TStepCase> cases = {
      {"scroll up: old at y -60, new at 180",
       transition::ScrollUp,
       true,
       10,
       {{7, 0, Old, 7, 60}, {7, 179, Old, 7, 239}, {7, 180, New, 7, 0}, {7, 239, New, 7, 59}}},
      {"scroll down: new at y -180, old at 60",
       transition::ScrollDown,
       true,
       10,
       {{7, 0, New, 7, 180}, {7, 59, New, 7, 239}, {7, 60, Old, 7, 0}}},
      {"scroll left: old at x -80, new at 240",
       transition::ScrollLeft,
       true,
       10,
       {{0, 9, Old, 80, 9}, {239, 9, Old, 319, 9}, {240, 9, New, 0, 9}}},
      {"scroll right: new at x -240, old at 80",
       transition::ScrollRight,
       true,
       10,
       {{79, 9, New, 319, 9}, {80, 9, Old, 0, 9}}},
      {"vertical split showing",
       transition::VerticalSplit,
       true,
       10,
       {{7, 0, New, 7, 90},
        {7, 29, New, 7, 119},
        {7, 30, Old, 7, 30},
        {7, 209, Old, 7, 209},
        {7, 210, New, 7, 120},
        {7, 239, New, 7, 149}}},
      {"vertical split erasing",
       transition::VerticalSplit,
       false,
       10,
       {{7, 0, Old, 7, 30},
        {7, 89, Old, 7, 119},
        {7, 90, Black, 0, 0},
        {7, 149, Black, 0, 0},
        {7, 150, Old, 7, 120},
        {7, 239, Old, 7, 209}}},
      {"horizontal split showing",
       transition::HorizontalSplit,
       true,
       10,
       {{0, 9, New, 120, 9},
        {39, 9, New, 159, 9},
        {40, 9, Old, 40, 9},
        {279, 9, Old, 279, 9},
        {280, 9, New, 160, 9},
        {319, 9, New, 199, 9}}},
      {"horizontal split erasing",
       transition::HorizontalSplit,
       false,
       10,
       {{0, 9, Old, 40, 9},
        {119, 9, Old, 159, 9},
        {120, 9, Black, 0, 0},
        {199, 9, Black, 0, 0},
        {200, 9, Old, 160, 9},
        {319, 9, Old, 279, 9}}},
      {"quarters showing",
       transition::Quarters,
       true,
       10,
       {{0, 0, New, 120, 90},
        {39, 29, New, 159, 119},
        {40, 29, Old, 40, 29},
        {319, 0, New, 199, 90},
        {0, 239, New, 120, 149},
        {319, 239, New, 199, 149},
        {160, 120, Old, 160, 120}}},
      {"quarters erasing",
       transition::Quarters,
       false,
       10,
       {{0, 0, Old, 40, 30},
        {119, 89, Old, 159, 119},
        {120, 89, Black, 0, 0},
        {200, 0, Old, 160, 30},
        {319, 89, Old, 279, 119},
        {0, 150, Old, 40, 120},
        {119, 239, Old, 159, 209},
        {200, 150, Old, 160, 120},
        {319, 239, Old, 279, 209},
        {160, 120, Black, 0, 0}}},
      // px = (60 * 160 + 1600) div 70 = 160, py = (1200 + 60 * 112) div 70 =
      // 113: source (120, 83) 80 x 60, four screen pixels per source pixel.
      {"zoom showing on the centre",
       transition::Zoom,
       true,
       10,
       {{0, 0, New, 120, 83}, {100, 50, New, 145, 95}, {319, 239, New, 199, 142}}},
      // px = (2400 + 1600) div 70 = 57, py = (1200 + 60 * 192) div 70 = 181:
      // source (17, 151).
      {"zoom showing on (40, 200)",
       transition::Zoom,
       true,
       10,
       {{0, 0, New, 17, 151}, {319, 239, New, 96, 210}},
       40,
       200},
      // px = (3200 + 4800) div 50 = 160, py = (2240 + 3600) div 50 = 116:
      // source (40, 26) 240 x 180, three source pixels per four on screen.
      {"zoom erasing on the centre",
       transition::Zoom,
       false,
       10,
       {{0, 0, Old, 40, 26}, {4, 4, Old, 43, 29}, {316, 236, Old, 277, 203}}},
      // Seed 0: the first draw is Random(41) = 0, so b = 0, cell 41, offset 20.
      {"mosaic showing, step 0",
       transition::Mosaic,
       true,
       0,
       {{0, 0, New, 0, 0},
        {20, 20, New, 0, 0},
        {21, 21, New, 21, 21},
        {100, 239, New, 62, 226},
        {319, 50, New, 308, 21}}},
      // The second draw is Random(40) = 1: cell 40, offset 20, shifted by 1.
      {"mosaic showing, step 1",
       transition::Mosaic,
       true,
       1,
       {{18, 18, New, 0, 0}, {19, 19, New, 20, 20}, {59, 59, New, 60, 60}}},
      // Step 10: amplitude 31; row 0: Trunc(sine(240) * 62) = -23 (right),
      // row 1: Trunc(sine(248) * 62) = -12, row 2: sine(0) = 0, row 4:
      // Trunc(sine(16) * 62) = 23 (left).
      {"waver showing",
       transition::Waver,
       true,
       10,
       {{22, 0, Black, 0, 0},
        {23, 0, New, 0, 0},
        {319, 0, New, 296, 0},
        {11, 1, Black, 0, 0},
        {12, 1, New, 0, 1},
        {0, 2, New, 0, 2},
        {0, 4, New, 23, 4},
        {296, 4, New, 319, 4},
        {297, 4, Black, 0, 0}}},
      // Step 10 erasing: amplitude 11, row 0: Trunc(sine(176) * 22) = -20.
      {"waver erasing", transition::Waver, false, 10, {{19, 0, Black, 0, 0}, {20, 0, Old, 0, 0}}},
  };
  for (const TStepCase& c : cases) {
    TSceneHarness h;
    h.scene.zoomX = c.zoomX;
    h.scene.zoomY = c.zoomY;
    FillPattern(h.draw->Board(), 1);
    // Mosaic takes its cell offsets from random draws, and the values worked out above belong to
    // seed 0.
    GlobalRandom().Seed(0);
    TStepRecorder steps(h);
    if (c.showing)
      h.scene.ShowScreen(c.type);
    else
      h.scene.EraseScreen(c.type);
    // Guards the index below: a failed ASSERT leaves the whole test, so a short recording is not
    // read past its end.
    ASSERT_EQ(steps.boards.size(), 41u) << c.what;
    const TKireloBoard& d = steps.boards[static_cast<size_t>(c.step)];
    for (const TStepPixel& p : c.pixels) {
      // The board was filled with pattern 1 in both directions, but an erase starts from the
      // scene's own drawing, so its old picture has salt 2.
      const int oldSalt = c.showing ? 1 : 2;
      // New is black when erasing, so it then shares the value 0 with Black. When showing, scroll
      // up expects screen (7, 180) to equal PatternPixel(7, 0, 2).
      const uint16_t expected = p.from == Black ? 0
                                : p.from == Old ? PatternPixel(p.sx, p.sy, oldSalt)
                                : c.showing     ? PatternPixel(p.sx, p.sy, 2)
                                                : 0;
      EXPECT_EQ(d.Pixel(p.x, p.y), expected) << c.what << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

// Truncation goes toward zero, so 0.77 gives no shift and -1.41 gives one pixel, not two. A
// positive shift moves the row left, a negative one right, and the column left without a source
// pixel turns black.
TEST(SceneTransition, WaverEndsWithAOnePixelWave) {
  TSceneHarness h;
  h.scene.ShowScreen(transition::Waver);
  // Last step: amplitude 1, so row y moves by Trunc(2 sin((8y + 16) / 128 pi)).
  const TKireloBoard& d = h.draw->Board();
  // Row 0: 2 sin(pi / 8) = 0.77, unchanged.
  EXPECT_EQ(d.Pixel(0, 0), PatternPixel(0, 0, 2));
  EXPECT_EQ(d.Pixel(319, 0), PatternPixel(319, 0, 2));
  // Row 1: 2 sin(24 pi / 128) = 1.11, one pixel to the left, last pixel black.
  EXPECT_EQ(d.Pixel(0, 1), PatternPixel(1, 1, 2));
  EXPECT_EQ(d.Pixel(318, 1), PatternPixel(319, 1, 2));
  EXPECT_EQ(d.Pixel(319, 1), 0);
  // Row 18: 8 * 18 + 16 = 160, 2 sin(160 pi / 128) = -1.41: one to the right.
  EXPECT_EQ(d.Pixel(0, 18), 0);
  EXPECT_EQ(d.Pixel(1, 18), PatternPixel(0, 18, 2));
}

// The centres include two corners, a point near a corner and points far outside the screen, where
// a source rectangle placed around the centre would leave the picture. Showing must still end on
// the whole new picture.
TEST(SceneTransition, ZoomStaysInsideThePicturesForAnyCentre) {
  // Sanitized builds catch any read outside the boards.
  const std::vector<std::pair<int, int>> centres = {{160, 120},  {0, 0},        {319, 239},
                                                    {-400, 900}, {2000, -2000}, {8, 8}};
  for (auto [x, y] : centres) {
    TSceneHarness h;
    h.scene.zoomX = x;
    h.scene.zoomY = y;
    FillPattern(h.draw->Board(), 1);
    h.scene.ShowScreen(transition::Zoom);
    TKireloBoard expected;
    FillPattern(expected, 2);
    EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << x << "," << y;
    h.scene.EraseScreen(transition::Zoom);
  }
}

TEST(SceneTransition, InstantAndUnknownTypes) {
  TSceneHarness h;
  FillPattern(h.draw->Board(), 1);
  uint64_t frames = h.draw->CompletedFrames();
  h.scene.EraseScreen(transition::Instant);
  EXPECT_EQ(h.draw->CompletedFrames(), frames);  // no wait
  // Reads what the display last received, not the board, so the black picture must have been
  // presented although no frame was waited for.
  const auto& shown = h.display.LastFrame();
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](uint16_t p) { return p == 0; }));

  // A type outside 0..19 presents 41 unchanged frames.
  h.draw->Board().SetBrightness(100);
  FillPattern(h.draw->Board(), 1);
  frames = h.draw->CompletedFrames();
  const uint64_t presents = h.display.PresentCount();
  h.scene.ShowScreen(25);
  EXPECT_EQ(h.draw->CompletedFrames() - frames, 41u);
  EXPECT_EQ(h.display.PresentCount() - presents, 41u);
  // The pixel still has salt 1: for an unknown type the scene's pattern 2 must not replace the old
  // picture.
  EXPECT_EQ(h.draw->Board().Pixel(5, 5), PatternPixel(5, 5, 1));
}

// A fade takes the brightness distance divided by the speed, rounded up, and its last step stops
// at the limit. Speed 3 reaches 99 after 33 frames and 100 on the 34th; speed 7 from 50 reaches 99
// after 7 and needs an eighth. ShowScreen(0) depends on the starting brightness: a fade-in from 0,
// a cross-fade from 100.
TEST(SceneFade, FrameCounts) {
  struct TCase {
    const char* what;
    int startBrightness;
    std::function<void(TPatternScene&)> run;
    uint64_t frames;
    int endBrightness;
  };
  const std::vector<TCase> cases = {
      {"ShowScreen(0) on black fades in by 3", 0, [](auto& s) { s.ShowScreen(0); }, 34, 100},
      {"ShowScreen(0) at 100 cross-fades", 100, [](auto& s) { s.ShowScreen(0); }, 41, 100},
      {"EraseScreen(0) fades out by 3", 100, [](auto& s) { s.EraseScreen(0); }, 34, 0},
      {"FadeIn(20)", 0, [](auto& s) { s.FadeIn(20); }, 5, 100},
      {"FadeIn(0.5)", 0, [](auto& s) { s.FadeIn(0.5); }, 200, 100},
      {"FadeIn(7) from 50", 50, [](auto& s) { s.FadeIn(7); }, 8, 100},
      {"FadeOut(4)", 100, [](auto& s) { s.FadeOut(4); }, 25, 0},
      {"FadeIn(0) does not hang", 0, [](auto& s) { s.FadeIn(0); }, 1, 100},
      {"FlashScreen", 100, [](auto& s) { s.FlashScreen(); }, 20, 100},
  };
  for (const auto& c : cases) {
    TSceneHarness h;
    h.draw->Board().SetBrightness(c.startBrightness);
    const uint64_t frames = h.draw->CompletedFrames();
    c.run(h.scene);
    EXPECT_EQ(h.draw->CompletedFrames() - frames, c.frames) << c.what;
    EXPECT_EQ(h.draw->Board().Brightness(), c.endBrightness) << c.what;
  }
}

// A pixel holds 5 bits of red, 6 of green and 5 of blue, and each channel is mixed and truncated
// by itself. At steps 5 and 20 the new picture's weight e is step * 256 / 40, giving 32 and 128,
// and the old picture keeps h = 256 - e.
TEST(SceneFade, CrossFadeMixesChannelsOnSixteenBits) {
  TSceneHarness h;
  h.draw->Board().SetBrightness(100);
  h.draw->Board().FillRect(h.draw->Board().GetRect(), 255, 255, 255);  // old picture: white
  // Clears the board whatever the brightness. With a black new picture, the expected values depend
  // on the weight of the old white one alone.
  class TBlackScene : public TPatternScene {
   public:
    using TPatternScene::TPatternScene;
    void Draw() override { Display().Board().Clear(); }
  } scene(*h.draw, h.input);
  std::vector<uint16_t> seen;
  const uint64_t start = h.draw->CompletedFrames();
  h.draw->OnFrameWaited = [&](uint64_t n) {
    if (n > start) seen.push_back(h.draw->Board().Pixel(10, 10));
  };
  scene.ShowScreen(0);
  ASSERT_EQ(seen.size(), 41u);
  EXPECT_EQ(seen[0], 0xFFFF);  // h 256: (256 * 31 + 1 * 0) div 256 = 31
  // Step 20: e = 128, h = 128: red (128 * 31) div 256 = 15, green 31, blue 15.
  EXPECT_EQ(seen[20], (15 << 11) | (31 << 5) | 15);
  // Step 5: e = 32, h = 224: red 217 div 8 = 27, green (224 * 63) div 256 = 55.
  EXPECT_EQ(seen[5], (27 << 11) | (55 << 5) | 27);
  EXPECT_EQ(seen[40], 0);
}

TEST(SceneFade, InputPressedDuringAnEffectIsForgotten) {
  TSceneHarness h;
  h.Push(platform::TEventKind::KeyDown, 0x5A);  // Z: decision
  h.Push(platform::TEventKind::KeyUp, 0x5A);
  h.scene.FadeIn(50);
  // This poll would report the decision key as triggered if the effect had left the press waiting
  // in the queue.
  h.input.Poll();
  EXPECT_EQ(h.input.Triggered(), 0u);
}

}  // namespace
}  // namespace quorin
