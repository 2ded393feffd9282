#pragma once
#include <array>
#include <cstdint>

#include "graphics/Board.h"
#include "graphics/FrameDisplay.h"
#include "input/MultiInput.h"
#include "shell/SceneNumber.h"

namespace quorin {

// Screen transition types.
namespace transition {
constexpr int Fade = 0, Dissolve = 1, BlocksDown = 2, BlocksUp = 3, Blinds = 4,
              HorizontalStripes = 5, VerticalStripes = 6, BorderToCentre = 7, CentreToBorder = 8,
              ScrollUp = 9, ScrollDown = 10, ScrollLeft = 11, ScrollRight = 12, VerticalSplit = 13,
              HorizontalSplit = 14, Quarters = 15, Zoom = 16, Mosaic = 17, Waver = 18, Instant = 19;
}  // namespace transition

// Base of every screen of the game. The frame loop calls Update once per
// frame while the scene is current and Draw when the frame is not late. A
// scene prepares itself in its first Update after a Reset (the prepared
// mark) and leaves by fading or erasing, clearing the mark and setting
// another scene number.
//
// The helpers below block: they run their own frames (Draw, Present,
// WaitFrame) from inside an Update and end with Flush of the input, so keys
// pressed during the effect are forgotten.
class TLcfScene {
 public:
  TLcfScene(TKireloDraw& display, TMultiInput& input);
  virtual ~TLcfScene() = default;
  TLcfScene(const TLcfScene&) = delete;
  TLcfScene& operator=(const TLcfScene&) = delete;

  // Back to the initial state: both snapshot boards black, not prepared.
  // Every scene overrides it and calls the base.
  virtual void Reset();
  // Draws the scene onto the display board.
  virtual void Draw() = 0;
  // One frame of the scene.
  virtual void Update() = 0;

  bool Prepared() const { return prepared_; }
  void SetPrepared(bool prepared) { prepared_ = prepared; }

  // Field scene only: draw this frame even when late.
  bool ForceDraw = false;

  // One frame: Draw and Present unless late, then WaitFrame.
  void DrawFrame();
  // Brightness per cent per frame (a real number).
  void FadeIn(double step);
  void FadeOut(double step);
  void FlashScreen();
  void ShowScreen(int type);
  void EraseScreen(int type);
  void RunTransition(bool showing, int type);

  TKireloDraw& Display() { return display_; }
  TMultiInput& Input() { return input_; }
  TKireloBoard& OldPicture() { return oldPicture_; }
  TKireloBoard& NewPicture() { return newPicture_; }

 protected:
  // Centre of the zoom transition; the field scene answers the hero's
  // screen position.
  virtual void ZoomCentre(int& x, int& y) const {
    x = 160;
    y = 120;
  }

 private:
  bool Late() const { return display_.LagFrames() >= display_.MaxLag() / 2; }
  void CrossFade();
  void MosaicFrame(const TKireloBoard& source, int cellSize);
  void WaveFrame(const TKireloBoard& source, int amplitudeStep);
  void StepCopies(bool showing, int type, int step, const std::array<int32_t, 4800>& blocks);
  void StepRedraw(bool showing, int type, int step);
  void ZoomStep(bool showing, int step);

  TKireloDraw& display_;
  TMultiInput& input_;
  TKireloBoard oldPicture_;
  TKireloBoard newPicture_;
  bool prepared_ = false;
};

}  // namespace quorin
