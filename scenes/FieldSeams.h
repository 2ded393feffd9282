#pragma once
// What the field needs from the message window and the map's interpreter,
// which are built elsewhere, with stand-ins that let the field run without
// them, and the plain requests the field hands to the scenes it calls.
#include <cstdint>
#include <string>
#include <vector>

#include "world/Scripters.h"

namespace quorin {

class TKireloBoard;
class TLcfgEvent;

// The message window as the field sees it.
class IFieldMessageWindow {
 public:
  virtual ~IFieldMessageWindow() = default;
  // Nothing shown, nothing queued.
  virtual bool IsIdle() const = 0;
  virtual bool IsShown() const = 0;
  // The window's state number; 7 asks the frame loop to draw this frame.
  virtual int State() const = 0;
  // The next message opens with its opening animation again.
  virtual void ClearKeepOpen() = 0;
  virtual void Close() = 0;
  // Shown at the top of the screen (the timers move to the bottom).
  virtual bool IsAtTop() const = 0;
  virtual void Update() = 0;
  virtual void Draw(TKireloBoard& board) = 0;
};

class TNoMessageWindow final : public IFieldMessageWindow {
 public:
  bool IsIdle() const override { return true; }
  bool IsShown() const override { return false; }
  int State() const override { return 0; }
  void ClearKeepOpen() override {}
  void Close() override {}
  bool IsAtTop() const override { return false; }
  void Update() override {}
  void Draw(TKireloBoard&) override {}
};

// Stand-in for the map's interpreter: a requested start runs an empty
// script at once, so the event is released in the frame it asked.
class TReleasingMapScripter final : public IMapScripter {
 public:
  explicit TReleasingMapScripter(TLcfgEvent*& events) : events_(events) {}
  bool IsRunning() const override { return false; }
  void RunFrame() override;
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  TLcfgEvent*& events_;
};

// Where a scene writes its outcome for the script that called it: the
// interpreter, the serial number of the script frame and its indentation.
// The owner resolves it and drops the write when that frame has gone.
struct TResultSlot {
  int32_t Interpreter = 0;  // 0: no slot
  uint32_t FrameSerial = 0;
  int32_t Indentation = 0;
  bool Empty() const { return Interpreter == 0; }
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

// The requests the field fills before it changes the scene number.
struct TSceneRequests {
  TShopRequest Shop;
  TNameRequest Name;
  TSaveRequest Save;
  TMenuRequest Menu;
  void Reset() { *this = TSceneRequests{}; }
};

TSceneRequests& SceneRequests();

}  // namespace quorin
