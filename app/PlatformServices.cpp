/*
 * Assembles the set of platform objects for a run, either headless or native, and hands it to the
 * caller as one owning structure. The parts refer to each other through plain pointers and
 * references, which hold because the structure and its parts live on the heap and moving a
 * unique_ptr does not move its object. The main window later fills in FrameCounter and calls
 * OnJoystickChange.
 */
#include "app/PlatformServices.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/Errors.h"
#include "base/SettingsStore.h"
#include "platform/DisplayText.h"
#include "platform/HeadlessDisplay.h"
#include "platform/ScriptedInput.h"
#include "platform/SteadyClock.h"
#include "platform/native/FfmpegMovie.h"
#include "platform/native/NativeAudio.h"
#include "platform/native/SdlDisplay.h"
#include "platform/native/SdlEventSource.h"
#include "platform/native/SdlJoystick.h"

namespace quorin {

namespace {

// Reads the whole file in binary mode, so the parser gets the bytes unchanged, line ends included.
std::string ReadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EQuorinError("Cannot read the input script " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::unique_ptr<TPlatformServices> MakeHeadlessServices(const TCommandLine& line) {
  auto services = std::make_unique<TPlatformServices>();
  services->Headless = true;
  services->UpdateCostMs = line.UpdateCostMs;
  // The clock stays in a local until the event source and audio have taken their references to it.
  // As the first member of the structure it is also destroyed last, after its users.
  auto clock = std::make_unique<platform::TVirtualClock>();
  services->VirtualClock = clock.get();
  std::vector<platform::TScriptedKey> keys;
  if (!line.InputFile.empty()) keys = platform::ParseInputScript(ReadScript(line.InputFile));
  TPlatformServices* raw = services.get();
  // FrameCounter is not set yet, so the callback looks it up on each call and answers 0 until the
  // main window has supplied it.
  services->Events = std::make_unique<platform::TScriptedEventSource>(
      *clock, std::move(keys), [raw] { return raw->FrameCounter ? raw->FrameCounter() : 0; },
      line.Frames);
  services->Display = std::make_unique<platform::THeadlessDisplay>();
  services->Movies = std::make_unique<platform::TFfmpegMovieDecoder>();
  services->Audio =
      line.NoAudio ? platform::SilentAudioSystem() : platform::HeadlessAudioSystem(*clock);
  services->Clock = std::move(clock);
  return services;
}

std::unique_ptr<TPlatformServices> MakeNativeServices(const TCommandLine& line) {
  auto services = std::make_unique<TPlatformServices>();
  services->Clock = std::make_unique<platform::TSteadyClock>();
  services->Events = std::make_unique<platform::TSdlEventSource>();
  services->Display = std::make_unique<platform::TSdlDisplay>();
  services->Movies = std::make_unique<platform::TFfmpegMovieDecoder>();
  auto joystick = std::make_unique<platform::TSdlJoystick>();
  // A plain pointer for the hook below, since ownership moves into the structure on the next line.
  platform::TSdlJoystick* joy = joystick.get();
  services->Joystick = std::move(joystick);
  // The soundfont is a setting of the per-user settings file.
  platform::TNativeAudioSettings audio =
      platform::TNativeAudioSettings::FromSettings(SettingsStore());
  audio.NoAudio = line.NoAudio;
  services->Audio = platform::NativeAudioSystem(audio);
  // The cast holds because Events was created as this very type above.
  auto* events = static_cast<platform::TSdlEventSource*>(services->Events.get());
  services->OnJoystickChange = [events, joy](std::function<void()> calibrate) {
    events->AddRawHook([joy, calibrate](const SDL_Event& e) {
      // Devices coming or going as controller or as plain joystick are both handled. Reopening
      // comes first, so that the calibration meets the current device.
      if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED ||
          e.type == SDL_JOYDEVICEADDED || e.type == SDL_JOYDEVICEREMOVED) {
        joy->Reopen();
        calibrate();
      }
    });
  };
  return services;
}

void ShowStartUpError(bool headless, const std::string& caption, const std::string& text) {
  if (headless) {
    std::fprintf(stderr, "%s: %s\n", platform::DisplayText(caption).c_str(),
                 platform::DisplayText(text).c_str());
  } else {
    platform::ShowErrorBox(caption, text);
  }
}

}  // namespace quorin
