#pragma once
// The field: the map on which the hero walks. Update runs the world for one
// frame in a fixed order (common events, characters, message window,
// timers, screen effects, pictures, the map's interpreter, panorama, a
// pending transfer); Draw composes panorama, tiles and characters by
// priority. It also owns the blocking sequences that leave or re-enter the
// map: the start of a battle, the inn rest, the game-over check and the
// transfer. The run-time state comes through the program-wide world links.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "scenes/FieldSeams.h"
#include "shell/Scene.h"

namespace quorin {

class TLcfgCharacter;
class TLcfgCommonEvent;
class TLcfgEvent;

class TLcfFieldScene : public TLcfScene {
 public:
  TLcfFieldScene(TKireloDraw& display, TMultiInput& input);
  ~TLcfFieldScene() override;

  // The event lists of the current game (owned elsewhere).
  void SetEvents(TLcfgEvent* events, TLcfgCommonEvent* commonEvents);
  // The message window and the map's interpreter; null brings the
  // stand-ins back.
  void SetMessageWindow(IFieldMessageWindow* window);
  void SetMapScripter(IMapScripter* scripter);
  IFieldMessageWindow& MessageWindow() { return *message_; }
  IMapScripter& MapScripter() { return *scripter_; }

  void Reset() override;
  void Update() override;
  void Draw() override;

  void StartBattle();
  void RestAtInn();
  void CheckGameOver();
  // Direction 0 keeps the hero's, 1 up, 2 right, 3 down, 4 left.
  void RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction);
  void PerformTransfer();
  void RefreshAllEvents();

  // The inn music plays and has not looped yet (the inn rest waits on it).
  std::function<bool()> InnMusicRunning;

  // The screen was black when the last battle started (the battle shows it
  // again only when it was not).
  bool BattleScreenWasBlack = false;

  bool FadedIn = false;
  bool TransferPending = false;
  int32_t TransferMapId = 0, TransferX = 0, TransferY = 0, TransferDirection = 0;

  // The characters of one draw layer in drawing order (exposed for tests).
  std::vector<TLcfgCharacter*> SortedLayer(int layer);

 protected:
  void ZoomCentre(int& x, int& y) const override;

 private:
  EScene CurrentScene() const;
  void SetScene(EScene number);
  bool ScreenBlack();
  void ClearUpdatedMarks();
  void UpdateCharacters();
  void DrawTiles(bool above, int tileCol, int tileRow, int offsetX, int offsetY);
  void DrawTimers();

  TLcfgEvent* events_ = nullptr;
  TLcfgCommonEvent* commonEvents_ = nullptr;
  TNoMessageWindow noMessage_;
  std::unique_ptr<TReleasingMapScripter> releasing_;
  IFieldMessageWindow* message_ = nullptr;
  IMapScripter* scripter_ = nullptr;
};

}  // namespace quorin
