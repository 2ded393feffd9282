#pragma once
// The window framework: every box on the screen is a TLcfWindow or derived
// from it. A window is a rectangle with a background and frame from the
// system graphic, a grid of items in columns with a blinking cursor, smooth
// vertical scrolling and an opening and closing animation from its middle line.
#include <cstdint>
#include <string>

#include "base/Required.h"
#include "graphics/Sheet.h"
#include "shell/SceneNumber.h"

namespace quorin {

class TKireloBoard;
class TLcfSystemGraphic;
class TLcfgPartyInfo;
class TLcfgSystem;
class TMultiInput;

// What windows need of the running game. Scenes share one context, filled
// once at start-up; a window that needs a part that was never handed over
// raises EMissingService.
struct TWindowContext {
  TLcfSystemGraphic* System = nullptr;  // required: windows draw with it
  TMultiInput* Input = nullptr;         // required for cursor input
  TKireloBoard* Board = nullptr;        // the display's board, for the arrows
  // The scene number, the message transparency and the cursor sound.
  TRequired<TLcfgSystem> State{"system state (windows)"};
  // The gold and the inventory.
  TRequired<TLcfgPartyInfo> Party{"party (windows)"};

  EScene Scene() const;
};

class TLcfWindow {
 public:
  explicit TLcfWindow(TWindowContext& context);
  virtual ~TLcfWindow() = default;
  TLcfWindow(const TLcfWindow&) = delete;
  TLcfWindow& operator=(const TLcfWindow&) = delete;

  virtual TRect ItemRect(int index) const;
  virtual TRect ContentsRect(int index) const;
  virtual void DrawItem(int x, int y, int index);
  virtual void ScrollDown();
  virtual void ScrollUp();
  virtual void MoveCursor();
  virtual void ComposeScrolled();
  virtual void CursorKeys() {}
  virtual void Refresh();
  virtual void Hide();
  virtual void Close();
  virtual void Update();
  virtual void Draw();
  virtual void DrawItemText(int x, int y, const std::string& text, int colour, bool flush);

  void Setup(int x, int y, int width, int height, bool animated);
  void SetupAndRefresh(int x, int y, int width, int height, bool animated);
  bool IsCreated() const { return WindowSheet.Width() > 0; }
  bool IsReady() const { return IsCreated() && CloseState == 0 && OpenState == 8; }
  void DrawItemCell(int index, bool withCursor);
  void SetIndex(int index);
  void SetTopRow(int row);
  void SetActive(bool active);
  void SetCursorInput(bool input);
  // The rectangle the window covers on the screen this frame (it opens and
  // closes from its middle line).
  TRect DrawRect() const;

  int Columns = 1;
  TKireloSheet WindowSheet, BaseSheet, ContentsSheet, BackSheet;
  int X = 0, Y = 0, Width = 0, Height = 0;
  int ColumnWidth = 0, RowHeight = 16, VisibleRows = 0;
  int LeftMargin = 8, TopMargin = 8, CursorWidth = 0, CursorHeight = 16;
  int ItemCount = 0, Index = 0, TopRow = 0, ScrollOffset = 0;
  bool Active = false, CursorInput = false;
  int BlinkCounter = 0, OpenState = 0, CloseState = 0, FrameCounter = 0;
  int NoBackLayer = 0;
  bool OwnCursorKeys = false;

 protected:
  TWindowContext& Context() { return context_; }
  const TWindowContext& Context() const { return context_; }
  TLcfSystemGraphic& System();
  bool SmallBattleWindows() const;

 private:
  void ClearRingRow(int index);
  TWindowContext& context_;
};

// The party's gold and the currency word.
class TLcfGoldWindow : public TLcfWindow {
 public:
  using TLcfWindow::TLcfWindow;
  void Refresh() override;
  void Update() override;
};

// One line of help text; single spaces become 3-pixel gaps.
class TLcfHelpWindow : public TLcfWindow {
 public:
  using TLcfWindow::TLcfWindow;
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  void Refresh() override;
  void Hide() override;

 private:
  std::string text_;
};

}  // namespace quorin
