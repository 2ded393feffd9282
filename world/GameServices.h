#pragma once
// The one place where the run-time state reaches the rest of the program:
// the audio facade, the display's frame schedule, the title scene's flags,
// the mouse and key state, the message pool, and hooks into parts of the
// world and the battle that live elsewhere. Every member may be left empty
// (tests, tools); an empty member makes its service do nothing, and a hook
// without a function answers its documented default.
//
//   GameServices().Audio = FacadeAudio(audio);             // main window
//   GameServices().ResetTiming = [&] { draw.ResetTiming(); };
//   GameServices().Keys = &platform::KeyState();
//   if (GameServices().TakeTitleReset()) draw.RequestReset();   // once a frame
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "audio/GameAudio.h"

namespace quorin {

namespace platform {
class IFontSource;
class TKeyState;
}  // namespace platform

// The cursor relative to the main window's outer rectangle, and that
// rectangle's size.
struct TMouseInWindow {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

struct TGameServices {
  // --- Platform and foundation -------------------------------------------
  std::shared_ptr<IGameAudio> Audio;  // music and sounds
  // Fonts of the text renderer; the system state builds its system graphic
  // only when this is set.
  platform::IFontSource* Fonts = nullptr;
  platform::TKeyState* Keys = nullptr;  // asynchronous key state
  // The display's ResetTiming (after starting music).
  std::function<void()> ResetTiming;
  std::function<std::optional<TMouseInWindow>()> Mouse;

  // --- Title and restart ----------------------------------------------------
  // Written by the title scene at every preparation.
  bool TitleShown = false;
  bool ContinueAvailable = false;
  // The title starts on its continue line and opens the load screen.
  bool TitleContinueRequest = false;
  // A return to the title as after F12 was asked for. The main window polls
  // it with TakeTitleReset once a frame and raises the display's reset.
  bool TitleResetRequested = false;
  bool TakeTitleReset() {
    const bool requested = TitleResetRequested;
    TitleResetRequested = false;
    return requested;
  }

  // --- Messages -------------------------------------------------------------
  // Appends one entry to the message pool (an empty entry ends a page).
  std::function<void(const std::string&)> PushMessage;

  // --- The field (built by later parts of the world) -------------------------
  // Every map event re-chooses its page.
  std::function<void()> RefreshAllEvents;

  void Reset() { *this = TGameServices{}; }

  // Hook answers with their defaults.
  void Message(const std::string& text) const {
    if (PushMessage) PushMessage(text);
  }
  void RefreshEvents() const {
    if (RefreshAllEvents) RefreshAllEvents();
  }
};

// The program-wide services.
TGameServices& GameServices();

}  // namespace quorin
