/*
 * Wires the parts together so that a test decides when time passes and which events arrive. Events
 * given to Push or scripted as keys go through the source to the pump, whose listener passes them
 * to the input. The script takes its frame number from the completed frames of draw.
 */
#pragma once
// A display component on a virtual clock with a scripted event source and a
// headless display, as headless runs build it.
#include <memory>
#include <vector>

#include "graphics/FrameDisplay.h"
#include "input/MultiInput.h"
#include "platform/EventPump.h"
#include "platform/HeadlessDisplay.h"
#include "platform/KeyState.h"
#include "platform/ScriptedInput.h"

namespace quorin::testing {

struct TFrameHarness {
  explicit TFrameHarness(std::vector<platform::TScriptedKey> keys = {}, int frameRate = 60,
                         int maxLag = 20)
      : source(clock, std::move(keys), [this] { return draw ? draw->CompletedFrames() : 0; }),
        pump(source, clock),
        draw(std::make_unique<TKireloDraw>(display, clock, pump)),
        input(keyState) {
    display.SetQuiet(true);
    pump.AddListener([this](const platform::TPlatformEvent& e) { input.HandleEvent(e); });
    draw->SetFrameRate(frameRate);
    draw->SetMaxLag(maxLag);
    draw->SetScreenMode(TScreenMode::smWindow);
    draw->Initialize();
  }

  void Push(platform::TEventKind kind, uint32_t virtualKey = 0, bool alt = false) {
    platform::TPlatformEvent e;
    e.Kind = kind;
    e.VirtualKey = virtualKey;
    e.Alt = alt;
    source.Push(e);
  }

  // Puts the clock exactly `frames` frames behind the schedule.
  void SetLag(double frames) {
    const double due =
        static_cast<double>(draw->FrameBase()) + draw->FrameCount() * draw->FramePeriod();
    // The clock can only go forward. With the next frame due at 1048, a period of 16 and a lag of
    // 2, the target is 1080; if the clock is already past that, it stays put.
    const double target = due + frames * draw->FramePeriod();
    const auto now = static_cast<double>(draw->ElapsedTime());
    if (target > now) clock.Advance(static_cast<uint64_t>(target - now));
  }

  // Members are constructed in this order and destroyed in reverse. The source, pump and draw are
  // built on members above them, so keep the order.
  platform::TVirtualClock clock{1000};
  platform::THeadlessDisplay display;
  platform::TScriptedEventSource source;
  platform::TEventPump pump;
  std::unique_ptr<TKireloDraw> draw;
  platform::TKeyState keyState;
  TMultiInput input;
};

}  // namespace quorin::testing
