/*
 * Merges keyboard, mouse buttons and joystick into one bit mask of game buttons and derives
 * per-frame states from it. Sample runs on key and focus events as well as in Poll, and gathers
 * new presses in pressed_. Poll hands these over as the frame's triggered buttons, then works out
 * repeats and the four-way direction from the held ones. This way a tap that begins and ends
 * between two frames is still seen, provided its events arrive through HandleEvent.
 */
#include "input/MultiInput.h"

#include <bit>
#include <climits>

namespace quorin {

namespace vk = platform::vk;

TMultiInput::TMultiInput(platform::TKeyState& keys, platform::IJoystick* joystick)
    : keys_(keys), joystick_(joystick) {
  LoadDefaults();
  CalibrateJoystick();
}

void TMultiInput::LoadDefaults() {
  keyTable_ = {};
  ClearState();
  keyTable_[button::Down] = {vk::Down, vk::Numpad0 + 2, 'J'};
  keyTable_[button::Left] = {vk::Left, vk::Numpad0 + 4, 'H'};
  keyTable_[button::Right] = {vk::Right, vk::Numpad0 + 6, 'L'};
  keyTable_[button::Up] = {vk::Up, vk::Numpad0 + 8, 'K'};
  // A 0 is an empty slot and does not end the list: ReadKeyTable skips it and still finds the 'Z'
  // behind it.
  keyTable_[button::Decision] = {vk::Space, vk::Return, 0, 'Z'};
  keyTable_[button::Cancel] = {vk::Escape, vk::Numpad0, vk::Insert, 'X', 'C', 'V', 'B', 'N'};
  for (uint32_t digit = 0; digit <= 9; ++digit) {
    keyTable_[button::Digit0 + digit] = {vk::Numpad0 + digit, vk::Key0 + digit};
  }
  keyTable_[button::Plus] = {vk::Add};
  keyTable_[button::Minus] = {vk::Subtract};
  keyTable_[button::Times] = {vk::Multiply};
  keyTable_[button::Divide] = {vk::Divide};
  keyTable_[button::DecimalPoint] = {vk::Decimal};
}

void TMultiInput::ClearState() {
  current_ = pressed_ = held_ = triggered_ = repeated_ = 0;
  repeatButton_ = 0;
  repeatCounter_ = 0;
  verticalLast_ = false;
  dir4_ = 0;
}

void TMultiInput::CalibrateJoystick() {
  // Stays true unless both the range and a first position can be read, and ReadJoystick then
  // reports nothing.
  noJoystick_ = true;
  platform::TJoystickRange range;
  if (!joystick_ || !joystick_->Range(range)) return;
  // The middle half of each axis is the dead zone: 25 % of the half range
  // on either side of the centre.
  auto deadZone = [](uint32_t low, uint32_t high, uint32_t& zoneLow, uint32_t& zoneHigh) {
    if (high < low) std::swap(low, high);
    // 64-bit sums keep large ranges from wrapping. For 0 to 65535 the half range is 32767, the
    // dead part 8191 and the centre 32767, so the zone runs from 24576 to 40958.
    uint64_t half = (uint64_t{high} - low) >> 1;
    uint64_t dead = half * 25 / 100;
    uint64_t centre = (uint64_t{high} + low) >> 1;
    zoneLow = static_cast<uint32_t>(centre - dead);
    zoneHigh = static_cast<uint32_t>(centre + dead);
  };
  deadZone(range.XMin, range.XMax, xLow_, xHigh_);
  deadZone(range.YMin, range.YMax, yLow_, yHigh_);
  platform::TJoystickPosition position;
  noJoystick_ = !joystick_->ReadPosition(position);
}

void TMultiInput::HandleEvent(const platform::TPlatformEvent& event) {
  switch (event.Kind) {
    case platform::TEventKind::KeyDown:
    case platform::TEventKind::KeyUp:
    case platform::TEventKind::FocusGained:
    case platform::TEventKind::FocusLost:
      // Applying an event to the key state twice changes nothing, so it
      // does not matter whether the pump also feeds the key state itself.
      keys_.HandleEvent(event);
      Sample();
      break;
    default:
      break;
  }
}

uint32_t TMultiInput::ReadJoystick() {
  platform::TJoystickPosition position;
  if (noJoystick_ || !joystick_ || !joystick_->ReadPosition(position)) return 0;
  uint32_t buttons = 0;
  // Positions on the zone's border count as centred. The axes are tested separately, so a diagonal
  // sets two buttons.
  if (position.X < xLow_) buttons |= ButtonBit(button::Left);
  if (position.X > xHigh_) buttons |= ButtonBit(button::Right);
  if (position.Y < yLow_) buttons |= ButtonBit(button::Up);
  if (position.Y > yHigh_) buttons |= ButtonBit(button::Down);
  const uint32_t pad = position.Buttons;
  if (pad & 0x1) buttons |= ButtonBit(button::Decision);  // button 1
  if (pad & 0x2) buttons |= ButtonBit(button::Cancel);    // button 2
  if (pad & 0x4) buttons |= ButtonBit(button::Decision);  // button 3
  if (pad & 0x38) buttons |= ButtonBit(button::Shift);    // buttons 4, 5, 6
  return buttons;
}

uint32_t TMultiInput::ReadKeyTable() const {
  uint32_t buttons = 0;
  for (int b = 0; b < ButtonCount; ++b) {
    for (uint32_t key : keyTable_[static_cast<size_t>(b)]) {
      if (key != 0 && keys_.IsDown(key)) {
        buttons |= ButtonBit(b);
        break;
      }
    }
  }
  return buttons;
}

void TMultiInput::Sample() {
  if (!keys_.IsActive()) {
    // Waiting presses are dropped as well. Since current_ becomes 0, a button still down when the
    // input is active again counts as newly pressed.
    current_ = pressed_ = held_ = triggered_ = repeated_ = 0;
    return;
  }
  const uint32_t previous = current_;
  uint32_t now = ReadJoystick();
  // With Alt held no table key counts, so Alt+Enter does not also press
  // decision.
  if (!keys_.IsDown(vk::Menu)) now |= ReadKeyTable();
  if (keys_.IsDown(vk::LButton)) now |= ButtonBit(button::Decision);
  if (keys_.IsDown(vk::RButton)) now |= ButtonBit(button::Cancel);
  if (keys_.IsDown(vk::Shift)) now |= ButtonBit(button::Shift);
  if (keys_.IsDown(vk::Control)) now |= ButtonBit(button::Control);
  // Only changes from up to down are added, and they stay until Poll takes them even if the button
  // is released in between.
  pressed_ |= now & ~previous;
  current_ = now;
}

void TMultiInput::Poll() {
  // Sampling here picks up the joystick, which none of the handled events announces. The two rules
  // come last because they read held_ and triggered_.
  Sample();
  held_ = current_;
  triggered_ = pressed_;
  pressed_ = 0;
  ApplyRepeatRule();
  ApplyDirectionRule();
}

// The first Poll turns waiting presses into triggered ones, the second replaces them, so old
// presses do not reach the caller. Buttons still down remain held.
void TMultiInput::Flush() {
  Poll();
  Poll();
}

void TMultiInput::ApplyRepeatRule() {
  const bool fresh = triggered_ != 0;
  if (fresh) {
    repeatCounter_ = 1;
    // Of several new presses the highest bit is followed: bits 0 and 2 together give 2. The mask
    // is not zero here, so the result is never -1.
    repeatButton_ = 31 - std::countl_zero(triggered_);
  }
  repeated_ = 0;
  if (repeatCounter_ < 1) return;
  // A press that was already released when the frame came still repeats
  // once, on its own frame (a tap between two frames moves a list cursor).
  if (!(held_ & ButtonBit(repeatButton_)) && !fresh) return;
  // With an interval of 4 the button repeats on frames 1, 24, 28, 32 and so on.
  if (repeatCounter_ == 1 ||
      (repeatCounter_ >= 6 * repeatInterval_ && repeatCounter_ % repeatInterval_ == 0)) {
    repeated_ = ButtonBit(repeatButton_);
  }
  // Stops at the maximum, because a signed overflow would be undefined.
  if (repeatCounter_ < INT32_MAX) ++repeatCounter_;
}

void TMultiInput::ApplyDirectionRule() {
  // Opposite directions cancel out, so left and right together count as neither.
  int dy = 0, dx = 0;
  if (held_ & ButtonBit(button::Down)) dy += 1;
  if (held_ & ButtonBit(button::Up)) dy -= 1;
  if (held_ & ButtonBit(button::Left)) dx -= 1;
  if (held_ & ButtonBit(button::Right)) dx += 1;
  if (dx != 0 && dy != 0) {
    // The direction pressed later wins.
    if (verticalLast_) {
      dx = 0;
    } else {
      dy = 0;
    }
  } else if (dx != 0) {
    // Only a horizontal direction is held, so a vertical one that joins it is the newer and has to
    // win; the other branch mirrors this. While both are held the flag is left alone.
    verticalLast_ = true;
  } else if (dy != 0) {
    verticalLast_ = false;
  }
  // Numbered like the numeric keypad: 2 down, 4 left, 6 right, 8 up, and 0 for none.
  dir4_ = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}

}  // namespace quorin
