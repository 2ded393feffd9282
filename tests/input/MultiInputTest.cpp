/*
 * Feeds key, mouse button and focus events to TMultiInput, moves a fake joystick, and checks the
 * button bits and the direction that come out. Key events collect until Poll turns them into one
 * frame of held, triggered and repeated buttons, so the number of Poll calls between events is the
 * clock of these tests. Focus loss and Flush change the results at once, without a Poll.
 */
#include "input/MultiInput.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace quorin {
namespace {

namespace vk = platform::vk;
using platform::TEventKind;
using platform::TPlatformEvent;

// Starts each test with a fresh key state and no joystick. The helpers send events and do not
// poll, so each test decides where a frame ends.
class MultiInputTest : public ::testing::Test {
 protected:
  void Press(uint32_t key) { input.HandleEvent({TEventKind::KeyDown, key}); }
  void Release(uint32_t key) { input.HandleEvent({TEventKind::KeyUp, key}); }
  void Focus(bool gained) {
    input.HandleEvent({gained ? TEventKind::FocusGained : TEventKind::FocusLost});
  }

  // Must stay above input, which is built from it: members are initialised in the order they are
  // declared.
  platform::TKeyState keys;
  TMultiInput input{keys};
};

// Results are bit masks with one bit per button, so a combination is written with | and a
// comparison with == also proves that no other button is set.
constexpr uint32_t kDecision = 1u << button::Decision;
constexpr uint32_t kCancel = 1u << button::Cancel;

TEST_F(MultiInputTest, TapBetweenFramesTriggersAndRepeatsOnceButIsNeverHeld) {
  Press('Z');
  Release('Z');
  // Both events arrive before the first Poll, so the key is already up when the frame is read; the
  // press is still reported for that one frame.
  input.Poll();
  EXPECT_EQ(input.Triggered(), kDecision);
  EXPECT_EQ(input.Repeated(), kDecision);
  EXPECT_EQ(input.Held(), 0u);
  input.Poll();
  EXPECT_EQ(input.Triggered(), 0u);
  EXPECT_EQ(input.Repeated(), 0u);
}

TEST_F(MultiInputTest, HeldDecisionRepeatsOnFrames1And24ThenEvery4th) {
  Press(vk::Return);
  std::vector<int> repeatedOn;
  for (int frame = 1; frame <= 41; ++frame) {
    input.Poll();
    EXPECT_EQ(input.Held(), kDecision);
    EXPECT_EQ(input.Triggered(), frame == 1 ? kDecision : 0u) << frame;
    if (input.Repeated() == kDecision) repeatedOn.push_back(frame);
  }
  EXPECT_EQ(repeatedOn, (std::vector<int>{1, 24, 28, 32, 36, 40}));

  // Released: no more repeats, and holding again is a new press.
  Release(vk::Return);
  input.Poll();
  EXPECT_EQ(input.Repeated(), 0u);
  Press(vk::Space);
  input.Poll();
  EXPECT_EQ(input.Repeated(), kDecision);
  input.Poll();
  EXPECT_EQ(input.Repeated(), 0u);
}

TEST_F(MultiInputTest, RepeatIntervalIsConfigurable) {
  input.SetRepeatInterval(2);
  Press('Z');
  std::vector<int> repeatedOn;
  for (int frame = 1; frame <= 16; ++frame) {
    input.Poll();
    if (input.Repeated()) repeatedOn.push_back(frame);
  }
  // The wait before the first repeat scales with the interval: both tests fit six times the
  // interval, 6 x 2 = 12 here and 6 x 4 = 24 with the default.
  EXPECT_EQ(repeatedOn, (std::vector<int>{1, 12, 14, 16}));
}

TEST_F(MultiInputTest, NewPressMovesTheRepeatAndTheHigherButtonWins) {
  Press(vk::Down);
  for (int i = 0; i < 5; ++i) input.Poll();
  Press('X');  // cancel while down is held
  input.Poll();
  EXPECT_EQ(input.Repeated(), kCancel);
  EXPECT_EQ(input.Held(), (1u << button::Down) | kCancel);
  // The new press took the repeat over from down, and this next frame is silent for both although
  // both are still held.
  input.Poll();
  EXPECT_EQ(input.Repeated(), 0u);

  // Several new presses in one frame: the highest-numbered button repeats.
  Release(vk::Down);
  Release('X');
  input.Poll();
  Press(vk::Up);
  Press(vk::Escape);
  input.Poll();
  EXPECT_EQ(input.Triggered(), (1u << button::Up) | kCancel);
  EXPECT_EQ(input.Repeated(), kCancel);
}

// Dir4 gives 2 for down, 4 for left, 6 for right, 8 for up and 0 for none. With up, down and left
// held together, up and down cancel and left remains, giving 4.
TEST_F(MultiInputTest, Dir4FollowsTheLaterPerpendicularDirection) {
  struct Step {
    std::set<uint32_t> held;
    int dir4;
  };
  const std::vector<Step> steps = {
      {{}, 0},
      {{vk::Right}, 6},
      {{vk::Right, vk::Down}, 2},  // down pressed later wins
      {{vk::Right}, 6},            // releasing it returns to right
      {{vk::Left, vk::Right}, 0},  // opposite directions cancel
      {{}, 0},
      {{vk::Down}, 2},
      {{vk::Down, vk::Right}, 6},  // right pressed later wins
      {{vk::Down}, 2},
      {{vk::Up, vk::Down, vk::Left}, 4},
      {{vk::Up}, 8},
      {{'K', 'H'}, 4},  // the letter keys are directions too
  };
  std::set<uint32_t> down;
  for (size_t i = 0; i < steps.size(); ++i) {
    // Only the differences between steps are sent. A key held across steps gets no second press,
    // so it stays the earlier one when another is added.
    for (uint32_t key : down) {
      if (!steps[i].held.count(key)) Release(key);
    }
    for (uint32_t key : steps[i].held) {
      if (!down.count(key)) Press(key);
    }
    down = steps[i].held;
    input.Poll();
    EXPECT_EQ(input.Dir4(), steps[i].dir4) << "step " << i;
  }
}

TEST_F(MultiInputTest, AltSuppressesTableKeysButNotMouseShiftCtrlOrJoystick) {
  platform::TFakeJoystick joystick;
  TMultiInput withJoystick(keys, &joystick);
  auto send = [&](TEventKind kind, uint32_t key) { withJoystick.HandleEvent({kind, key}); };
  send(TEventKind::KeyDown, vk::LMenu);
  send(TEventKind::KeyDown, vk::Return);
  send(TEventKind::KeyDown, vk::Left);
  withJoystick.Poll();
  EXPECT_EQ(withJoystick.Held(), 0u);
  EXPECT_EQ(withJoystick.Triggered(), 0u);

  send(TEventKind::KeyDown, vk::RButton);
  send(TEventKind::KeyDown, vk::LShift);
  send(TEventKind::KeyDown, vk::RControl);
  joystick.Position.Buttons = 0x1;  // button 1
  withJoystick.Poll();
  // Decision comes from the joystick, since Return is still suppressed by Alt, and cancel from the
  // right mouse button.
  EXPECT_EQ(withJoystick.Held(),
            kDecision | kCancel | (1u << button::Shift) | (1u << button::Control));

  // Alt released: the table keys that are still down count again.
  send(TEventKind::KeyUp, vk::LMenu);
  withJoystick.Poll();
  EXPECT_TRUE(withJoystick.IsHeld(button::Left));
  // Left was not held while Alt was down, so its return counts as a new press.
  EXPECT_TRUE(withJoystick.IsTriggered(button::Left));
}

TEST_F(MultiInputTest, FocusLossClearsEverythingAndRemembersNothing) {
  Press('Z');
  input.Poll();
  ASSERT_EQ(input.Held(), kDecision);

  Press('X');  // pending, not yet polled
  Focus(false);
  EXPECT_EQ(input.Held(), 0u);
  EXPECT_EQ(input.Triggered(), 0u);
  EXPECT_EQ(input.Repeated(), 0u);
  Press(vk::Escape);  // while another application is active
  input.Poll();
  EXPECT_EQ(input.Held(), 0u);
  EXPECT_EQ(input.Triggered(), 0u);

  Focus(true);
  input.Poll();
  EXPECT_EQ(input.Held(), 0u);
  EXPECT_EQ(input.Triggered(), 0u);
  EXPECT_EQ(input.Dir4(), 0);
  // Z was never released, yet this is a new press, because the focus loss also forgot that it was
  // down.
  Press('Z');
  input.Poll();
  EXPECT_EQ(input.Triggered(), kDecision);
}

TEST_F(MultiInputTest, FlushForgetsEarlierPresses) {
  Press('Z');
  Press('X');
  Release('X');
  // Flush drops the tap of X and the press of Z, but Z is still down and stays held, so only
  // Escape triggers in the next Poll.
  input.Flush();
  EXPECT_EQ(input.Triggered(), 0u);
  EXPECT_EQ(input.Repeated(), 0u);
  EXPECT_EQ(input.Held(), kDecision);
  Press(vk::Escape);
  input.Poll();
  EXPECT_EQ(input.Triggered(), kCancel);
}

TEST_F(MultiInputTest, DefaultTableRowsAndNumericPad) {
  struct Case {
    uint32_t key;
    uint32_t buttons;
  };
  const Case cases[] = {
      {vk::Numpad0, kCancel | (1u << button::Digit0)},
      {vk::Numpad0 + 7, 1u << (button::Digit0 + 7)},
      {'7', 1u << (button::Digit0 + 7)},
      {vk::Numpad0 + 2, (1u << button::Down) | (1u << (button::Digit0 + 2))},
      {'J', 1u << button::Down},
      {vk::Insert, kCancel},
      {'N', kCancel},
      {vk::Space, kDecision},
      {vk::Add, 1u << button::Plus},
      {vk::Subtract, 1u << button::Minus},
      {vk::Multiply, 1u << button::Times},
      {vk::Divide, 1u << button::Divide},
      {vk::Decimal, 1u << button::DecimalPoint},
      {vk::Shift, 1u << button::Shift},
      {vk::LControl, 1u << button::Control},
      {vk::LButton, kDecision},
      {'A', 0u},
  };
  for (const Case& c : cases) {
    Press(c.key);
    input.Poll();
    EXPECT_EQ(input.Held(), c.buttons) << "key " << c.key;
    Release(c.key);
    input.Poll();
  }
  // The decision row keeps its third entry empty.
  EXPECT_EQ(input.Keys(button::Decision),
            (TMultiInput::TKeyRow{vk::Space, vk::Return, 0, 'Z', 0, 0, 0, 0}));
}

TEST_F(MultiInputTest, KeyTableIsConfigurable) {
  // SetKeys replaces the whole row, so Z no longer gives decision until LoadDefaults puts it back
  // in the fourth place.
  input.SetKeys(button::Decision, {'Q'});
  Press('Z');
  input.Poll();
  EXPECT_EQ(input.Held(), 0u);
  Press('Q');
  input.Poll();
  EXPECT_EQ(input.Triggered(), kDecision);
  input.LoadDefaults();
  EXPECT_EQ(input.Keys(button::Decision)[3], uint32_t{'Z'});
}

TEST(MultiInputJoystickTest, DeadZoneIsAQuarterOfTheHalfRange) {
  platform::TKeyState keys;
  platform::TFakeJoystick joystick;
  TMultiInput input(keys, &joystick);
  ASSERT_FALSE(input.NoJoystick());
  // Range 0..65535: centre 32767, dead zone 8191 on either side.
  struct Case {
    uint32_t x, y, buttons;
  };
  // 32767 - 8191 = 24576 and 32767 + 8191 = 40958 are still neutral; one step further on either
  // axis sets a direction.
  const Case cases[] = {
      {24576, 40958, 0},
      {24575, 32767, 1u << button::Left},
      {40959, 32767, 1u << button::Right},
      {32767, 24575, 1u << button::Up},
      {32767, 40959, 1u << button::Down},
      {0, 65535, (1u << button::Left) | (1u << button::Down)},
  };
  for (const Case& c : cases) {
    joystick.Position = {c.x, c.y, 0};
    input.Poll();
    EXPECT_EQ(input.Held(), c.buttons) << c.x << "," << c.y;
  }
  const std::pair<uint32_t, uint32_t> buttons[] = {{0x1, kDecision},
                                                   {0x2, kCancel},
                                                   {0x4, kDecision},
                                                   {0x8, 1u << button::Shift},
                                                   {0x10, 1u << button::Shift},
                                                   {0x20, 1u << button::Shift},
                                                   {0x40, 0u}};
  for (auto [pad, expected] : buttons) {
    joystick.Position = {32767, 32767, pad};
    input.Poll();
    EXPECT_EQ(input.Held(), expected) << pad;
  }
  // A joystick that stops answering is simply ignored.
  joystick.Position = {0, 0, 0x1};
  // If it were read, this position would give left, up and decision, so zero proves it was
  // skipped.
  joystick.Readable = false;
  input.Poll();
  EXPECT_EQ(input.Held(), 0u);
}

TEST(MultiInputJoystickTest, MissingOrUnreadableJoystickIsNeverRead) {
  platform::TKeyState keys;
  platform::TFakeJoystick joystick;
  joystick.Readable = false;
  TMultiInput input(keys, &joystick);
  EXPECT_TRUE(input.NoJoystick());
  // Readability is tested when the object is built and again by CalibrateJoystick; a joystick that
  // recovers in between goes unnoticed by Poll.
  joystick.Readable = true;
  joystick.Position = {0, 0, 0x1};
  input.Poll();
  EXPECT_EQ(input.Held(), 0u);
  input.CalibrateJoystick();  // plugged in again
  EXPECT_FALSE(input.NoJoystick());
  input.Poll();
  EXPECT_EQ(input.Held(), kDecision | (1u << button::Left) | (1u << button::Up));
}

}  // namespace
}  // namespace quorin
