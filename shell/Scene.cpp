/*
 * Supplies the blocking screen effects that scenes share. The fades and the flash step the board's
 * brightness and run one DrawFrame per step, while ShowScreen and EraseScreen fill the two
 * snapshot boards and hand over to RunTransition.
 */
#include "shell/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorin {

TLcfScene::TLcfScene(TKireloDraw& display, TMultiInput& input)
    : display_(display), input_(input), oldPicture_(320, 240), newPicture_(320, 240) {}

void TLcfScene::Reset() {
  oldPicture_.Clear();
  newPicture_.Clear();
  prepared_ = false;
}

void TLcfScene::DrawFrame() {
  if (!Late()) {
    Draw();
    display_.Present();
  }
  display_.WaitFrame();
}

void TLcfScene::FadeIn(double step) {
  TKireloBoard& board = display_.Board();
  // A step that does not rise would never end: go to full brightness at once.
  if (!(step > 0)) step = std::numeric_limits<double>::infinity();
  double a = board.Brightness();
  while (board.Brightness() < 100) {
    // The running value keeps its fraction, so a step of 0.5 raises the brightness every second
    // frame; adding to the truncated brightness would never get anywhere. A step of 3 from 0 takes
    // 34 frames.
    a += step;
    board.SetBrightness(static_cast<int>(std::min(std::trunc(a), 100.0)));
    DrawFrame();
  }
  Draw();
  display_.Present();
  input_.Flush();
}

void TLcfScene::FadeOut(double step) {
  TKireloBoard& board = display_.Board();
  if (!(step > 0)) step = std::numeric_limits<double>::infinity();
  double a = board.Brightness();
  while (board.Brightness() > 0) {
    a -= step;
    board.SetBrightness(static_cast<int>(std::max(std::trunc(a), 0.0)));
    DrawFrame();
  }
  Draw();
  display_.Present();
  input_.Flush();
}

void TLcfScene::FlashScreen() {
  TKireloBoard& board = display_.Board();
  for (int twice = 0; twice < 2; ++twice) {
    for (int i = 0; i <= 9; ++i) {
      board.SetBrightness(200 - 10 * i);
      DrawFrame();
    }
  }
  board.SetBrightness(100);
  Draw();
  display_.Present();
  input_.Flush();
}

void TLcfScene::ShowScreen(int type) {
  TKireloBoard& board = display_.Board();
  if (type != transition::Fade) board.SetBrightness(100);
  // The order matters: the board still shows the old picture and must be saved before Draw
  // replaces it. It is then put back, because the copying transitions build on what the board
  // holds.
  oldPicture_.CopyBoard(0, 0, board.GetRect(), board);
  Draw();
  newPicture_.CopyBoard(0, 0, board.GetRect(), board);
  board.CopyBoard(0, 0, oldPicture_.GetRect(), oldPicture_);
  RunTransition(true, type);
  input_.Flush();
}

void TLcfScene::EraseScreen(int type) {
  TKireloBoard& board = display_.Board();
  Draw();
  oldPicture_.CopyBoard(0, 0, board.GetRect(), board);
  newPicture_.Clear();
  RunTransition(false, type);
  board.SetBrightness(0);
  Draw();
  input_.Flush();
}

}  // namespace quorin
