#pragma once
#include <array>
#include <cstdint>

#include "platform/EventSource.h"
#include "platform/Joystick.h"
#include "platform/KeyState.h"

namespace quorin {

// Logical buttons; a set of buttons is a word with bit n for button n.
namespace button {
constexpr int Down = 0, Left = 1, Right = 2, Up = 3, Decision = 4, Cancel = 5;
constexpr int Shift = 8, Control = 9;
constexpr int Digit0 = 10;  // digit d is Digit0 + d
constexpr int Plus = 20, Minus = 21, Times = 22, Divide = 23, DecimalPoint = 24;
}  // namespace button

constexpr uint32_t ButtonBit(int button) {
  return 1u << button;
}

// The input object: the keyboard (through the key-state service), the mouse
// buttons and the first joystick, presented as 25 logical buttons.
//
// How it is fed (the event pump, main thread):
//   pump.AddListener([&](const platform::TPlatformEvent& e) { input.HandleEvent(e); });
//   pump.AddTimer(10, [&] { input.Sample(); });  // joystick, between frames
// HandleEvent passes the event to the key-state service and samples at
// once, so a key pressed and released between two frames still reaches
// Triggered of the next Poll. The frame loop calls Poll once per frame; game
// code then reads Held, Triggered, Repeated and Dir4.
class TMultiInput {
 public:
  static constexpr int ButtonCount = 25;
  static constexpr int KeysPerButton = 8;
  using TKeyRow = std::array<uint32_t, KeysPerButton>;

  // joystick may be null (no joystick).
  explicit TMultiInput(platform::TKeyState& keys = platform::KeyState(),
                       platform::IJoystick* joystick = nullptr);

  // Clears the key table and every state word, then writes the default keys.
  void LoadDefaults();
  // Reads the joystick's range and sets the 25 % dead zone; call again when
  // a device is plugged in or removed.
  void CalibrateJoystick();

  void HandleEvent(const platform::TPlatformEvent& event);
  // Reads every source once and adds new presses to the pending set.
  void Sample();
  // Once per frame: samples, then Held := current, Triggered := pending
  // presses (pending emptied), then the repeat and direction rules.
  void Poll();
  // Poll twice: afterwards Triggered and Repeated hold nothing pressed
  // before the call.
  void Flush();

  uint32_t Held() const { return held_; }
  uint32_t Triggered() const { return triggered_; }
  uint32_t Repeated() const { return repeated_; }
  // 0 none, 2 down, 4 left, 6 right, 8 up.
  int32_t Dir4() const { return dir4_; }
  bool IsHeld(int button) const { return held_ & ButtonBit(button); }
  bool IsTriggered(int button) const { return triggered_ & ButtonBit(button); }
  bool IsRepeated(int button) const { return repeated_ & ButtonBit(button); }

  // The key table: virtual-key codes per button, 0 = no key.
  const TKeyRow& Keys(int button) const { return keyTable_.at(static_cast<size_t>(button)); }
  void SetKeys(int button, const TKeyRow& keys) {
    keyTable_.at(static_cast<size_t>(button)) = keys;
  }

  int32_t RepeatInterval() const { return repeatInterval_; }
  void SetRepeatInterval(int32_t frames) { repeatInterval_ = frames > 0 ? frames : 1; }
  bool NoJoystick() const { return noJoystick_; }

 private:
  uint32_t ReadJoystick();
  uint32_t ReadKeyTable() const;
  void ClearState();
  void ApplyRepeatRule();
  void ApplyDirectionRule();

  platform::TKeyState& keys_;
  platform::IJoystick* joystick_;
  int32_t repeatInterval_ = 4;
  std::array<TKeyRow, ButtonCount> keyTable_{};
  uint32_t current_ = 0;
  uint32_t pressed_ = 0;
  uint32_t held_ = 0;
  uint32_t triggered_ = 0;
  uint32_t repeated_ = 0;
  uint32_t xLow_ = 0, xHigh_ = 0, yLow_ = 0, yHigh_ = 0;
  int repeatButton_ = 0;
  int32_t repeatCounter_ = 0;
  bool verticalLast_ = false;
  int32_t dir4_ = 0;
  bool noJoystick_ = true;
};

}  // namespace quorin
