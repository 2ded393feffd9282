#include "shell/FrameLoop.h"

#include <cstdio>

#include "base/ProgramGlobals.h"

namespace quorin {

void TFrameLoop::PrepareRun() {
  host_.StopAudio();
  TKireloBoard& board = display_.Board();
  board.Clear();
  board.SetBrightness(0);
  display_.Present();
  host_.ResetRunState();
  for (int number = scene::Field; number <= scene::GameOver; ++number) {
    if (TLcfScene* s = Scene(number)) s->Reset();
  }
  while (host_.IsKeyDown(kVkF12)) display_.WaitFrame();
  for (int i = 0; i < 20; ++i) display_.WaitFrame();
  if (Globals().IsBattleTest) {
    host_.SetUpBattleTest();
  } else {
    host_.SetSceneNumber(scene::Title);
  }
}

void TFrameLoop::ReportMissingScene(int number) {
  static constexpr const char* kNames[scene::Count] = {"field", "menu",       "battle",
                                                       "shop",  "name entry", "save and load",
                                                       "title", "game over",  "debug"};
  if (number < 0 || number >= scene::Count || missingReported_[static_cast<size_t>(number)]) return;
  missingReported_[static_cast<size_t>(number)] = true;
  std::fprintf(stderr, "quorin: the %s scene is not built yet; the game stays where it was\n",
               kNames[number]);
}

bool TFrameLoop::Running() {
  return !Globals().QuitRequest &&
         (!Globals().IsBattleTest || host_.SceneNumber() == scene::Battle);
}

void TFrameLoop::Run() {
  PrepareRun();
  while (Running()) {
    const int current = host_.SceneNumber();
    host_.CountFrame();
    host_.PollInput();
    TLcfScene* s = Scene(current);
    if (s) s->Update();
    host_.AfterUpdate();
    if (host_.SceneNumber() != current && !Scene(host_.SceneNumber()) && s) {
      // A scene this build does not have yet (menu, battle, shop, ...): the
      // game stays where it was instead of showing a black screen.
      ReportMissingScene(host_.SceneNumber());
      host_.SetSceneNumber(current);
    }
    if (host_.SceneNumber() != current) continue;
    const bool forced = current == scene::Field && s && s->ForceDraw;
    if (display_.LagFrames() < display_.MaxLag() / 2 || forced) {
      if (s) s->Draw();
      display_.Present();
    }
    display_.WaitFrame();
  }
  host_.CloseMainWindow();
}

}  // namespace quorin
