/*
 * Drives the game by running whichever scene the host's scene number names. Run calls PrepareRun,
 * which blacks the screen, resets state and picks the title or the battle test, then repeats while
 * Running holds. It compares the scene number before and after each update to catch a switch.
 */
#include "shell/FrameLoop.h"

#include <cstdio>
#include <string>

#include "base/Errors.h"
#include "base/ProgramGlobals.h"

namespace quorin {

void TFrameLoop::PrepareRun() {
  host_.StopAudio();
  TKireloBoard& board = display_.Board();
  board.Clear();
  board.SetBrightness(0);
  display_.Present();
  host_.ResetRunState();
  for (int number = 0; number <= static_cast<int>(EScene::GameOver); ++number) {
    if (TLcfScene* s = Scene(static_cast<EScene>(number))) s->Reset();
  }
  while (host_.IsKeyDown(kVkF12)) display_.WaitFrame();
  for (int i = 0; i < 20; ++i) display_.WaitFrame();
  if (Globals().IsBattleTest) {
    host_.SetUpBattleTest();
  } else {
    host_.SetSceneNumber(EScene::Title);
  }
}

void TFrameLoop::ReportMissingScene(EScene number) {
  if (!IsScene(number) || missingReported_[SceneIndex(number)]) return;
  missingReported_[SceneIndex(number)] = true;
  std::fprintf(stderr, "quorin: the %s scene is not built yet; the game stays where it was\n",
               SceneName(number));
}

// A battle test ends as soon as the scene number leaves the battle, so the preparation must have
// set it before the first check.
bool TFrameLoop::Running() {
  return !Globals().QuitRequest &&
         (!Globals().IsBattleTest || host_.SceneNumber() == EScene::Battle);
}

void TFrameLoop::Run() {
  PrepareRun();
  while (Running()) {
    const EScene current = host_.SceneNumber();
    host_.CountFrame();
    host_.PollInput();
    TLcfScene* s = Scene(current);
    if (s) s->Update();
    host_.AfterUpdate();
    const EScene next = host_.SceneNumber();
    if (!IsScene(next)) {
      throw EQuorinError("The game switched to scene number " +
                         std::to_string(static_cast<int32_t>(next)) + ", which does not exist");
    }
    if (next != current && !Scene(next) && s) {
      // A scene this build does not have yet (menu, battle, shop, ...): the
      // game stays where it was instead of showing a black screen.
      ReportMissingScene(next);
      host_.SetSceneNumber(current);
    }
    // After a switch the old scene is neither drawn nor waited for: the next pass starts at once
    // with the new scene's first update, still within the same display frame.
    if (host_.SceneNumber() != current) continue;
    const bool forced = current == EScene::Field && s && s->ForceDraw;
    if (display_.LagFrames() < display_.MaxLag() / 2 || forced) {
      if (s) s->Draw();
      display_.Present();
    }
    display_.WaitFrame();
  }
  host_.CloseMainWindow();
}

}  // namespace quorin
