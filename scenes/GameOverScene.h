#pragma once
// Game over: the game-over picture until the decision or cancel key, then
// the game restarts at the title.
#include <functional>

#include "graphics/Sheet.h"
#include "shell/Scene.h"

namespace quorin {

class TLcfGameOverScene : public TLcfScene {
 public:
  TLcfGameOverScene(TKireloDraw& display, TMultiInput& input);

  void Reset() override;
  void Update() override;
  void Draw() override;

  // Restarts the game (default: the display's reset, which unwinds the
  // frame loop).
  std::function<void()> RequestReset;

  TKireloSheet Picture;

 private:
  void Prepare();
};

}  // namespace quorin
