/*
 * Types message lines onto a window a piece at a time, then waits for a key, a choice or a number
 * and closes. Open places the box and resets all message state, so lines, choices and the number
 * fields have to be set after it. Update then goes through fixed stages: a running Wait, a key
 * awaited by \!, TypeText, and finally AfterTyping. Line, Pos and PenX carry the typing position
 * from one frame to the next, and the code handler moves Pos as well. Draw adds the face, the
 * digits and the waiting arrow around what the base window draws.
 */
#include "windows/MessageWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "graphics/SystemGraphic.h"
#include "input/MultiInput.h"
#include "windows/MessageWindowText.h"

namespace quorin {
namespace {

constexpr int kTextColours = 20;
constexpr int kMaxSpeed = 20;
constexpr int kShortWait = 15, kLongWait = 60;

// Bytes typed as one piece at pos. A double-byte character is one piece. Two
// single-byte characters go together at speed 1 unless the second is a
// backslash (a code follows) or a "$" that may start an extra glyph; an
// extra glyph ("$" and a letter) and "$$" always go together.
int PieceBytes(std::string_view text, size_t pos, ECodePage page, int speed) {
  if (pos + 1 >= text.size()) return 1;
  const auto first = static_cast<unsigned char>(text[pos]);
  const auto second = static_cast<unsigned char>(text[pos + 1]);
  if (IsLeadByte(page, first)) return static_cast<int>(CharacterBytes(page, text, pos));
  // Taking both bytes here would cut the following double-byte character in half, so the first
  // goes alone.
  if (IsLeadByte(page, second)) return 1;
  if (second == '\\') return 1;
  if (second == '$' && first != '$') return 1;
  if (speed > 1 && first != '$') return 1;
  return 2;
}

// Pixels a piece moves the pen: 6 a byte, "$$" prints one "$", and the
// half-width space (code 1) is 3 pixels.
int PieceAdvance(std::string_view piece) {
  // "$$" gives 12 - 6 = 6 pixels, and a half-width space followed by a letter gives 12 - 3 = 9.
  int advance = 6 * static_cast<int>(piece.size());
  if (piece == "$$") advance -= 6;
  advance -= 3 * static_cast<int>(std::count(piece.begin(), piece.end(), '\x01'));
  return advance;
}

// Exponents up to 9 fit 32 bits; StartNumberInput caps the digits at kMaxDigits before it calls
// this.
int32_t PowerOfTen(int exponent) {
  int32_t value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

}  // namespace

TLcfMessageWindow::TLcfMessageWindow(TWindowContext& context, IMessageGame& game)
    : TLcfWindow(context), GoldWindow(context), game_(game) {
  Position = game_.Settings().Position;
}

// --- Opening and filling ----------------------------------------------------------

void TLcfMessageWindow::Open() {
  Columns = 1;
  if (Context().Scene() != EScene::Field) {
    Position = 0;
    Setup(0, 0, 320, 80, false);
  } else {
    PlaceOnField();
  }
  ResetMessage();
}

void TLcfMessageWindow::OpenOneLine() {
  Columns = 1;
  Position = 0;
  Setup(0, 0, 320, 32, false);
  ResetMessage();
  // Set after ResetMessage, which puts 1 back. For typing, 0 acts like 1: two-byte pieces and no
  // added wait.
  Speed = 0;
}

void TLcfMessageWindow::PlaceOnField() {
  const TMessageSettings settings = game_.Settings();
  // A position outside 0..2 (bad data) would put the box off the screen.
  Position = std::clamp(settings.Position, 0, 2);
  // A middle box moves to the top for a hero at 120 or lower down the screen, else to the bottom.
  // A top or bottom box changes sides only outside 113 to 151, so a hero at 130 leaves it where it
  // was.
  if (settings.AutoPosition) {
    const int32_t heroY = game_.HeroScreenY();
    if (Position == 1)
      Position = heroY >= 120 ? 0 : 2;
    else if (heroY <= 112)
      Position = 2;
    else if (heroY > 151)
      Position = 0;
  }
  // WasOpen is read before it is set, so the first message of a run passes true and the following
  // ones false.
  Setup(0, Position * 80, 320, 80, !WasOpen);
  WasOpen = true;
  if (settings.Transparent == 1) {
    WindowSheet.FillRect(WindowSheet.GetRect(), 0);
    BaseSheet.FillRect(BaseSheet.GetRect(), 0);
    NoBackLayer = 1;
  }
}

void TLcfMessageWindow::ResetMessage() {
  // Clears CancelChoice, ResultTarget and the number fields too, but not WasOpen or
  // reportedNoTarget_, which outlive a single message.
  Lines.clear();
  Columns = 1;
  ItemCount = 0;
  LeftMargin = 14;
  CursorWidth = Width - 28;
  Line = Pos = PenX = 0;
  Color = 0;
  Speed = 1;
  Wait = 0;
  WaitKey = NoWaitEnd = false;
  CancelChoice = 0;
  ResultTarget = TResultSlot{};
  NumberValue = 0;
  NumberDigits = 0;
  NumberVariable = 0;
  FirstChoicePriced = false;
  FirstChoicePrice = 0;
  shiftInstant_ = codeInstant_ = numberStarted_ = false;
}

void TLcfMessageWindow::AddLine(const std::string& text) {
  // The code stays in the line, so RunCode meets it again while typing; that second ShowGold
  // returns early while the gold window is up.
  if (Lines.empty() && text.size() >= 2 && text[0] == '\\' && text[1] == '$') ShowGold();
  if (LineCount() >= kMaxLines) return;
  // Variables and names are fixed at this moment; a later change does not alter the line.
  Lines.push_back(ExpandMessageCodes(text, TextPage(), game_));
}

void TLcfMessageWindow::AddChoice(const std::string& text) {
  // A choice without a line of its own could be picked but not seen.
  if (LineCount() >= kMaxLines) return;
  // The rows start below the text: after two lines, 2 * 16 + 8 = 40. It has to be taken before
  // AddLine raises the line count.
  if (ItemCount == 0) TopMargin = LineCount() * 16 + 8;
  AddLine("  " + text);
  ++ItemCount;
}

void TLcfMessageWindow::ShowGold() {
  if (Context().Scene() != EScene::Field) return;
  const bool closing = GoldWindow.CloseState != 0;
  // A gold window that is closing is set up again, with the last argument false instead of true.
  if (GoldWindow.IsCreated() && !closing) return;
  GoldWindow.SetupAndRefresh(232, Position == 0 ? 208 : 0, 88, 32, !closing);
}

// --- Frames -----------------------------------------------------------------------

ECodePage TLcfMessageWindow::TextPage() const {
  return Context().System ? Context().System->CodePage() : ECodePage::Windows1252;
}

bool TLcfMessageWindow::NewlyPressed(int button) const {
  return Context().Input && Context().Input->IsTriggered(button);
}

bool TLcfMessageWindow::FaceShown() {
  return game_.Face() != nullptr;
}

bool TLcfMessageWindow::FaceOnLeft() {
  return FaceShown() && !game_.FaceOnRight();
}

void TLcfMessageWindow::Update() {
  if (!IsCreated()) return;
  TLcfWindow::Update();
  GoldWindow.Update();
  if (!IsReady()) return;
  // A Wait of 15 holds back typing and keys for 15 updates.
  if (Wait > 0) {
    --Wait;
    return;
  }
  // The key press falls through to the typing below, so the text goes on in the same frame.
  if (WaitKey) {
    if (!NewlyPressed(button::Decision) && !NewlyPressed(button::Cancel)) return;
    WaitKey = false;
  }
  if (!AllTyped()) {
    TypeText();
    return;
  }
  AfterTyping();
}

// Prints until one piece has been shown or, in instant mode, until the text ends or \! holds it. A
// message without lines never gets here, since AllTyped is true from the start.
void TLcfMessageWindow::TypeText() {
  const ECodePage page = TextPage();
  while (!AllTyped()) {
    const std::string& text = Lines[static_cast<size_t>(Line)];
    const auto pos = static_cast<size_t>(Pos);
    if (Pos == 0) {
      shiftInstant_ = game_.TestPlay() && Context().Input && Context().Input->IsHeld(button::Shift);
    }
    bool instant = shiftInstant_ || codeInstant_;
    // Catches empty lines and lines that end in a code, because the code branch skips the end
    // check further down. Neither costs a frame.
    if (pos >= text.size()) {
      Pos = PenX = 0;
      ++Line;
      continue;
    }
    int pieceLength = 0;
    // A backslash that is the last byte of a line starts no code and is printed like any
    // character.
    if (text[pos] == '\\' && pos + 1 < text.size()) {
      if (text[pos + 1] != '\\') {
        if (!RunCode(text, instant)) return;
        continue;
      }
      PrintPiece("\\", 2, 6);
      pieceLength = 1;
    } else {
      pieceLength = PieceBytes(text, pos, page, Speed);
      const std::string_view piece = std::string_view(text).substr(pos, pieceLength);
      PrintPiece(std::string(piece), pieceLength, PieceAdvance(piece));
    }
    if (static_cast<size_t>(Pos) >= text.size()) {
      Pos = PenX = 0;
      ++Line;
    }
    if (AllTyped()) break;
    if (instant) continue;
    // At speed 5 a single byte waits 5 / 2 = 2 updates and a two-byte piece 5.
    if (Speed >= 2) Wait = std::max(Wait, pieceLength * Speed / 2);
    return;
  }
  FinishTyping();
}

bool TLcfMessageWindow::RunCode(const std::string& text, bool& instant) {
  const ECodePage page = TextPage();
  const auto pos = static_cast<size_t>(Pos);
  const char code = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos + 1])));
  if (code == 'C' || code == 'S') {
    // These two take no frame of their own. Without a number the value is -1: \S falls back to
    // speed 1 and \C keeps the colour. \S[50] gives 20.
    const TCodeNumber number = ReadCodeNumber(text, pos + 2, page);
    if (code == 'S')
      Speed = std::clamp(number.Value, 1, kMaxSpeed);
    else if (number.Value >= 0 && number.Value < kTextColours)
      Color = number.Value;
    Pos = static_cast<int>(number.End);
    return true;
  }
  switch (code) {
    case '!':
      WaitKey = true;
      FrameCounter = 0;  // the waiting arrow shows at once
      break;
    case '$':
      ShowGold();
      break;
    case '.':
      if (!instant) Wait = kShortWait;
      break;
    case '|':
      if (!instant) Wait = kLongWait;
      break;
    case '>':
      codeInstant_ = true;
      break;
    case '<':
      codeInstant_ = false;
      break;
    case '^':
      NoWaitEnd = true;
      break;
    default:  // unknown codes are skipped
      break;
  }
  // Steps over the backslash and the whole next character, so an unknown code before a double-byte
  // character does not split it.
  Pos += 1 + static_cast<int>(CharacterBytes(page, text, pos + 1));
  // Computed again because the code may have just changed it: \> lets typing run on in this frame,
  // while \< ends the frame unless Shift made the line instant.
  instant = shiftInstant_ || codeInstant_;
  // \! holds the typing until the key, even in instant mode: the text after
  // it must not show before the player has answered.
  if (WaitKey) return false;
  if (instant) return true;
  Wait = std::max(Wait, Speed - 1);
  return false;
}

