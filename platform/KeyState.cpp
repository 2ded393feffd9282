/*
 * Keeps one bit per virtual key, set and cleared by key events and wiped when the focus goes.
 */
#include "platform/KeyState.h"

namespace quorin::platform {

void TKeyState::HandleEvent(const TPlatformEvent& event) {
  switch (event.Kind) {
    case TEventKind::KeyDown:
      SetKey(event.VirtualKey, true);
      break;
    case TEventKind::KeyUp:
      SetKey(event.VirtualKey, false);
      break;
    case TEventKind::FocusGained:
      SetActive(true);
      break;
    case TEventKind::FocusLost:
      SetActive(false);
      break;
    default:
      break;
  }
}

void TKeyState::SetKey(uint32_t virtualKey, bool down) {
  if (virtualKey == 0 || virtualKey > 255) return;
  // Only presses are ignored while inactive; a release is still taken.
  if (down && !active_) return;
  down_[virtualKey] = down;
}

void TKeyState::SetActive(bool active) {
  active_ = active;
  // Keys held across a focus change read as up until a new key-down arrives.
  if (!active) down_.reset();
}

bool TKeyState::IsDown(uint32_t virtualKey) const {
  if (virtualKey == 0 || virtualKey > 255) return false;
  // The shared code has a bit of its own, so it is down when that bit or either side's bit is set.
  if (down_[virtualKey]) return true;
  switch (virtualKey) {
    case vk::Shift:
      return down_[vk::LShift] || down_[vk::RShift];
    case vk::Control:
      return down_[vk::LControl] || down_[vk::RControl];
    case vk::Menu:
      return down_[vk::LMenu] || down_[vk::RMenu];
    default:
      return false;
  }
}

// Since IsDown folds the sides together, LShift (0xA0) alone gives Shift (0x10).
uint32_t TKeyState::LowestDown() const {
  for (uint32_t key = 1; key <= 254; ++key) {
    if (IsDown(key)) return key;
  }
  return 0;
}

TKeyState& KeyState() {
  static TKeyState state;
  return state;
}

}  // namespace quorin::platform
