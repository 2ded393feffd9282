#pragma once
// Game over: the game-over picture until the decision or cancel key, then
// the game restarts at the title (the display's reset unwinds the frame
// loop).
#include "graphics/Sheet.h"
#include "shell/Scene.h"

namespace quorin {

class TLcfGameOverScene : public TLcfScene {
 public:
  TLcfGameOverScene(TKireloDraw& display, TMultiInput& input);

  void Reset() override;
  void Update() override;
  void Draw() override;

  TKireloSheet Picture;

 private:
  void Prepare();
};

}  // namespace quorin
