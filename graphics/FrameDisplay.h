#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "graphics/Board.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/EventPump.h"
#include "platform/Movie.h"

namespace quorin {

using platform::TScreenMode;

// Raised when the application is terminating while the game loop runs; it
// unwinds everything and is never shown to the user.
class EKireloDrawAbort final : public EQuorinUnwind {
 public:
  const char* what() const noexcept override { return "application terminating"; }
};

// Unwinds the running main routine back to the idle handler, which starts it
// again: the game restarts at the title.
class EKireloDrawReset final : public EQuorinUnwind {
 public:
  const char* what() const noexcept override { return "game reset"; }
};

// Virtual-key codes of the system keys.
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkF4 = 0x73;
inline constexpr uint32_t kVkF5 = 0x74;
inline constexpr uint32_t kVkF12 = 0x7B;
// The user event that returns the game to the title as F12 does.
inline constexpr int32_t kTitleReturnEvent = 0x7B;

// The display component: owns the board every scene draws into, shows it,
// paces the game against the millisecond clock (a schedule of whole seconds
// so the fraction of FramePeriod never accumulates), handles the system keys
// and runs the game's main routine from the idle handler.
class TKireloDraw {
 public:
  TKireloDraw(platform::IDisplay& display, platform::IClock& clock, platform::TEventPump& pump);
  ~TKireloDraw();
  TKireloDraw(const TKireloDraw&) = delete;
  TKireloDraw& operator=(const TKireloDraw&) = delete;

  // Properties. Values before Initialize are only stored.
  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int rate);  // 0 or less is ignored
  int MaxLag() const { return maxLag_; }
  void SetMaxLag(int frames);  // below 2 is stored as 1
  TScreenMode ScreenMode() const { return screenMode_; }
  void SetScreenMode(TScreenMode mode);
  bool ScreenZoom() const { return screenZoom_; }
  void SetScreenZoom(bool zoom);
  bool LowResolution() const { return lowResolution_; }
  void SetLowResolution(bool low);

  // The game's main routine, called from Idle.
  std::function<void()> OnMain;
  // After every rebuild of the display.
  std::function<void()> OnModeChange;
  // The main window's close handler, run once when a close is requested.
  std::function<void()> OnCloseQuery;
  // After every completed WaitFrame, with the number completed so far.
  std::function<void(uint64_t)> OnFrameWaited;

  // Hooks into the event pump and builds the display.
  void Initialize();

  TKireloBoard& Board() { return *board_; }
  const platform::TRect& DestRect() const { return destRect_; }

  int64_t ElapsedTime() const;
  int LagFrames() const;
  void Present();
  void WaitFrame();
  void ResetTiming();
  // Dispatches pending events; raises EKireloDrawAbort once the application
  // is terminating.
  void ProcessMessages();
  [[noreturn]] void RequestReset();
  // The game returns to the title as after a press of F12: at the next turn
  // of the event pump while the main routine runs, never inside this call.
  void PostTitleReturn();
  void ToggleScreenMode();

  // One idle call: runs OnMain then WaitFrame, unless already inside;
  // swallows EKireloDrawReset (the game restarts at the next call). Every
  // other exception passes on.
  void Idle();
  bool InMain() const { return inMain_; }
  bool Active() const { return active_; }
  bool Terminated() const { return terminated_; }
  // Asks the application to end: runs OnCloseQuery once; the next
  // ProcessMessages raises EKireloDrawAbort.
  void Terminate();

  // Plays a movie over the game area, (x, y, width, height) in game
  // coordinates, and returns when it has ended; the game does not run
  // meanwhile. Its pictures are composed onto the board (and drawn sharper
  // above it where the display allows), its sound goes to sound. The system
  // keys work; F12 stops the movie and restarts the game; while the window
  // is inactive the movie pauses. A movie that cannot be opened returns
  // false with one line on stderr; a damaged one ends where it can no
  // longer be read.
  bool PlayMovie(const std::string& path, int x, int y, int width, int height,
                 platform::IMovieDecoder& decoder, platform::IMovieSound& sound);
  bool MoviePlaying() const { return moviePlaying_; }
  // The movie's rectangle in game coordinates; all zero when none plays.
  const platform::TRect& MovieRect() const { return movieRect_; }

  // The application's error handler: leaves full screen and shows the text
  // in an error box captioned with the title.
  void ShowError(const std::string& caption, const std::string& text);

  uint64_t CompletedFrames() const { return completedFrames_; }
  int64_t FrameBase() const { return frameBase_; }
  int FrameCount() const { return frameCount_; }
  double FramePeriod() const { return framePeriod_; }

 private:
  void ApplyScreenMode();
  void HandleEvent(const platform::TPlatformEvent& event);
  void HandleSystemKey(const platform::TPlatformEvent& event);
  double DueTime() const { return static_cast<double>(frameBase_) + frameCount_ * framePeriod_; }
  void WaitUntilDue();
  // The movie's current picture onto the board, and shown.
  void ShowMoviePicture(platform::IMovie& movie);
  void PauseMovie(bool paused);

  platform::IDisplay& display_;
  platform::IClock& clock_;
  platform::TEventPump& pump_;
  std::unique_ptr<TKireloBoard> board_;
  platform::TRect destRect_{0, 0, 320, 240};
  int frameRate_ = 20;
  int maxLag_ = 4;
  double framePeriod_ = 50.0;
  TScreenMode screenMode_ = TScreenMode::smFullScreen;
  bool screenZoom_ = false;
  bool lowResolution_ = true;
  bool initialized_ = false;
  bool inMain_ = false;
  bool active_ = true;
  bool terminated_ = false;
  uint64_t timeBase_ = 0;
  int64_t frameBase_ = 0;
  int frameCount_ = 0;
  uint64_t completedFrames_ = 0;

  // The movie playing, if any.
  bool moviePlaying_ = false;
  platform::TRect movieRect_{};
  platform::IMovieSound* movieSound_ = nullptr;
  bool moviePaused_ = false;
  int64_t moviePauseStart_ = 0;
  int64_t moviePausedMs_ = 0;
  std::vector<uint16_t> moviePicture_;  // board resolution
  std::vector<uint16_t> movieOverlay_;  // display resolution
  int movieOverlayScale_ = 0;
};

}  // namespace quorin
