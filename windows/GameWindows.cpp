/*
 * Draws and animates every window from four sheets: BackSheet and BaseSheet hold the empty box,
 * ContentsSheet the item texts, and WindowSheet the picture composed from them. Setup must come
 * first, since it sizes the sheets and the grid; Refresh then fills the visible cells through the
 * virtual DrawItem. Update advances opening, closing, scrolling and the cursor blink, and Draw
 * stretches the result onto the board. ContentsSheet is a ring with one row more than is visible,
 * so a scroll step draws just the incoming row.
 */
#include "windows/GameWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "database/DataBase.h"
#include "graphics/Board.h"
#include "graphics/SystemGraphic.h"
#include "input/MultiInput.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"

namespace quorin {

namespace {

constexpr size_t kCursorSound = 1;

}  // namespace

EScene TWindowContext::Scene() const {
  return State->SceneNumber;
}

TLcfWindow::TLcfWindow(TWindowContext& context) : context_(context) {}

TLcfSystemGraphic& TLcfWindow::System() {
  if (!context_.System) throw std::logic_error("window drawn without a system graphic");
  return *context_.System;
}

bool TLcfWindow::SmallBattleWindows() const {
  return context_.Scene() == EScene::Battle && DataBase().Battle.SmallWindows == 1;
}

TRect TLcfWindow::ItemRect(int index) const {
  const int left = (index % Columns) * ColumnWidth + LeftMargin - 4;
  const int top = (index / Columns - TopRow) * RowHeight + TopMargin;
  return TRect{left, top, left + CursorWidth + 8, top + CursorHeight};
}

// In the ring sheet a row keeps its slot whatever TopRow is. With four visible rows there are five
// slots, so row 5 reuses slot 0, once that of row 0, at TopMargin.
TRect TLcfWindow::ContentsRect(int index) const {
  TRect r = ItemRect(index);
  const int top = ((index / Columns) % (VisibleRows + 1)) * RowHeight + TopMargin;
  r.Bottom = top + (r.Bottom - r.Top);
  r.Top = top;
  return r;
}

void TLcfWindow::DrawItem(int /*x*/, int /*y*/, int /*index*/) {}

void TLcfWindow::Setup(int x, int y, int width, int height, bool animated) {
  X = x;
  Y = y;
  Width = width;
  Height = height;
  const bool small = SmallBattleWindows();
  ColumnWidth = Width / std::max(1, Columns);
  RowHeight = small ? 15 : 16;
  // A height of 80 gives (80 - 16) / 16 = 4 rows; a small battle window of 68 gives 52 / 15 = 3.
  VisibleRows = std::max(0, (Height - 16) / RowHeight);
  LeftMargin = 8;
  TopMargin = small ? 3 : 8;
  CursorWidth = ColumnWidth - 16;
  CursorHeight = small ? 14 : 16;
  ItemCount = VisibleRows;
  Index = TopRow = ScrollOffset = 0;
  Active = CursorInput = false;
  BlinkCounter = FrameCounter = 0;
  NoBackLayer = context_.State->MessageTransparent;

  TLcfSystemGraphic& system = System();
  WindowSheet.SetSize(Width, Height);
  BaseSheet.SetSize(Width, Height);
  BackSheet.SetSize(Width, Height);
  ContentsSheet.SetSize(Width, Height + RowHeight);
  WindowSheet.Transparent = true;
  WindowSheet.Palette = system.SystemSheet.Palette;
  WindowSheet.UpdateColors();
  const EScene scene = context_.Scene();
  const bool frameOnly = DataBase().Battle.TransparentWindows != 0 &&
                         (scene == EScene::Field || scene == EScene::Battle);
  if (frameOnly) {
    system.DrawFrame(WindowSheet, 0, 0, Width, Height);
    BackSheet.Palette = system.SystemSheet.Palette;
    BackSheet.UpdateColors();
    BackSheet.Opacity = 160;
    system.DrawBackground(BackSheet, 0, 0, Width, Height);
  } else {
    system.DrawWindow(WindowSheet, 0, 0, Width, Height);
  }
  BaseSheet.Palette = WindowSheet.Palette;
  BaseSheet.UpdateColors();
  BaseSheet.Draw(0, 0, WindowSheet, WindowSheet.GetRect());
  ContentsSheet.Palette = WindowSheet.Palette;
  ContentsSheet.UpdateColors();
  ContentsSheet.FillRect(ContentsSheet.GetRect(), 0);
  ContentsSheet.Transparent = true;
  OpenState = animated ? 1 : 8;
  // Drops a close that was requested but has not advanced yet; it would hold back IsReady.
  if (CloseState == 1) CloseState = 0;
}

void TLcfWindow::SetupAndRefresh(int x, int y, int width, int height, bool animated) {
  Setup(x, y, width, height, animated);
  Refresh();
}

void TLcfWindow::Refresh() {
  if (!IsCreated()) return;
  WindowSheet.Draw(0, 0, BaseSheet, BaseSheet.GetRect());
  ContentsSheet.FillRect(ContentsSheet.GetRect(), 0);
  for (int k = 0; k < VisibleRows * Columns; ++k) {
    const int i = k + TopRow * Columns;
    if (i < ItemCount) {
      const TRect c = ContentsRect(i);
      DrawItem(c.Left + 4, c.Top, i);
    }
    DrawItemCell(i, false);
  }
}

// Rebuilds the cell from bottom to top: empty box, cursor, text. Passing false for withCursor
// therefore erases the cursor. Without CursorInput an active window keeps the steady frame 1.
void TLcfWindow::DrawItemCell(int index, bool withCursor) {
  if (!IsCreated()) return;
  const TRect cell = ItemRect(index);
  WindowSheet.Draw(cell.Left, cell.Top, BaseSheet, cell);
  if (Active && withCursor) {
    const int frame = CursorInput ? (BlinkCounter / 10) % 2 : 1;
    System().DrawCursor(WindowSheet, cell, frame);
  }
  WindowSheet.Draw(cell.Left, cell.Top, ContentsSheet, ContentsRect(index));
}

// Writes into the ring sheet; flush also copies the text to WindowSheet at once, for text drawn
// outside DrawItem. That works only at TopRow 0, where ring and window positions agree. The copied
// width is 6 pixels per byte plus 1.
void TLcfWindow::DrawItemText(int x, int y, const std::string& text, int colour, bool flush) {
  System().DrawText(ContentsSheet, x, y, text, colour);
  if (flush && TopRow == 0) {
    const TRect r = RectOf(x, y + 2, 6 * static_cast<int>(text.size()) + 1, 13);
    WindowSheet.Draw(r.Left, r.Top, ContentsSheet, r);
  }
}

// Clamps the index, to 0 for an empty list, and jumps without animation just far enough to show
// it: with four visible rows, row 6 makes TopRow 3. The old cursor is erased before TopRow can
// change.
void TLcfWindow::SetIndex(int index) {
  DrawItemCell(Index, false);
  Index = std::max(0, std::min(index, ItemCount - 1));
  const int row = Index / Columns;
  if (row < TopRow)
    SetTopRow(row);
  else if (row >= TopRow + VisibleRows)
    SetTopRow(row - VisibleRows + 1);
  else
    DrawItemCell(Index, true);
}

void TLcfWindow::SetTopRow(int row) {
  TopRow = row;
  Refresh();
  DrawItemCell(Index, true);
}

void TLcfWindow::SetActive(bool active) {
  Active = active;
  if (!active) CursorInput = false;
  BlinkCounter = 0;
  DrawItemCell(Index, true);
}

void TLcfWindow::SetCursorInput(bool input) {
  CursorInput = input;
  if (input) Active = true;
  BlinkCounter = 0;
  DrawItemCell(Index, true);
}

void TLcfWindow::ClearRingRow(int index) {
  ContentsSheet.FillRect(ContentsRect(index), 0);
}

// Draws the incoming row into the spare ring slot, clearing the old text there first, then leaves
// an offset of one row that Update works off.
void TLcfWindow::ScrollDown() {
  for (int k = 0; k < Columns; ++k) {
    const int i = k + (TopRow + VisibleRows) * Columns;
    ClearRingRow(i);
    if (i < ItemCount) {
      const TRect c = ContentsRect(i);
      DrawItem(c.Left + 4, c.Top, i);
    }
  }
  ++TopRow;
  ScrollOffset = -RowHeight;
}

void TLcfWindow::ScrollUp() {
  for (int k = 0; k < Columns; ++k) {
    const int i = k + (TopRow - 1) * Columns;
    ClearRingRow(i);
    if (i >= 0 && i < ItemCount) {
      const TRect c = ContentsRect(i);
      DrawItem(c.Left + 4, c.Top, i);
    }
  }
  --TopRow;
  ScrollOffset = RowHeight;
}

// Several columns stop at the ends of the list, and so does a single column too long for the
// window. A single column that fits wraps: up from 0 among three items gives 2. One call scrolls
// by one row at most.
void TLcfWindow::MoveCursor() {
  const uint32_t repeated = context_.Input ? context_.Input->Repeated() : 0;
  const bool down = repeated & ButtonBit(button::Down), up = repeated & ButtonBit(button::Up);
  if (Columns > 1) {
    // The second test lets the cursor enter a shorter last row below the view: with 5 items, 2
    // columns and 2 visible rows, index 3 goes to 4.
    if (down && (Index < ItemCount - Columns || Columns * (TopRow + VisibleRows) < ItemCount))
      Index = std::min(ItemCount - 1, Index + Columns);
    if (up && Index >= Columns) Index = std::max(0, Index - Columns);
    if (repeated & ButtonBit(button::Right)) Index = std::min(ItemCount - 1, Index + 1);
    if (repeated & ButtonBit(button::Left)) Index = std::max(0, Index - 1);
  } else if (OwnCursorKeys) {
    CursorKeys();
  } else if (ItemCount > 0) {
    if (ItemCount > VisibleRows) {
      if (down) Index = std::min(ItemCount - 1, Index + 1);
      if (up) Index = std::max(0, Index - 1);
    } else {
      if (down) Index = (Index + 1) % ItemCount;
      if (up) Index = (Index + ItemCount - 1) % ItemCount;
    }
  }
  Index = std::max(0, Index);
  const int row = Index / Columns;
  if (row < TopRow)
    ScrollUp();
  else if (row >= TopRow + VisibleRows)
    ScrollDown();
}

// Copies the ring in two bands, from TopRow's slot onward and then from the ring's start. With
// four visible rows of 16, TopRow 3 and offset -8, the bands are 40 and 24 pixels high, together
// the 64 visible. The cursor is not included.
void TLcfWindow::ComposeScrolled() {
  WindowSheet.Draw(0, 0, BaseSheet, BaseSheet.GetRect());
  const int r = TopRow % (VisibleRows + 1);
  const int h1 =
      std::min(RowHeight * (VisibleRows - r + 1) - ScrollOffset, RowHeight * VisibleRows);
  const int c = ScrollOffset + r * RowHeight;
  WindowSheet.Draw(0, TopMargin, ContentsSheet, RectOf(0, c + TopMargin, Width, h1));
  if (c - RowHeight > 0)
    WindowSheet.Draw(0, TopMargin + h1, ContentsSheet, RectOf(0, TopMargin, Width, c - RowHeight));
}

void TLcfWindow::Update() {
  ++FrameCounter;
  // Closing goes before opening. Close sets the state to 1, seven updates bring it to 8, and the
  // window is hidden unless a new Setup has made OpenState non-zero meanwhile.
  if (CloseState >= 1 && CloseState <= 8)
    ++CloseState;
  else if (OpenState >= 1 && OpenState <= 7)
    ++OpenState;
  if (CloseState >= 8) {
    if (OpenState == 0) Hide();
    CloseState = 0;
  }
  if (!IsReady() || !Active) return;
  if (ScrollOffset == 0) {
    if (CursorInput) {
      const int before = Index;
      MoveCursor();
      if (Index != before) {
        context_.State->PlaySystemSound(kCursorSound);
        DrawItemCell(before, false);
        BlinkCounter = 0;
      }
    }
    if (ScrollOffset == 0) {
      if (BlinkCounter % 10 == 0) DrawItemCell(Index, true);
      ++BlinkCounter;
    }
    return;
  }
  ScrollOffset = ScrollOffset < 0 ? std::min(0, ScrollOffset + 4) : std::max(0, ScrollOffset - 4);
  if (ScrollOffset == 0) {
    // Draw composes only while the offset is non-zero, so the resting position must be composed
    // here before the cursor is put on top.
    ComposeScrolled();
    BlinkCounter = 0;
    DrawItemCell(Index, true);
  }
}

void TLcfWindow::Close() {
  if (!IsCreated()) return;
  // Has to precede the state changes, because TLcfGoldWindow's Refresh writes its text only while
  // IsReady holds.
  Refresh();
  SetActive(false);
  OpenState = 0;
  CloseState = 1;
}

void TLcfWindow::Hide() {
  Active = CursorInput = false;
  OpenState = 0;
  CloseState = 0;
  WindowSheet.SetSize(0, 0);
  BaseSheet.SetSize(0, 0);
  ContentsSheet.SetSize(0, 0);
  BackSheet.SetSize(0, 0);
}

// f is the share of the height cut off at top and bottom, 0.5 leaving nothing. At height 80 and
// OpenState 4 it is 2/7, so 22 pixels go at each end and 36 remain.
TRect TLcfWindow::DrawRect() const {
  double f = 0.5;
  if (CloseState == 8)
    f = 0.5;
  else if (CloseState >= 1 && CloseState <= 7)
    f = CloseState / 7.0 * 0.5;
  else if (OpenState >= 1)
    f = (1.0 - (OpenState - 1) / 7.0) * 0.5;
  const int c = static_cast<int>(std::trunc(Height * f));
  return TRect{X, Y + c, X + Width, Y + Height - c};
}

void TLcfWindow::Draw() {
  if (!IsCreated() || !context_.Board) return;
  if (ScrollOffset != 0) ComposeScrolled();
  TKireloBoard& board = *context_.Board;
  const TRect dest = DrawRect();
  if (dest.Bottom > dest.Top) {
    if (NoBackLayer == 0) board.StretchDraw(dest, BackSheet, BackSheet.GetRect());
    board.StretchDraw(dest, WindowSheet, WindowSheet.GetRect());
  }
  if ((FrameCounter / 20) % 2 != 0) return;
  if (TopRow > 0) System().DrawUpArrow(board, X + Width / 2 - 8, Y);
  if ((TopRow + VisibleRows) * Columns < ItemCount)
    System().DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
}

void TLcfGoldWindow::Refresh() {
  TLcfWindow::Refresh();
  if (!IsReady()) return;
  char gold[16];
  std::snprintf(gold, sizeof gold, "%6d", Context().Party->Gold);
  const std::string& currency = DataBase().Vocabulary.CurrencyText;
  // Both texts are placed from the right edge. At width 88 with a one-byte currency, the
  // six-character number starts at 38 and the currency at 74, ending 8 pixels before the edge.
  const int length = static_cast<int>(currency.size());
  DrawItemText(Width - 6 * length - 44, 8, gold, 0, true);
  DrawItemText(Width - 6 * length - 8, 8, currency, 1, true);
}

void TLcfGoldWindow::Update() {
  const bool wasReady = IsReady();
  TLcfWindow::Update();
  // Refresh leaves the text out until the window is ready, so it must run again when opening ends.
  if (IsReady() != wasReady) Refresh();
}

void TLcfHelpWindow::SetText(const std::string& text) {
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ' ', '\x01');
  if (spaced == text_) return;
  text_ = std::move(spaced);
  Refresh();
}

void TLcfHelpWindow::Refresh() {
  TLcfWindow::Refresh();
  if (IsCreated()) DrawItemText(8, 8, text_, 0, true);
}

void TLcfHelpWindow::Hide() {
  TLcfWindow::Hide();
  // Otherwise the same text set after the next Setup would count as unchanged and not be drawn.
  text_.clear();
}

}  // namespace quorin