void TLcfMessageWindow::PrintPiece(const std::string& drawn, int bytes, int advance) {
  const bool face = FaceShown();
  // Past this point nothing is drawn, but the pen and Pos still move, so an overlong line can
  // finish. The face takes 72 pixels both from the limit and, on the left, from the start.
  if (PenX <= (face ? 226 : 298)) {
    const int left = FaceOnLeft() ? 80 : 8;
    DrawItemText(PenX + left, Line * 16 + 8, drawn, Color, true);
  }
  Pos += bytes;
  PenX += advance;
}

void TLcfMessageWindow::FinishTyping() {
  FrameCounter = 0;
  if (ItemCount > 0) {
    if (FaceShown()) {
      CursorWidth = Width - 100;
      LeftMargin = FaceOnLeft() ? 86 : 14;
    }
    SetCursorInput(true);
  }
  // Keeps AfterTyping from reading keys in the update that follows the last piece.
  Wait = 1;
}

void TLcfMessageWindow::AfterTyping() {
  if (NumberDigits > 0 && !numberStarted_) StartNumberInput();
  // Checked before CursorInput, which the number input also turns on; otherwise ChoiceKeys would
  // take the digits for choices.
  if (numberStarted_) {
    NumberKeys();
    return;
  }
  if (!CursorInput) {
    if (NoWaitEnd || NewlyPressed(button::Decision) || NewlyPressed(button::Cancel)) Close();
    return;
  }
  ChoiceKeys();
}

