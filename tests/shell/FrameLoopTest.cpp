#include "shell/FrameLoop.h"

#include <gtest/gtest.h>

#include "base/ProgramGlobals.h"
#include "tests/support/FrameHarness.h"

namespace quorin {
namespace {

using platform::TScriptedKey;
using testing::TFrameHarness;

struct THost : IFrameLoopHost {
  explicit THost(TFrameHarness& h) : h(h) {}
  EScene SceneNumber() override { return sceneNumber; }
  void SetSceneNumber(EScene n) override { sceneNumber = n; }
  void CountFrame() override { ++frameCounter; }
  void PollInput() override { h.input.Poll(); }
  void StopAudio() override { ++audioStops; }
  void ResetRunState() override { ++stateResets; }
  bool IsKeyDown(uint32_t vk) override { return h.keyState.IsDown(vk); }
  void SetUpBattleTest() override { sceneNumber = EScene::Battle; }
  void CloseMainWindow() override {
    ++closes;
    h.draw->Terminate();
  }
  void AfterUpdate() override { h.clock.Advance(updateCost); }

  TFrameHarness& h;
  EScene sceneNumber = static_cast<EScene>(-1);
  int frameCounter = 0, audioStops = 0, stateResets = 0, closes = 0;
  uint64_t updateCost = 0;
};

// A scene that records what the loop asks of it and runs a script per update.
class TProbeScene : public TLcfScene {
 public:
  using TLcfScene::TLcfScene;
  void Reset() override {
    TLcfScene::Reset();
    ++resets;
  }
  void Draw() override { ++draws; }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate();
  }
  int resets = 0, updates = 0, draws = 0;
  std::function<void()> onUpdate;
};

struct TLoopHarness : TFrameHarness {
  explicit TLoopHarness(std::vector<TScriptedKey> keys = {}, int frameRate = 60)
      : TFrameHarness(std::move(keys), frameRate), host(*this), loop(*draw, host) {
    Globals().Reset();
    for (int n = 0; n < kSceneCount; ++n) {
      scenes.push_back(std::make_unique<TProbeScene>(*draw, input));
      loop.SetScene(static_cast<EScene>(n), scenes.back().get());
    }
    draw->OnMain = [this] { loop.Run(); };
  }
  ~TLoopHarness() { Globals().Reset(); }
  TProbeScene& Scene(EScene n) { return *scenes[SceneIndex(n)]; }
  THost host;
  TFrameLoop loop;
  std::vector<std::unique_ptr<TProbeScene>> scenes;
};

TEST(FrameLoop, PrepareRunBlanksResetsAndStartsTheTitleAfterTwentyFrames) {
  TLoopHarness h;
  h.draw->Board().FillRect(h.draw->Board().GetRect(), 255, 255, 255);
  h.Scene(EScene::Title).onUpdate = [&] { Globals().QuitRequest = true; };
  h.Scene(EScene::Debug).SetPrepared(true);
  h.loop.Run();
  EXPECT_EQ(h.host.audioStops, 1);
  EXPECT_EQ(h.host.stateResets, 1);
  for (EScene n : {EScene::Field, EScene::Menu, EScene::Battle, EScene::Shop, EScene::Name,
                   EScene::SaveFile, EScene::Title, EScene::GameOver})
    EXPECT_EQ(h.Scene(n).resets, 1) << n;
  EXPECT_EQ(h.Scene(EScene::Debug).resets, 0);
  EXPECT_TRUE(h.Scene(EScene::Debug).Prepared());
  EXPECT_EQ(h.Scene(EScene::Title).updates, 1);
  EXPECT_EQ(h.host.frameCounter, 1);
  EXPECT_EQ(h.draw->CompletedFrames(), 21u);  // 20 start-up frames + the title's
  EXPECT_EQ(h.draw->Board().Brightness(), 0);
  EXPECT_EQ(h.host.closes, 1);
}

TEST(FrameLoop, ASceneSwitchNeitherDrawsNorWaits) {
  TLoopHarness h;
  auto& title = h.Scene(EScene::Title);
  auto& field = h.Scene(EScene::Field);
  uint64_t framesAtSwitch = 0, presentsAtSwitch = 0;
  title.onUpdate = [&] {
    framesAtSwitch = h.draw->CompletedFrames();
    presentsAtSwitch = h.display.PresentCount();
    h.host.sceneNumber = EScene::Field;
  };
  field.onUpdate = [&] {
    if (field.updates == 1) {
      EXPECT_EQ(h.draw->CompletedFrames(), framesAtSwitch);
      EXPECT_EQ(h.display.PresentCount(), presentsAtSwitch);
    }
    if (field.updates == 3) Globals().QuitRequest = true;
  };
  h.loop.Run();
  EXPECT_EQ(title.updates, 1);
  EXPECT_EQ(title.draws, 0);
  EXPECT_EQ(field.updates, 3);
  EXPECT_EQ(field.draws, 3);  // the quit request is seen at the top of the next frame
  EXPECT_EQ(h.host.frameCounter, 4);
}

TEST(FrameLoop, ASwitchToASceneNotBuiltYetStaysInTheScene) {
  TLoopHarness h;
  h.loop.SetScene(EScene::Menu, nullptr);
  auto& title = h.Scene(EScene::Title);
  title.onUpdate = [&] {
    if (title.updates == 1) h.host.sceneNumber = EScene::Menu;
    if (title.updates == 3) Globals().QuitRequest = true;
  };
  h.loop.Run();
  EXPECT_EQ(h.host.sceneNumber, EScene::Title);
  EXPECT_EQ(title.updates, 3);
  EXPECT_EQ(title.draws, 3);  // the undone switch is an ordinary frame
}

TEST(FrameLoop, ASwitchToANumberThatIsNoSceneIsAnErrorNamingIt) {
  // 256 must not wrap to the field (0), nor 9 run as an empty scene.
  for (int number : {9, 256, -1}) {
    TLoopHarness h;
    auto& title = h.Scene(EScene::Title);
    title.onUpdate = [&] {
      if (title.updates == 1) h.host.sceneNumber = static_cast<EScene>(number);
      if (title.updates == 3) Globals().QuitRequest = true;
    };
    try {
      h.loop.Run();
      ADD_FAILURE() << number << ": no error";
    } catch (const EQuorinError& e) {
      EXPECT_NE(std::string(e.what()).find("scene number " + std::to_string(number)),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(h.Scene(EScene::Field).updates, 0) << number;
    EXPECT_EQ(title.draws, 0) << number;
  }
}

TEST(FrameLoop, DrawsOnlyBelowHalfMaxLagOrWhenTheFieldForcesIt) {
  struct TCase {
    double lag;
    EScene sceneNumber;
    bool forceDraw;
    bool drawn;
  };
  const std::vector<TCase> cases = {
      {9.0, EScene::Title, false, true},   {9.4, EScene::Title, false, true},
      {9.5, EScene::Title, false, false},  // rounds to 10
      {10.0, EScene::Title, false, false}, {10.5, EScene::Title, false, false},
      {10.0, EScene::Field, false, false}, {10.0, EScene::Field, true, true},
      {15.0, EScene::Field, true, true},   {10.0, EScene::Menu, true, false},
  };
  for (const auto& c : cases) {
    TLoopHarness h({}, 50);
    auto& s = h.Scene(c.sceneNumber);
    h.Scene(EScene::Title).onUpdate = [&] { h.host.sceneNumber = c.sceneNumber; };
    s.onUpdate = [&] {
      s.ForceDraw = c.forceDraw;
      h.SetLag(c.lag);
      Globals().QuitRequest = true;  // ends the loop after this frame's draw and wait
    };
    // Ending the loop is checked before the next update, so this frame runs.
    const uint64_t presents = h.display.PresentCount();
    h.loop.Run();
    EXPECT_EQ(s.draws, c.drawn ? 1 : 0) << c.lag << " scene " << c.sceneNumber;
    EXPECT_EQ(h.display.PresentCount() - presents, c.drawn ? 2u : 1u) << c.lag;
  }
}

TEST(FrameLoop, SlowUpdatesKeepUpdatingAndStopDrawing) {
  TLoopHarness h({}, 50);  // 20 ms frames
  auto& title = h.Scene(EScene::Title);
  std::vector<int> lagAtDraw;
  title.onUpdate = [&] {
    if (title.updates == 40) Globals().QuitRequest = true;
  };
  h.host.updateCost = 25;  // every update is 5 ms too slow
  h.loop.Run();
  EXPECT_EQ(title.updates, 40);
  // Lag grows by a quarter frame per frame: drawn until it reaches 10,
  // then skipped (and the schedule restarts once it passes 20).
  EXPECT_GT(title.draws, 30);
  EXPECT_LT(title.draws, 40);
}

TEST(FrameLoop, BattleTestEndsWithTheBattle) {
  TLoopHarness h;
  Globals().IsBattleTest = true;
  auto& battle = h.Scene(EScene::Battle);
  battle.onUpdate = [&] {
    if (battle.updates == 3) h.host.sceneNumber = EScene::Field;
  };
  h.loop.Run();
  EXPECT_EQ(battle.updates, 3);
  EXPECT_EQ(h.Scene(EScene::Field).updates, 0);
  EXPECT_EQ(h.Scene(EScene::Title).updates, 0);
  EXPECT_EQ(h.host.closes, 1);
}

TEST(FrameLoop, RestartFromInsideAFadeWithF12Held) {
  // F12 goes down during the title's fade-in and stays down until frame 60.
  TLoopHarness h({{30, true, 0x7B}, {60, false, 0x7B}});
  auto& title = h.Scene(EScene::Title);
  std::vector<uint64_t> titleStarts;
  int fadesFinished = 0;
  title.onUpdate = [&] {
    if (!title.Prepared()) {
      titleStarts.push_back(h.draw->CompletedFrames());
      EXPECT_EQ(h.draw->Board().Brightness(), 0);
      const auto& shown = h.display.LastFrame();
      EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](uint16_t p) { return p == 0; }));
      title.SetPrepared(true);
      title.FadeIn(1);  // 100 frames
      ++fadesFinished;
    }
    if (titleStarts.size() == 2) Globals().QuitRequest = true;
  };
  h.draw->Idle();  // first pass: unwound by F12 in the middle of the fade
  EXPECT_FALSE(h.draw->InMain());
  ASSERT_EQ(titleStarts.size(), 1u);
  EXPECT_EQ(titleStarts[0], 20u);
  EXPECT_EQ(fadesFinished, 0);
  EXPECT_EQ(h.host.stateResets, 1);
  EXPECT_THROW(h.draw->Idle(), EKireloDrawAbort);  // second pass ends through the close path
  // The restart reset the scene (prepared mark cleared), held the screen black
  // while F12 stayed down, then waited 20 more frames.
  ASSERT_EQ(titleStarts.size(), 2u);
  EXPECT_EQ(titleStarts[1], 60u + 20u);
  EXPECT_EQ(h.host.stateResets, 2);
  EXPECT_EQ(title.resets, 2);
  EXPECT_EQ(fadesFinished, 1);
}

}  // namespace
}  // namespace quorin
