#pragma once
#include <functional>
#include <memory>

#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/EventSource.h"
#include "platform/Joystick.h"
#include "platform/Movie.h"
#include "shell/CommandLine.h"

namespace quorin {

// The platform pieces one run uses: the real window, clock, sound card and
// joystick, or their headless stand-ins (virtual clock, scripted keys, no
// window, no sound device).
struct TPlatformServices {
  std::unique_ptr<platform::IClock> Clock;
  std::unique_ptr<platform::IDisplay> Display;
  std::unique_ptr<platform::IEventSource> Events;
  std::unique_ptr<platform::IJoystick> Joystick;  // may be null
  platform::TAudioSystem Audio;
  // The movie codecs (the same in headless runs, so movies show there too).
  std::unique_ptr<platform::IMovieDecoder> Movies;
  bool Headless = false;
  // Headless: virtual milliseconds charged per game update.
  uint32_t UpdateCostMs = 0;
  // Set by the main window: the number of completed frame waits (scripted
  // keys are keyed to it).
  std::function<uint64_t()> FrameCounter;
  // Headless: the clock to advance.
  platform::TVirtualClock* VirtualClock = nullptr;
  // Native: registers what to do after a joystick was plugged in or removed
  // (the joystick is reopened first).
  std::function<void(std::function<void()>)> OnJoystickChange;
};

// Builds the services for a run. Headless reads the input script (raises
// EQuorinError when it cannot be read or parsed).
std::unique_ptr<TPlatformServices> MakeHeadlessServices(const TCommandLine& line);
std::unique_ptr<TPlatformServices> MakeNativeServices(const TCommandLine& line);

// An error box before any window exists (headless: stderr only).
void ShowStartUpError(bool headless, const std::string& caption, const std::string& text);

}  // namespace quorin
