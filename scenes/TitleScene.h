#pragma once
// The title: the game's title picture with a command window of three lines
// (new game, continue, quit). It waits for the decision key on a line; a
// hidden title (the test-play start without it) begins a new game at once.
// Continue is enabled only when some save slot holds a save.
#include <memory>

#include "graphics/Sheet.h"
#include "shell/Scene.h"
#include "windows/GameWindows.h"

namespace quorin {

class TFieldWorld;

class TLcfTitleScene : public TLcfScene {
 public:
  // world starts a new game; field is faded in after it started.
  TLcfTitleScene(TKireloDraw& display, TMultiInput& input, TWindowContext& windows,
                 TFieldWorld& world, TLcfScene& field);
  ~TLcfTitleScene() override;

  void Reset() override;
  void Update() override;
  void Draw() override;

  bool Fresh = true;
  bool ContinueAvailable = false;
  TKireloSheet TitleSheet;
  // Null while no system graphic exists (the scene then acts without it).
  TLcfWindow* CommandWindow() { return window_.get(); }

  // Width of the command window for the three vocabulary lines.
  static int WindowWidth();

 private:
  void Prepare();
  void Leave();
  void BeginNewGame();
  void Continue();
  void Quit();

  TWindowContext& windows_;
  TFieldWorld& world_;
  TLcfScene& field_;
  // A pending continue request opens the load screen without a key press.
  bool continueRequested_ = false;
  std::unique_ptr<TLcfWindow> window_;
};

}  // namespace quorin
