/*
 * Checks the path of an event from its source through the pump to its listeners, and the text
 * conversion used for display. Most tests run on a scripted source and a virtual clock, so frames
 * and time move only when the test or a wait moves them. The script parser turns lines into timed
 * keys, the source hands these out as frames complete, and the pump passes each event to the
 * listeners and then to the system handler. SDL events are translated directly, without opening a
 * window.
 */
#include "platform/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "platform/DisplayText.h"
#include "platform/ScriptedInput.h"
#include "platform/native/SdlEventSource.h"

namespace quorin::platform {
namespace {

TEST(EventPump, ListenersInOrderThenTheSystemHandler) {
  TVirtualClock clock;
  uint64_t frame = 0;
  // Both keys are due at frame 0, so a single Process call delivers the press and the release.
  TScriptedEventSource source(clock, {{0, true, 0x5A}, {0, false, 0x5A}}, [&] { return frame; });
  TEventPump pump(source, clock);
  std::vector<std::string> seen;
  const int first = pump.AddListener([&](const TPlatformEvent& e) {
    seen.push_back("a" + std::to_string(static_cast<int>(e.Kind)));
  });
  pump.AddListener([&](const TPlatformEvent&) { seen.push_back("b"); });
  pump.SetSystemHandler([&](const TPlatformEvent& e) {
    seen.push_back("sys");
    if (e.Kind == TEventKind::KeyUp) throw EQuorinError("unwind");
  });
  // The system handler may throw; the listeners have seen the event by then.
  EXPECT_THROW(pump.Process(), EQuorinError);
  // The digit is the numeric event kind, 0 for the press and 1 for the release. The last "sys" is
  // recorded just before the handler throws.
  EXPECT_EQ(seen, (std::vector<std::string>{"a0", "b", "sys", "a1", "b", "sys"}));
  pump.RemoveListener(first);
  seen.clear();
  source.PostUser(7);
  EXPECT_EQ(pump.Process(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "sys"}));
}

TEST(EventPump, TimersRunFromProcessWithoutBursts) {
  TVirtualClock clock;
  TScriptedEventSource source(clock, {}, nullptr);
  TEventPump pump(source, clock);
  int ticks = 0;
  const int id = pump.AddTimer(50, [&] { ++ticks; });
  pump.Process();
  EXPECT_EQ(ticks, 0);
  // Waiting for events never sleeps past the next timer.
  EXPECT_EQ(pump.Process(200), 0);
  // The wait of 200 ms is cut to the 50 ms left on the timer. Process returned 0 because it counts
  // events, not timer ticks.
  EXPECT_EQ(clock.NowMs(), 50u);
  EXPECT_EQ(ticks, 1);
  // Far behind: one tick, not one per missed period.
  clock.Advance(1000);
  // 1000 ms holds 20 periods of 50 ms, yet the count rises only from 1 to 2.
  pump.Process();
  EXPECT_EQ(ticks, 2);
  pump.RemoveTimer(id);
  clock.Advance(1000);
  pump.Process();
  EXPECT_EQ(ticks, 2);
}

TEST(ScriptedInput, ParsesKeyNamesAndRejectsBadLines) {
  const auto keys = ParseInputScript(
      "# comment\n\n20 press decision\n10 press Z\n10 release z # tap\n"
      "30 PRESS F12\n31 release num7\n32 press 0x41\n33 press escape\n");
  // The keys come out sorted by frame, so the line for frame 20 moves behind those for frame 10,
  // while lines of the same frame keep their order. Names match in either case.
  const std::vector<TScriptedKey> expected = {{10, true, 0x5A}, {10, false, 0x5A}, {20, true, 0x20},
                                              {30, true, 0x7B}, {31, false, 0x67}, {32, true, 0x41},
                                              {33, true, 0x1B}};
  EXPECT_EQ(keys, expected);
  // A valid first line precedes each bad one, so a single bad line must reject the whole script.
  for (const char* bad : {"x press Z", "10 push Z", "10 press", "10 press F13", "10 press Zed",
                          "10 press Z extra", "-1 press Z"}) {
    EXPECT_THROW(ParseInputScript(std::string("5 press Z\n") + bad), EQuorinError) << bad;
  }
  try {
    ParseInputScript("1 press up\n\n3 hold up\n");
    ADD_FAILURE() << "no error";
  } catch (const EQuorinError& e) {
    // The blank line counts, so the number matches what an editor shows.
    EXPECT_STREQ(e.what(), "input script line 3: expected press or release");
  }
}

TEST(ScriptedInput, DeliversByCompletedFramesThenCloses) {
  TVirtualClock clock;
  uint64_t frame = 0;
  TScriptedEventSource source(
      clock, ParseInputScript("0 press alt\n0 press enter\n2 release alt\n"), [&] { return frame; },
      3);
  TPlatformEvent e;
  ASSERT_TRUE(source.Poll(e));
  EXPECT_EQ(e.VirtualKey, 0x12u);
  ASSERT_TRUE(source.Poll(e));
  EXPECT_EQ(e.VirtualKey, 0x0Du);
  EXPECT_TRUE(e.Alt);  // Alt held with it
  // The release belongs to frame 2, so it is held back while the frame count is still 0.
  EXPECT_FALSE(source.Poll(e));
  frame = 2;
  ASSERT_TRUE(source.Poll(e));
  EXPECT_EQ(e.Kind, TEventKind::KeyUp);
  // Waiting advances the virtual clock.
  EXPECT_FALSE(source.Wait(e, 16));
  EXPECT_EQ(clock.NowMs(), 16u);
  // The final constructor argument, 3, is the frame at which the source closes, and Quit is
  // delivered only once.
  frame = 3;
  ASSERT_TRUE(source.Poll(e));
  EXPECT_EQ(e.Kind, TEventKind::Quit);
  EXPECT_FALSE(source.Poll(e));
}

TEST(DisplayText, UsesUtf8AsItStandsElseWindows1252) {
  // 0xED opens a three-byte sequence in UTF-8 and "t" cannot continue it, so the text is read as
  // Windows-1252. The next text is valid UTF-8 and stays unchanged.
  EXPECT_EQ(DisplayText("Sin t\xEDtulo"), "Sin t\xC3\xADtulo");
  EXPECT_EQ(DisplayText("Caf\xC3\xA9"), "Caf\xC3\xA9");
  // 0x81 has no character in Windows-1252 and becomes the replacement character U+FFFD.
  EXPECT_EQ(Cp1252ToUtf8("\x80\x81\x9F"), "\xE2\x82\xAC\xEF\xBF\xBD\xC5\xB8");
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE2\x82"));      // cut short
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x98\x80"));
}

TEST(SdlEvents, TranslationCarriesVirtualKeysAndWindowState) {
  const uint32_t user = SDL_USEREVENT + 3;
  SDL_Event sdl{};
  TPlatformEvent e;
  sdl.type = SDL_KEYDOWN;
  sdl.key.keysym.scancode = SDL_SCANCODE_RETURN;
  sdl.key.keysym.sym = SDLK_RETURN;
  sdl.key.keysym.mod = KMOD_LALT;
  sdl.key.repeat = 1;
  ASSERT_TRUE(TSdlEventSource::Translate(sdl, user, e));
  EXPECT_EQ(e.Kind, TEventKind::KeyDown);
  EXPECT_EQ(e.VirtualKey, 0x0Du);
  EXPECT_TRUE(e.Alt);
  EXPECT_TRUE(e.Repeat);

  // SDL_Event is a union, so it is zeroed before each case to keep fields of the previous one from
  // showing through.
  sdl = SDL_Event{};
  sdl.type = SDL_MOUSEBUTTONUP;
  sdl.button.button = SDL_BUTTON_RIGHT;
  ASSERT_TRUE(TSdlEventSource::Translate(sdl, user, e));
  EXPECT_EQ(e.Kind, TEventKind::KeyUp);
  // Mouse buttons travel as keys: 0x02 is the virtual key of the right button.
  EXPECT_EQ(e.VirtualKey, 0x02u);

  const std::vector<std::pair<uint8_t, TEventKind>> windowEvents = {
      {SDL_WINDOWEVENT_FOCUS_GAINED, TEventKind::FocusGained},
      {SDL_WINDOWEVENT_FOCUS_LOST, TEventKind::FocusLost},
      {SDL_WINDOWEVENT_MINIMIZED, TEventKind::FocusLost},
      {SDL_WINDOWEVENT_EXPOSED, TEventKind::Expose},
      {SDL_WINDOWEVENT_CLOSE, TEventKind::Quit}};
  for (auto [id, kind] : windowEvents) {
    sdl = SDL_Event{};
    sdl.type = SDL_WINDOWEVENT;
    sdl.window.event = id;
    ASSERT_TRUE(TSdlEventSource::Translate(sdl, user, e)) << int(id);
    EXPECT_EQ(e.Kind, kind) << int(id);
  }
  sdl = SDL_Event{};
  sdl.type = SDL_WINDOWEVENT;
  sdl.window.event = SDL_WINDOWEVENT_MOVED;
  // False means the event has no counterpart and is to be dropped.
  EXPECT_FALSE(TSdlEventSource::Translate(sdl, user, e));

  sdl = SDL_Event{};
  sdl.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_TRUE(TSdlEventSource::Translate(sdl, user, e));
  EXPECT_EQ(e.Kind, TEventKind::RenderReset);

  sdl = SDL_Event{};
  // Only the event type passed in as user is the program's own, and its code must arrive
  // unchanged.
  sdl.type = user;
  sdl.user.code = 42;
  ASSERT_TRUE(TSdlEventSource::Translate(sdl, user, e));
  EXPECT_EQ(e.Kind, TEventKind::User);
  EXPECT_EQ(e.Code, 42);
}

}  // namespace
}  // namespace quorin::platform
