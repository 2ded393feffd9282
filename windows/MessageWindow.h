#pragma once
// The one message box of the game: up to four lines typed out a piece at a
// time, with inline codes for colour, speed, pauses, instant text, the gold
// window, variables and actor names; it may end in choices or a number
// input, and shows the face of the system state beside the text.
//
// How a caller drives it (the interpreter, the battle, the shop, the inn):
//
//   window.MarkEventMessage(true);        // an event command speaks: faces show
//   window.Open();                         // places and resets the window
//   window.AddLine("Hello, \\N[1]!");      // at most four lines, codes expanded
//   window.AddChoice("Yes");               // choices follow the lines
//   window.AddChoice("No");
//   window.CancelChoice = 2;               // cancel picks choice 1 (0: refused)
//   window.ResultTarget = slot;            // where the chosen number goes
//   // or: window.NumberDigits = 3; window.NumberVariable = 12;
//   ... each frame: window.Update(); window.Draw();
//   while (window.IsShown()) wait;         // the player answers, it closes
//
// IsShown, State and KeepOpen are what the field and the interpreter ask:
// State is 0 while the window is idle and 1 to 8 while it closes; a message
// may follow into the same window without its opening animation while State
// is 1 and KeepOpen holds (the field clears it once a closing frame passes).
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/CodePage.h"
#include "windows/GameWindows.h"
#include "windows/MessageGame.h"
#include "world/FieldSeams.h"
#include "world/ResultSlots.h"

namespace quorin {

class TLcfMessageWindow : public TLcfWindow, public IFieldMessageWindow {
 public:
  static constexpr int kMaxLines = 4;
  // Digits of a number input are limited so that the number fits a variable.
  static constexpr int kMaxDigits = 9;

  TLcfMessageWindow(TWindowContext& context, IMessageGame& game);

  // A new message: on the field at the position of the message settings
  // (animated unless a message was just shown), elsewhere a top box
  // without animation. Lines, choices, number input and codes are reset.
  void Open();
  // A one-line box at the top for battle messages.
  void OpenOneLine();
  // Appends a line (ignored when four are there) after expanding \V, \_ and
  // \N. A first line beginning with \$ shows the gold window at once.
  void AddLine(const std::string& text);
  // A choice: a line indented by two spaces; the first one puts the cursor
  // rows below the lines already there.
  void AddChoice(const std::string& text);
  int LineCount() const { return static_cast<int>(Lines.size()); }
  // The gold window, on the field only, at the bottom right when the
  // message is at the top, else at the top right.
  void ShowGold();
  // The system state's mark whether an event command shows the message.
  void MarkEventMessage(bool byEvent) { game_.SetEventMessage(byEvent); }

  void Update() override;
  void Draw() override;
  void Hide() override;
  // Closes the gold window too; in the battle the window hides at once.
  void Close() override;

  // IFieldMessageWindow (Update, Draw and Close above serve both bases).
  bool IsShown() const override { return IsCreated(); }
  int State() const override { return CloseState; }
  bool IsIdle() const override { return CloseState == 0; }
  void ClearKeepOpen() override { WasOpen = false; }
  bool IsAtTop() const override { return Position == 0; }
  bool KeepOpen() const { return WasOpen; }
  // Every line is typed (the window waits for a key, a choice or a number).
  bool AllTyped() const { return Line >= LineCount(); }

  TLcfGoldWindow GoldWindow;
  // Codes \V, \N and \_ already expanded.
  std::vector<std::string> Lines;
  int Line = 0;  // the line being typed
  int Pos = 0;   // next byte of that line
  int PenX = 0;  // pixels from the left of the text area
  int Position = 2;
  int Color = 0;
  int Speed = 1;
  int Wait = 0;
  bool WaitKey = false;
  bool NoWaitEnd = false;
  // 0: cancel is refused; else the choice number + 1 that cancel picks.
  int CancelChoice = 0;
  TResultSlot ResultTarget;
  int32_t NumberValue = 0;
  int NumberDigits = 0;  // 0: no number input
  int32_t NumberVariable = 0;
  bool FirstChoicePriced = false;
  int32_t FirstChoicePrice = 0;
  // A message was shown before this one: the next opens without animation.
  bool WasOpen = false;

 private:
  void ResetMessage();
  void PlaceOnField();
  void TypeText();
  // Handles the code at Pos; returns false when the frame's typing ends.
  bool RunCode(const std::string& text, bool& instant);
  // Prints text at the pen, then moves past `bytes` of the line and the pen
  // by `advance` pixels.
  void PrintPiece(const std::string& drawn, int bytes, int advance);
  void FinishTyping();
  void AfterTyping();
  void ChoiceKeys();
  void StartNumberInput();
  void NumberKeys();
  void DrawNumber();
  void StoreChoice(int value);
  bool NewlyPressed(int button) const;
  // How the system graphic splits text into characters.
  ECodePage TextPage() const;
  bool FaceShown();
  bool FaceOnLeft();

  IMessageGame& game_;
  bool shiftInstant_ = false;  // test play with Shift held at a line's start
  bool codeInstant_ = false;   // between \> and \<
  bool numberStarted_ = false;
  bool reportedNoTarget_ = false;
};

}  // namespace quorin
