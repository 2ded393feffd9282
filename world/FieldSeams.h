#pragma once
// The seams between the world and the parts built around it: the message
// window and the map generator as the world sees them, the field's
// sequences that the interpreter, the hero and the coming scenes call, and
// the plain requests handed to the scenes the field calls. Each interface
// is implemented by its real owner and handed over once through the world
// links (WorldLinks.h); the stand-ins below are what the program hands over
// while the real part is not built yet.
#include <cstdint>
#include <string>
#include <vector>

#include "shell/SceneNumber.h"
#include "world/ResultSlots.h"
#include "world/Scripters.h"

namespace quorin {

class TLcfMap;
class TLcfgEvent;

// The message window as the world sees it (the real one is the windows'
// TLcfMessageWindow).
class IFieldMessageWindow {
 public:
  virtual ~IFieldMessageWindow() = default;
  // Not closing: state 0. A shown window may be idle (typing, waiting).
  virtual bool IsIdle() const = 0;
  // The window is on the screen (opening, open or closing).
  virtual bool IsShown() const = 0;
  // 0 idle, 1 to 8 the steps of the closing animation; 7 asks the frame
  // loop to draw this frame.
  virtual int State() const = 0;
  // The next message opens with its opening animation again.
  virtual void ClearKeepOpen() = 0;
  virtual void Close() = 0;
  // Shown at the top of the screen (the timers move to the bottom).
  virtual bool IsAtTop() const = 0;
  virtual void Update() = 0;
  // Onto the display's board.
  virtual void Draw() = 0;
};

// Stand-in for tests without a message window: never shows anything.
class TNoMessageWindow final : public IFieldMessageWindow {
 public:
  bool IsIdle() const override { return true; }
  bool IsShown() const override { return false; }
  int State() const override { return 0; }
  void ClearKeepOpen() override {}
  void Close() override {}
  bool IsAtTop() const override { return false; }
  void Update() override {}
  void Draw() override {}
};

// Stand-in for the map's interpreter while it is not built: a requested
// start runs an empty script at once, so the event is released in the frame
// it asked.
class TReleasingMapScripter final : public IMapScripter {
 public:
  bool IsRunning() const override { return false; }
  void RunFrame() override;
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }
};

// Fills both layers of a map whose generated flag is set, each time it is
// entered; the hero's square is given so that it stays open.
class IMapLayerGenerator {
 public:
  virtual ~IMapLayerGenerator() = default;
  virtual void GenerateLayers(TLcfMap& map, int32_t heroX, int32_t heroY) = 0;
};

struct TShopRequest {
  int32_t Kind = 0;  // 0 buy and sell, 1 buy only, 2 sell only
  int32_t Messages = 0;
  std::vector<int32_t> Items;
  TResultSlot Result;
};

struct TNameRequest {
  int32_t ActorId = 0;
  int32_t Letters = 0;
  bool ShowInitialName = true;
};

struct TSaveRequest {
  bool LoadMode = false;
};

struct TMenuRequest {
  int32_t StartCommand = 0;
};

// What a called scene reads when it starts: filled before the scene number
// changes (the battle reads WorldLinks().Battle).
struct TSceneRequests {
  TShopRequest Shop;
  TNameRequest Name;
  TSaveRequest Save;
  TMenuRequest Menu;
  void Reset() { *this = TSceneRequests{}; }
};

TSceneRequests& SceneRequests();

// The field's sequences that leave or re-enter the map, and its calls of
// other scenes, as the interpreter, the hero, the menu and the battle ask
// for them. The field scene owns the implementation (FieldSequences.h);
// nothing that calls them depends on scenes/.
class IFieldSequences {
 public:
  virtual ~IFieldSequences() = default;

  // --- Transfers (direction 0 keeps the hero's, 1 up, 2 right, 3 down, 4 left)
  // Stores a transfer; the field carries it out at the end of its update
  // (so a parallel script's transfer waits for the rest of the frame).
  virtual void RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction) = 0;
  // Carries out a pending transfer at once (the map and battle interpreters).
  virtual void PerformTransfer() = 0;
  virtual bool TransferPending() const = 0;

  // --- Leaving the map
  // The battle written into WorldLinks().Battle: music, flash, erase and the
  // scene switch, then the condition rolled from the terrain.
  virtual void StartBattle() = 0;
  // The inn's rest after the price was paid: fade, inn music, full recovery.
  virtual void RestAtInn() = 0;
  // When the party is not empty and nobody in it is alive, the game ends:
  // on the field at the end of the frame, once the message window has
  // closed (scripts should wait while GameOverPending); elsewhere at once.
  virtual void CheckGameOver() = 0;
  virtual bool GameOverPending() const = 0;
  // Switches to another scene (menu, shop, name entry, save, debug); the
  // caller fills its request (SceneRequests()) first. The field fades out at
  // the end of its update and the scene prepares itself in its first one.
  virtual void CallScene(EScene scene) = 0;

  // --- The screen
  // The erase and show commands: the message window closes; a negative type
  // takes the teleport transition; erasing a black screen does nothing.
  virtual void EraseScreen(int type) = 0;
  virtual void ShowScreen(int type) = 0;

  // Every map event re-chooses its page, the parallel common events run one
  // step and every event updates once (after a transfer or a load).
  virtual void RefreshAllEvents() = 0;
};

}  // namespace quorin