void TLcfMessageWindow::ChoiceKeys() {
  if (NewlyPressed(button::Decision)) {
    // Gold equal to the price is enough. A refusal leaves the window open for another pick.
    if (FirstChoicePriced && Index == 0 && game_.Gold() < FirstChoicePrice) {
      game_.PlaySystemSound(message_sound::Buzzer);
      return;
    }
    game_.PlaySystemSound(message_sound::Decision);
    // The answer is stored before Close, so it is in place when a waiting caller sees the window
    // gone.
    StoreChoice(Index);
    Close();
    return;
  }
  if (NewlyPressed(button::Cancel) && CancelChoice != 0) {
    game_.PlaySystemSound(message_sound::Cancel);
    StoreChoice(CancelChoice - 1);
    Close();
  }
}

void TLcfMessageWindow::StoreChoice(int value) {
  if (!ResultTarget.Empty()) {
    game_.StoreResult(ResultTarget, static_cast<uint8_t>(value));
    return;
  }
  if (reportedNoTarget_) return;
  reportedNoTarget_ = true;
  std::fprintf(stderr, "quorin: a choice was made that no script waits for; the window closes\n");
}

void TLcfMessageWindow::StartNumberInput() {
  numberStarted_ = true;
  // The cap comes before PowerOfTen. Three digits give a limit of 1000 and values from 0 to 999.
  NumberDigits = std::min(NumberDigits, kMaxDigits);
  const int32_t limit = PowerOfTen(NumberDigits);
  NumberValue = std::clamp(NumberValue, 0, limit - 1);
  Columns = ItemCount = NumberDigits;
  LeftMargin = FaceOnLeft() ? 92 : 20;
  TopMargin = LineCount() * 16 + 8;
  CursorWidth = 6;
  ColumnWidth = 12;
  SetCursorInput(true);
}

