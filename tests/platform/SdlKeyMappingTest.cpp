/*
 * Pins the translation of SDL input to Windows virtual-key codes. A key is given by its position
 * (scancode) and its label in the current layout (keycode), and some pairs disagree on purpose to
 * show which one decides. Mouse buttons have a function of their own but share the same code
 * space, where 0 means no code.
 */
#include "platform/native/SdlKeyMapping.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace quorin::platform {
namespace {

TEST(SdlKeyMappingTest, KeysMapOntoVirtualKeyCodes) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode keycode;
    uint32_t expected;
  };
  // A Latin letter on the label wins: scancode A labelled q gives 'Q'. Otherwise the position
  // decides, so scancode 1 labelled & still gives '1'. Both Enter keys share 0x0D, while Shift,
  // Ctrl and Alt keep their side, as in 0xA4 for left Alt and 0xA5 for right Alt.
  const Case cases[] = {
      {SDL_SCANCODE_Z, SDLK_z, 'Z'},
      {SDL_SCANCODE_A, SDLK_q, 'Q'},  // AZERTY: the label decides
      {SDL_SCANCODE_Q, SDLK_a, 'A'},
      {SDL_SCANCODE_SEMICOLON, SDLK_m, 'M'},
      {SDL_SCANCODE_A, 0x0444, 'A'},  // a Cyrillic layout: by position
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
      {SDL_SCANCODE_0, SDLK_0, '0'},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D},
      {SDL_SCANCODE_UP, SDLK_UP, 0x26},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
      {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},
      {SDL_SCANCODE_KP_2, SDLK_DOWN, 0x62},  // Num Lock off still gives the pad code
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0x6B},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0x6D},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0x6A},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0x6F},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0x6E},
      {SDL_SCANCODE_F4, SDLK_F4, 0x73},
      {SDL_SCANCODE_F9, SDLK_F9, 0x78},
      {SDL_SCANCODE_F12, SDLK_F12, 0x7B},
      {SDL_SCANCODE_F13, SDLK_F13, 0x7C},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0xA0},
      {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0xA3},
      {SDL_SCANCODE_LALT, SDLK_LALT, 0xA4},
      {SDL_SCANCODE_RALT, SDLK_RALT, 0xA5},
      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFromSdl(c.scancode, c.keycode), c.expected)
        << SDL_GetScancodeName(c.scancode);
  }
}

TEST(SdlKeyMappingTest, MouseButtonsAreVirtualKeysToo) {
  EXPECT_EQ(VirtualKeyFromSdlMouseButton(SDL_BUTTON_LEFT), 0x01u);
  EXPECT_EQ(VirtualKeyFromSdlMouseButton(SDL_BUTTON_RIGHT), 0x02u);
  // SDL counts middle as 2 and right as 3, so a button number cannot be passed through as the
  // code.
  EXPECT_EQ(VirtualKeyFromSdlMouseButton(SDL_BUTTON_MIDDLE), 0x04u);
  EXPECT_EQ(VirtualKeyFromSdlMouseButton(9), 0u);
}

}  // namespace
}  // namespace quorin::platform
