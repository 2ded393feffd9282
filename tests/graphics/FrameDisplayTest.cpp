#include "graphics/FrameDisplay.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/support/FrameHarness.h"

namespace quorin {
namespace {

using platform::TEventKind;
using testing::TFrameHarness;

TEST(KireloDraw, SixtyFramesStartInEverySecond) {
  TFrameHarness h;
  h.draw->ResetTiming();
  const int64_t first = h.draw->ElapsedTime();
  std::vector<int64_t> starts;
  for (int i = 0; i < 121; ++i) {
    h.draw->WaitFrame();
    starts.push_back(h.draw->ElapsedTime() - first);
  }
  // Frame k of a second is due at k * 16.67 ms and starts at the first whole
  // millisecond after that.
  EXPECT_EQ(starts[0], 1);
  EXPECT_EQ(starts[1], 17);
  EXPECT_EQ(starts[2], 34);
  EXPECT_EQ(starts[3], 51);
  EXPECT_EQ(starts[59], 984);
  EXPECT_EQ(starts[60], 1001);  // the 61st starts 1000 ms after the first
  EXPECT_EQ(starts[120], 2001);
  EXPECT_EQ(std::count_if(starts.begin(), starts.end(), [](int64_t t) { return t < 1000; }), 60);
  EXPECT_EQ(h.draw->FrameBase() - first, 2000);
  EXPECT_EQ(h.draw->FrameCount(), 1);
  EXPECT_EQ(h.draw->CompletedFrames(), 121u);
}

TEST(KireloDraw, LagRoundsHalvesToEven) {
  TFrameHarness h({}, 50);  // 20 ms frames, so halves are whole milliseconds
  const std::vector<std::pair<int, int>> cases = {{0, 0},    {10, 0},   {30, 2},   {170, 8},
                                                  {190, 10}, {210, 10}, {230, 12}, {250, 12}};
  for (auto [ms, lag] : cases) {
    h.draw->ResetTiming();
    h.clock.Advance(ms);
    EXPECT_EQ(h.draw->LagFrames(), lag) << ms << " ms";
  }
  h.draw->ResetTiming();
  EXPECT_EQ(h.draw->LagFrames(), 0);
  h.draw->WaitFrame();
  EXPECT_EQ(h.draw->LagFrames(), -1);  // on time: the next frame is still ahead
}

TEST(KireloDraw, ScheduleRestartsBeyondMaxLag) {
  TFrameHarness h({}, 50, 20);
  // Exactly MaxLag behind (after the wait's 1 ms sleep): the game catches up.
  h.draw->ResetTiming();
  const int64_t base = h.draw->FrameBase();
  h.clock.Advance(399);
  h.draw->WaitFrame();
  EXPECT_EQ(h.draw->FrameBase(), base);
  EXPECT_EQ(h.draw->FrameCount(), 1);
  EXPECT_EQ(h.draw->LagFrames(), 19);
  // More than MaxLag behind: the schedule restarts at the current time.
  h.clock.Advance(60);
  h.draw->WaitFrame();
  EXPECT_GT(h.draw->FrameBase(), base + 400);
  EXPECT_EQ(h.draw->FrameCount(), 1);
  EXPECT_LE(h.draw->LagFrames(), 0);
}

TEST(KireloDraw, HeldUpWaitRestartsSchedule) {
  TFrameHarness h({}, 50);
  h.draw->ResetTiming();
  h.draw->WaitFrame();
  // Something inside the wait holds it up for 100 ms (a dragged window).
  bool once = true;
  h.pump.AddTimer(1, [&] {
    if (std::exchange(once, false)) h.clock.Advance(100);
  });
  h.draw->WaitFrame();
  EXPECT_EQ(h.draw->FrameCount(), 0);
  EXPECT_EQ(h.draw->FrameBase(), h.draw->ElapsedTime());
}

TEST(KireloDraw, InactiveWaitStandsStillAndRestartsOnReturn) {
  TFrameHarness h;
  h.draw->ResetTiming();
  h.Push(TEventKind::FocusLost);
  h.draw->ProcessMessages();
  EXPECT_FALSE(h.draw->Active());
  int ticks = 0;
  const uint64_t lostAt = h.clock.NowMs();
  h.pump.AddTimer(50, [&] {
    if (++ticks == 10) h.Push(TEventKind::FocusGained);
  });
  h.draw->WaitFrame();
  EXPECT_TRUE(h.draw->Active());
  EXPECT_GE(ticks, 10);  // periodic callbacks ran while inactive
  EXPECT_GE(h.clock.NowMs() - lostAt, 500u);
  // The schedule restarted when the focus came back: one frame started since.
  EXPECT_EQ(h.draw->FrameCount(), 1);
  EXPECT_LE(h.draw->ElapsedTime() - h.draw->FrameBase(), 2);
  EXPECT_EQ(h.draw->CompletedFrames(), 1u);
}

TEST(KireloDraw, SystemKeysActOnlyInsideTheMainRoutine) {
  TFrameHarness h;
  h.Push(TEventKind::KeyDown, kVkF4);
  h.Push(TEventKind::KeyDown, kVkF5);
  h.Push(TEventKind::KeyDown, kVkF12);
  h.draw->ProcessMessages();
  EXPECT_EQ(h.draw->ScreenMode(), TScreenMode::smWindow);
  EXPECT_FALSE(h.draw->ScreenZoom());

  int mains = 0;
  // Each key on its own frame, the screen mode checked after each.
  const auto press = [&](uint32_t key, bool alt) {
    h.Push(TEventKind::KeyDown, key, alt);
    h.draw->WaitFrame();
    return h.draw->ScreenMode();
  };
  h.draw->OnMain = [&] {
    ++mains;
    if (mains == 1) {
      EXPECT_EQ(press(kVkF4, false), TScreenMode::smFullScreen);
      EXPECT_EQ(h.display.Mode(), TScreenMode::smFullScreen);
      EXPECT_EQ(press(kVkF4, true), TScreenMode::smFullScreen);       // Alt+F4 is not F4
      EXPECT_EQ(press(kVkReturn, false), TScreenMode::smFullScreen);  // Enter alone
      EXPECT_EQ(press(kVkReturn, true), TScreenMode::smWindow);       // Alt+Enter
      EXPECT_EQ(press(kVkReturn, true), TScreenMode::smFullScreen);
      EXPECT_EQ(press(kVkF4, false), TScreenMode::smWindow);
      h.Push(TEventKind::KeyDown, kVkF5);
      h.Push(TEventKind::KeyDown, kVkF12);
      for (int i = 0; i < 5; ++i) h.draw->WaitFrame();
      ADD_FAILURE() << "F12 did not unwind the main routine";
    }
  };
  h.draw->Idle();  // the reset is swallowed here
  EXPECT_FALSE(h.draw->InMain());
  EXPECT_EQ(h.draw->ScreenMode(), TScreenMode::smWindow);
  EXPECT_EQ(h.display.Mode(), TScreenMode::smWindow);
  EXPECT_TRUE(h.draw->ScreenZoom());
  EXPECT_EQ(h.draw->DestRect(), (platform::TRect{0, 0, 640, 480}));
  h.draw->Idle();  // starts the main routine again
  EXPECT_EQ(mains, 2);
}

TEST(KireloDraw, CloseRunsTheCloseHandlerOnceAndAborts) {
  TFrameHarness h;
  int closes = 0;
  h.draw->OnCloseQuery = [&] { ++closes; };
  h.draw->OnMain = [&] {
    h.Push(TEventKind::Quit);
    h.Push(TEventKind::Quit);
    for (;;) h.draw->WaitFrame();
  };
  EXPECT_THROW(h.draw->Idle(), EKireloDrawAbort);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(h.draw->Terminated());
  EXPECT_FALSE(h.draw->InMain());
  EXPECT_THROW(h.draw->ProcessMessages(), EKireloDrawAbort);
}

// The save screen, the message waits and the movies run frames inside
// handlers of data errors: a reset or a close in those frames must still
// reach the idle handler.
TEST(KireloDraw, ResetAndCloseUnwindPastHandlersOfErrors) {
  TFrameHarness h;
  int caught = 0;
  const auto framesInsideAnErrorHandler = [&](const std::function<void()>& frames) {
    try {
      try {
        frames();
      } catch (const EQuorinError&) {
        ++caught;
      }
    } catch (const std::exception&) {
      ++caught;
    }
  };
  // A press of F12 while the game runs: the idle handler restarts it.
  int mains = 0;
  h.draw->OnMain = [&] {
    if (++mains > 1) return;
    h.Push(TEventKind::KeyDown, kVkF12);
    framesInsideAnErrorHandler([&] {
      for (;;) h.draw->WaitFrame();
    });
  };
  EXPECT_NO_THROW(h.draw->Idle());
  EXPECT_NO_THROW(h.draw->Idle());
  EXPECT_EQ(mains, 2);
  // The window closing.
  h.draw->OnMain = [&] {
    h.Push(TEventKind::Quit);
    framesInsideAnErrorHandler([&] {
      for (;;) h.draw->WaitFrame();
    });
  };
  EXPECT_THROW(h.draw->Idle(), EKireloDrawAbort);
  EXPECT_EQ(caught, 0);
}

TEST(KireloDraw, ErrorLeavesFullScreenFirst) {
  TFrameHarness h;
  h.draw->SetScreenMode(TScreenMode::smFullScreen);
  EXPECT_EQ(h.display.Mode(), TScreenMode::smFullScreen);
  h.draw->ShowError("Game", "File not found");
  EXPECT_EQ(h.draw->ScreenMode(), TScreenMode::smWindow);
  EXPECT_EQ(h.display.LastError(), "File not found");
}

}  // namespace
}  // namespace quorin
