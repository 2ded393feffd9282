/*
 * Exercises the key table by itself: keys go in through SetKey or as events through HandleEvent,
 * and come back out through IsDown and LowestDown. Each test builds its own TKeyState, so no press
 * carries over to the next.
 */
#include "platform/KeyState.h"

#include <gtest/gtest.h>

namespace quorin::platform {
namespace {

TEST(KeyStateTest, SharedShiftCtrlAltCodesFollowEitherSide) {
  TKeyState keys;
  keys.SetKey(vk::LShift, true);
  keys.SetKey(vk::RShift, true);
  EXPECT_TRUE(keys.IsDown(vk::Shift));
  keys.SetKey(vk::LShift, false);
  EXPECT_TRUE(keys.IsDown(vk::Shift));
  keys.SetKey(vk::RShift, false);
  EXPECT_FALSE(keys.IsDown(vk::Shift));
  keys.SetKey(vk::RMenu, true);
  EXPECT_TRUE(keys.IsDown(vk::Menu));
  EXPECT_FALSE(keys.IsDown(vk::LMenu));
  keys.SetKey(vk::Control, true);  // a shared code sent directly
  EXPECT_TRUE(keys.IsDown(vk::Control));
  // Code 0 and code 300, which lies past the one-byte range of virtual keys, read as up.
  EXPECT_FALSE(keys.IsDown(0));
  EXPECT_FALSE(keys.IsDown(300));
}

TEST(KeyStateTest, LowestDownKeyForScriptQueries) {
  TKeyState keys;
  EXPECT_EQ(keys.LowestDown(), 0u);
  keys.SetKey('Z', true);
  keys.SetKey(vk::F12, true);
  // 'Z' is 0x5A and F12 is 0x7B, so the smaller code is returned.
  EXPECT_EQ(keys.LowestDown(), uint32_t{'Z'});
  keys.SetKey(vk::LShift, true);  // reads as Shift (0x10) as well
  EXPECT_EQ(keys.LowestDown(), vk::Shift);
}

TEST(KeyStateTest, InactiveReleasesEverythingAndIgnoresPresses) {
  TKeyState keys;
  keys.HandleEvent({TEventKind::KeyDown, vk::F12});
  EXPECT_TRUE(keys.IsDown(vk::F12));
  keys.HandleEvent({TEventKind::FocusLost});
  EXPECT_FALSE(keys.IsDown(vk::F12));
  // A press without focus leaves F9 up; the same event counts once FocusGained has arrived.
  keys.HandleEvent({TEventKind::KeyDown, vk::F9});
  EXPECT_FALSE(keys.IsDown(vk::F9));
  keys.HandleEvent({TEventKind::FocusGained});
  keys.HandleEvent({TEventKind::KeyDown, vk::F9});
  EXPECT_TRUE(keys.IsDown(vk::F9));
  keys.HandleEvent({TEventKind::KeyUp, vk::F9});
  EXPECT_FALSE(keys.IsDown(vk::F9));
}

}  // namespace
}  // namespace quorin::platform
