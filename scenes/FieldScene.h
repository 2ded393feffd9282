#pragma once
// The field: the map on which the hero walks. Update runs the world for one
// frame in a fixed order (common events, characters, message window,
// timers, screen effects, pictures, the map's interpreter, panorama, a
// pending transfer, a pending game over); Draw composes panorama, tiles and
// characters by priority. The blocking sequences that leave or re-enter
// the map (battle start, inn rest, game over, transfer) are its
// TFieldSequences, which the world links hand to the interpreter and the
// hero. The run-time state, the message window and the map's interpreter
// come through the world links.
#include <vector>

#include "shell/Scene.h"
#include "world/FieldSequences.h"

namespace quorin {

class TLcfgCharacter;

class TLcfFieldScene : public TLcfScene {
 public:
  TLcfFieldScene(TKireloDraw& display, TMultiInput& input);
  ~TLcfFieldScene() override;

  void Reset() override;
  void Update() override;
  void Draw() override;

  // The battle start, the inn rest, the game over and the transfer.
  TFieldSequences& Sequences() { return sequences_; }

  bool FadedIn = false;

  // The characters of one draw layer in drawing order (exposed for tests).
  std::vector<TLcfgCharacter*> SortedLayer(int layer);

 protected:
  void ZoomCentre(int& x, int& y) const override;

 private:
  EScene CurrentScene() const;
  void SetScene(EScene number);
  void ClearUpdatedMarks();
  void UpdateCharacters();
  void DrawTiles(bool above, int tileCol, int tileRow, int offsetX, int offsetY);
  void DrawTimers();

  TFieldSequences sequences_{*this};
};

}  // namespace quorin
