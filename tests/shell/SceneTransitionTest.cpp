#include <gtest/gtest.h>

#include "base/Random.h"
#include "shell/Scene.h"
#include "tests/support/FrameHarness.h"

namespace quorin {
namespace {

using testing::TFrameHarness;

// A picture where every pixel differs from its neighbours.
uint16_t PatternPixel(int x, int y, int salt) {
  return static_cast<uint16_t>((x * 7 + y * 320 + salt) * 2654435761u >> 16 | 1);
}

void FillPattern(TKireloBoard& board, int salt) {
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) board.ScanLine(y)[x] = PatternPixel(x, y, salt);
  }
}

bool SamePicture(const TKireloBoard& a, const TKireloBoard& b) {
  for (int y = 0; y < 240; ++y) {
    if (!std::equal(a.ScanLine(y), a.ScanLine(y) + 320, b.ScanLine(y))) return false;
  }
  return true;
}

// Draw paints a fixed pattern; brightness 0 paints black.
class TPatternScene : public TLcfScene {
 public:
  using TLcfScene::TLcfScene;
  void Draw() override {
    ++draws;
    if (Display().Board().Brightness() == 0) {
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
  int zoomX = 160, zoomY = 120;
};

struct TSceneHarness : TFrameHarness {
  TSceneHarness() : scene(*draw, input) {}
  TPatternScene scene;
  // Late for the whole effect: far behind, with no schedule restart.
  void MakeEveryStepLate() {
    draw->SetMaxLag(2'000'000);
    clock.Advance(20'000'000);
  }
};

TEST(SceneTransition, CopyingTypesEndOnTheNewPictureEvenWhenEveryStepIsLate) {
  for (int type = transition::Dissolve; type <= transition::CentreToBorder; ++type) {
    for (bool late : {false, true}) {
      TSceneHarness h;
      if (late) h.MakeEveryStepLate();
      FillPattern(h.draw->Board(), 1);
      const uint64_t presents = h.display.PresentCount();
      const uint64_t frames = h.draw->CompletedFrames();
      h.scene.ShowScreen(type);
      TKireloBoard expected;
      FillPattern(expected, 2);
      EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << "type " << type << " late " << late;
      EXPECT_EQ(h.draw->CompletedFrames() - frames, 41u) << type;
      EXPECT_EQ(h.display.PresentCount() - presents, late ? 0u : 41u) << type;
      EXPECT_EQ(h.draw->Board().Brightness(), 100);

      // Erasing ends black.
      h.scene.EraseScreen(type);
      TKireloBoard black;
      EXPECT_TRUE(SamePicture(h.draw->Board(), black)) << "erase type " << type;
      EXPECT_EQ(h.draw->Board().Brightness(), 0);
    }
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
    for (int i = 0; i < draws; ++i) reference.Next(2);
    h.scene.ShowScreen(type);
    EXPECT_EQ(GlobalRandom().SeedValue(), reference.SeedValue()) << "type " << type;
  }
}

TEST(SceneTransition, MovingTypesShowTheNewPictureAtTheLastStep) {
  for (int type = transition::ScrollUp; type <= transition::Mosaic; ++type) {
    TSceneHarness h;
    FillPattern(h.draw->Board(), 1);
    h.scene.ShowScreen(type);
    TKireloBoard expected;
    FillPattern(expected, 2);
    EXPECT_TRUE(SamePicture(h.draw->Board(), expected)) << "type " << type;
  }
}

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
  EXPECT_EQ(h.draw->Board().Pixel(5, 5), PatternPixel(5, 5, 1));
}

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

TEST(SceneFade, CrossFadeMixesChannelsOnSixteenBits) {
  TSceneHarness h;
  h.draw->Board().SetBrightness(100);
  h.draw->Board().FillRect(h.draw->Board().GetRect(), 255, 255, 255);  // old picture: white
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
  h.input.Poll();
  EXPECT_EQ(h.input.Triggered(), 0u);
}

}  // namespace
}  // namespace quorin