void TLcfMessageWindow::NumberKeys() {
  const uint32_t repeated = Context().Input ? Context().Input->Repeated() : 0;
  // Down adds 9, which is one less modulo 10. With 305 and the cursor on the middle digit, Down
  // gives 395: the digit wraps without borrowing, so the value stays within its digits. Cancel is
  // not read here.
  for (const auto& [key, step] : {std::pair{button::Up, 1}, std::pair{button::Down, 9}}) {
    if (!(repeated & ButtonBit(key))) continue;
    const int32_t weight = PowerOfTen(NumberDigits - 1 - Index);
    const int32_t digit = NumberValue / weight % 10;
    NumberValue += ((digit + step) % 10 - digit) * weight;
    game_.PlaySystemSound(message_sound::Cursor);
  }
  if (NewlyPressed(button::Decision)) {
    game_.PlaySystemSound(message_sound::Decision);
    game_.SetVariable(NumberVariable, NumberValue);
    Close();
  }
}

// --- Drawing ----------------------------------------------------------------------

void TLcfMessageWindow::DrawNumber() {
  char digits[16];
  // Zero padding makes 7 with three digits "007", so there is a character for each cell.
  std::snprintf(digits, sizeof digits, "%0*d", NumberDigits, NumberValue);
  const int y = Line * 16 + 8;
  for (int i = 0; i < NumberDigits; ++i) {
    ContentsSheet.FillRect(ContentsRect(i), 0);
    System().DrawText(ContentsSheet, LeftMargin + 12 * i, y, std::string_view(digits + i, 1), 0);
  }
  // Neighbouring cells overlap; the cursor cell goes last so it stays whole.
  for (int i = 0; i < NumberDigits; ++i)
    if (i != Index) DrawItemCell(i, false);
  DrawItemCell(Index, true);
}

void TLcfMessageWindow::Draw() {
  if (!IsCreated()) return;
  // Fills ContentsSheet before the base class draws the window.
  if (numberStarted_ && IsReady()) DrawNumber();
  TLcfWindow::Draw();
  if (TKireloBoard* board = Context().Board) {
    if (IsReady()) {
      if (TKireloSheet* face = game_.Face())
        board->Draw(X + (game_.FaceOnRight() ? 256 : 16), Y + 16, *face, face->GetRect());
    }
    const bool waiting = WaitKey || AllTyped();
    // The arrow shows for counts 0 to 19, hides for 20 to 39, and so on.
    if (!CursorInput && !numberStarted_ && !NoWaitEnd && waiting && (FrameCounter / 20) % 2 == 0)
      System().DrawDownArrow(*board, X + Width / 2 - 8, Y + Height - 8);
  }
  GoldWindow.Draw();
}

// --- Closing ----------------------------------------------------------------------

void TLcfMessageWindow::Hide() {
  Lines.clear();
  GoldWindow.Hide();
  // The next message on the field then asks for the opening animation again; Close alone leaves
  // WasOpen set.
  WasOpen = false;
  numberStarted_ = false;
  TLcfWindow::Hide();
}

void TLcfMessageWindow::Close() {
  GoldWindow.Close();
  if (Context().Scene() == EScene::Battle) {
    Hide();
    return;
  }
  TLcfWindow::Close();
}

}  // namespace quorin
