#pragma once
#include <bitset>
#include <cstdint>

#include "platform/EventSource.h"

namespace quorin::platform {

// Windows virtual-key codes the program names directly.
namespace vk {
constexpr uint32_t LButton = 0x01, RButton = 0x02, MButton = 0x04;
constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D;
constexpr uint32_t Shift = 0x10, Control = 0x11, Menu = 0x12;  // Menu is Alt
constexpr uint32_t Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20;
constexpr uint32_t Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr uint32_t Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr uint32_t Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E;
constexpr uint32_t Key0 = 0x30;  // '0'..'9' are 0x30..0x39
constexpr uint32_t KeyA = 0x41;  // 'A'..'Z' are 0x41..0x5A
constexpr uint32_t LWin = 0x5B, RWin = 0x5C, Apps = 0x5D;
constexpr uint32_t Numpad0 = 0x60;  // numeric pad 0..9 are 0x60..0x69
constexpr uint32_t Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E, Divide = 0x6F;
constexpr uint32_t F1 = 0x70;  // F1..F24 are 0x70..0x87
constexpr uint32_t F4 = 0x73, F5 = 0x74, F9 = 0x78, F10 = 0x79, F12 = 0x7B;
constexpr uint32_t NumLock = 0x90, Scroll = 0x91;
constexpr uint32_t LShift = 0xA0, RShift = 0xA1, LControl = 0xA2, RControl = 0xA3;
constexpr uint32_t LMenu = 0xA4, RMenu = 0xA5;
constexpr uint32_t Oem1 = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD;
constexpr uint32_t OemPeriod = 0xBE, Oem2 = 0xBF, Oem3 = 0xC0;
constexpr uint32_t Oem4 = 0xDB, Oem5 = 0xDC, Oem6 = 0xDD, Oem7 = 0xDE, Oem102 = 0xE2;
}  // namespace vk

// The one answer to "is this virtual key down right now" (F9, F10, F12, the
// script's key queries, the input object). It is fed by the main thread's
// event pump:
//   pump.AddListener([&](const TPlatformEvent& e) { KeyState().HandleEvent(e); });
// Key events carry virtual-key codes; the mouse buttons come as the keys
// vk::LButton and vk::RButton. Left and right Shift, Ctrl and Alt may come as
// their own codes (LShift ...) or as the shared ones (Shift ...); the shared
// code reads as down while either side is. Losing the focus releases every
// key, because no key-up arrives for keys let go while another application
// is active.
class TKeyState {
 public:
  void HandleEvent(const TPlatformEvent& event);

  void SetKey(uint32_t virtualKey, bool down);
  // Inactive: every key is released and presses are ignored until active.
  void SetActive(bool active);
  bool IsActive() const { return active_; }
  bool IsDown(uint32_t virtualKey) const;
  // The lowest code 1..254 that is down, or 0 when none is.
  uint32_t LowestDown() const;
  void ReleaseAll() { down_.reset(); }

 private:
  std::bitset<256> down_;
  bool active_ = true;
};

// The program-wide key state. Tests may ReleaseAll / SetActive(true) it or
// build their own TKeyState.
TKeyState& KeyState();

}  // namespace quorin::platform
