/*
 * Shows the game-over picture until decision or cancel is pressed, then fades out and asks the
 * display to reset. The first Update prepares the picture, and Draw paints nothing before that.
 */
#include "scenes/GameOverScene.h"

#include "database/DataBase.h"
#include "graphics/AssetImage.h"

namespace quorin {

TLcfGameOverScene::TLcfGameOverScene(TKireloDraw& display, TMultiInput& input)
    : TLcfScene(display, input) {}

void TLcfGameOverScene::Reset() {
  TLcfScene::Reset();
  SetPrepared(false);
  Picture.FreeImage();
}

void TLcfGameOverScene::Prepare() {
  Picture.SetSize(320, 240);
  Picture.Transparent = true;
  LoadAssetImage(Picture, DataBase().System.GameOverPicture, "GameOver");
  SetPrepared(true);
  // From black in 100 frames; keys pressed meanwhile are forgotten.
  FadeIn(1);
}

void TLcfGameOverScene::Update() {
  if (!Prepared()) Prepare();
  if (!Input().IsTriggered(button::Decision) && !Input().IsTriggered(button::Cancel)) return;
  FadeOut(1);
  // Frees the picture and clears the prepared state, so a later game over loads and fades in anew.
  Reset();
  Display().RequestReset();
}

void TLcfGameOverScene::Draw() {
  if (!Prepared()) return;
  TKireloBoard& board = Display().Board();
  board.FillRect({0, 0, 320, 240}, 0, 0, 0);
  board.Draw(0, 0, Picture, {0, 0, 320, 240});
}

}  // namespace quorin
