#pragma once
// The field's blocking sequences (Part of the field scene's duties): the
// start of a battle, the inn rest, the game-over check, the transfer and
// the erase and show of the screen. They run frames of the field through
// its scene object (fades, transitions, DrawFrame) and reach the run-time
// state through the world links. The field scene owns one and hands it to
// the world links as the field's sequences.
#include <cstdint>

#include "world/FieldSeams.h"

namespace quorin {

class TLcfScene;

class TFieldSequences final : public IFieldSequences {
 public:
  // field: the scene whose frames the sequences run (the field scene).
  explicit TFieldSequences(TLcfScene& field) : field_(field) {}

  // Forgets a pending transfer and game over (the field's reset).
  void Reset();
  // The field's safe point at the end of its update: a pending game over is
  // carried out once the message window has closed (or after 600 frames of
  // waiting, so a window that never closes cannot hold the game).
  void FinishFrame();

  void RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction) override;
  void PerformTransfer() override;
  bool TransferPending() const override { return transferPending_; }
  void StartBattle() override;
  void RestAtInn() override;
  void CheckGameOver() override;
  bool GameOverPending() const override { return gameOverPending_; }
  void CallScene(EScene scene) override;
  void EraseScreen(int type) override;
  void ShowScreen(int type) override;
  void RefreshAllEvents() override;

  int32_t TransferMapId() const { return transferMapId_; }
  int32_t TransferX() const { return transferX_; }
  int32_t TransferY() const { return transferY_; }
  int32_t TransferDirection() const { return transferDirection_; }

 private:
  bool ScreenBlack();
  void EndGame();

  TLcfScene& field_;
  bool transferPending_ = false;
  int32_t transferMapId_ = 0, transferX_ = 0, transferY_ = 0, transferDirection_ = 0;
  bool gameOverPending_ = false;
  int gameOverWait_ = 0;
};

}  // namespace quorin
