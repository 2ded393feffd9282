#pragma once
#include <cstdint>

namespace quorin::platform {

// Windows virtual-key code for an SDL key event (0 when the key has none).
// Letters follow the keyboard layout (the key labelled Z gives 'Z'), every
// other key its position; the numeric pad always gives its numeric-pad
// codes (0x60..0x6F), whatever the Num Lock state. Left and right Shift,
// Ctrl and Alt give their own codes (0xA0..0xA5); the key-state service
// answers the shared codes 0x10..0x12 from them.
uint32_t VirtualKeyFromSdl(int scancode, int keycode);

// The virtual-key code of an SDL mouse button (left 0x01, right 0x02,
// middle 0x04, extra buttons 0x05 and 0x06), 0 for others. Mouse buttons go
// to the key-state service as key events with these codes.
uint32_t VirtualKeyFromSdlMouseButton(int button);

}  // namespace quorin::platform
