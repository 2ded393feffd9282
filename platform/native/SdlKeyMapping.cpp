/*
 * Turns SDL key and mouse-button numbers into Windows virtual-key codes. A key is first tried by
 * its keycode, which follows the layout, and otherwise looked up by its physical position alone.
 * Mouse buttons have a small table of their own. Nothing is kept between calls, so the result
 * depends only on the arguments.
 */
#include "platform/native/SdlKeyMapping.h"

#include <SDL.h>

namespace quorin::platform {

namespace {

// Runs that are consecutive in both numberings are mapped by offset, the rest one by one in the
// switch. The result names the key at that place on a US layout.
uint32_t FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  // SDL puts 0 after 9, not before 1, so 0 needs its own case below; the keypad's 0 does too.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 0x70 + (sc - SDL_SCANCODE_F1);
  // F13 does not follow F12 in SDL's scancodes, hence a second range, though the virtual keys run
  // on: F12 is 0x7B, F13 is 0x7C.
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 0x7C + (sc - SDL_SCANCODE_F13);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 0x61 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_RETURN:
      return 0x0D;
    case SDL_SCANCODE_ESCAPE:
      return 0x1B;
    case SDL_SCANCODE_BACKSPACE:
      return 0x08;
    case SDL_SCANCODE_TAB:
      return 0x09;
    case SDL_SCANCODE_SPACE:
      return 0x20;
    case SDL_SCANCODE_MINUS:
      return 0xBD;
    case SDL_SCANCODE_EQUALS:
      return 0xBB;
    case SDL_SCANCODE_LEFTBRACKET:
      return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET:
      return 0xDD;
    case SDL_SCANCODE_BACKSLASH:
      return 0xDC;
    case SDL_SCANCODE_NONUSHASH:
      // Shares its code with the backslash key, so callers cannot tell the two apart.
      return 0xDC;
    case SDL_SCANCODE_SEMICOLON:
      return 0xBA;
    case SDL_SCANCODE_APOSTROPHE:
      return 0xDE;
    case SDL_SCANCODE_GRAVE:
      return 0xC0;
    case SDL_SCANCODE_COMMA:
      return 0xBC;
    case SDL_SCANCODE_PERIOD:
      return 0xBE;
    case SDL_SCANCODE_SLASH:
      return 0xBF;
    case SDL_SCANCODE_CAPSLOCK:
      return 0x14;
    case SDL_SCANCODE_PRINTSCREEN:
      return 0x2C;
    case SDL_SCANCODE_SCROLLLOCK:
      return 0x91;
    case SDL_SCANCODE_PAUSE:
      return 0x13;
    case SDL_SCANCODE_INSERT:
      return 0x2D;
    case SDL_SCANCODE_HOME:
      return 0x24;
    case SDL_SCANCODE_PAGEUP:
      return 0x21;
    case SDL_SCANCODE_DELETE:
      return 0x2E;
    case SDL_SCANCODE_END:
      return 0x23;
    case SDL_SCANCODE_PAGEDOWN:
      return 0x22;
    case SDL_SCANCODE_RIGHT:
      return 0x27;
    case SDL_SCANCODE_LEFT:
      return 0x25;
    case SDL_SCANCODE_DOWN:
      return 0x28;
    case SDL_SCANCODE_UP:
      return 0x26;
    case SDL_SCANCODE_NUMLOCKCLEAR:
      return 0x90;
    case SDL_SCANCODE_KP_DIVIDE:
      return 0x6F;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 0x6A;
    case SDL_SCANCODE_KP_MINUS:
      return 0x6D;
    case SDL_SCANCODE_KP_PLUS:
      return 0x6B;
    case SDL_SCANCODE_KP_ENTER:
      // The same code as the main Return key.
      return 0x0D;
    case SDL_SCANCODE_KP_0:
      return 0x60;
    case SDL_SCANCODE_KP_PERIOD:
      return 0x6E;
    case SDL_SCANCODE_KP_COMMA:
      return 0x6C;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 0xE2;
    case SDL_SCANCODE_APPLICATION:
      return 0x5D;
    case SDL_SCANCODE_LCTRL:
      return 0xA2;
    case SDL_SCANCODE_LSHIFT:
      return 0xA0;
    case SDL_SCANCODE_LALT:
      return 0xA4;
    case SDL_SCANCODE_LGUI:
      return 0x5B;
    case SDL_SCANCODE_RCTRL:
      return 0xA3;
    case SDL_SCANCODE_RSHIFT:
      return 0xA1;
    case SDL_SCANCODE_RALT:
      return 0xA5;
    case SDL_SCANCODE_RGUI:
      return 0x5C;
    default:
      return 0;
  }
}

}  // namespace

uint32_t VirtualKeyFromSdl(int scancode, int keycode) {
  const auto sc = static_cast<SDL_Scancode>(scancode);
  // Keeps a letter keycode from overriding keys elsewhere. The semicolon position is let in as
  // well below, since AZERTY has its M there: that key gives 0x4D, not 0xBA.
  const bool letterPosition = sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z;
  // A layout may put a letter on any letter key (AZERTY's A sits where Q
  // is); the virtual key follows the label, as virtual-key codes do.
  if (keycode >= SDLK_a && keycode <= SDLK_z && (letterPosition || sc == SDL_SCANCODE_SEMICOLON)) {
    // SDL's letter keycodes are lower-case ASCII, virtual keys upper-case: SDLK_z is 25 past
    // SDLK_a, giving 0x5A.
    return 'A' + static_cast<uint32_t>(keycode - SDLK_a);
  }
  // Other keys, and letter positions whose layout gives no Latin letter,
  // go by position.
  return FromScancode(sc);
}

// A table, because the orders differ: SDL counts middle as 2 and right as 3. Code 0x03 is skipped,
// being the Cancel key in Windows.
uint32_t VirtualKeyFromSdlMouseButton(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0x01;
    case SDL_BUTTON_RIGHT:
      return 0x02;
    case SDL_BUTTON_MIDDLE:
      return 0x04;
    case SDL_BUTTON_X1:
      return 0x05;
    case SDL_BUTTON_X2:
      return 0x06;
    default:
      return 0;
  }
}

}  // namespace quorin::platform
