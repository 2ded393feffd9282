#pragma once
// What the run-time state asks of the rest of the program: the audio, the
// display and keyboard (frame schedule, mouse, keys, the return to the
// title), the message pool and the fonts of the text renderer. The main
// window hands each service over once at start-up and checks that none is
// missing (Missing); tests hand over headless ones (tests/support/
// HeadlessServices.h). Using a service that was never handed over raises
// EMissingService.
//
//   GameServices().Audio.Set(*audio);             // the main window
//   GameServices().Audio->PlaySound(path, 100, 100, 50);
#include <cstdint>
#include <optional>
#include <string>

#include "audio/GameAudio.h"
#include "base/Required.h"

namespace quorin {

namespace platform {
class IFontSource;
}  // namespace platform

// The cursor relative to the main window's outer rectangle, and that
// rectangle's size.
struct TMouseInWindow {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

// What the display and the platform do for the run-time state.
class IGamePlatform {
 public:
  virtual ~IGamePlatform() = default;
  // The display's frame schedule starts again (after music was started, so
  // the time it took is not made up by dropped frames).
  virtual void ResetTiming() = 0;
  // Nothing when there is no window (headless runs).
  virtual std::optional<TMouseInWindow> MouseInWindow() = 0;
  // The asynchronous key state of a virtual key, and the lowest key code
  // 1..254 held down (0 when none).
  virtual bool IsKeyDown(uint32_t virtualKey) = 0;
  virtual uint32_t LowestKeyDown() = 0;
  // The game returns to the title as after a press of F12, at the display's
  // next turn (never inside the call).
  virtual void RequestTitleReturn() = 0;
};

// The message pool as the run-time state fills it (the level-up and skill
// lines of the actors, later the event messages).
class IMessagePool {
 public:
  virtual ~IMessagePool() = default;
  // Appends one entry (an empty entry ends a page).
  virtual void Push(const std::string& line) = 0;
};
// Movies as the play-movie command plays them.
class IMoviePlayer {
 public:
  virtual ~IMoviePlayer() = default;
  // Plays the movie of that name from the folder "Movie" over the game area
  // (x, y, width, height in game pixels) and returns when it has ended; the
  // game does not run meanwhile. Sound effects and wave music stop for it,
  // and sound effects play again afterwards. False, with one line on stderr,
  // when the movie is missing or cannot be played.
  virtual bool PlayMovie(const std::string& name, int32_t x, int32_t y, int32_t width,
                         int32_t height) = 0;
};

// The title scene's flags that the system state's reserved variable codes
// read and write. Not saved and not reset with the run-time state: a
// continue request outlives the return to the title it comes with.
struct TTitleFlags {
  bool Shown = false;              // the title was prepared at least once
  bool ContinueAvailable = false;  // some slot held a save at its last preparation
  bool ContinueRequest = false;    // the next title starts on its continue line
};

struct TGameServices {
  TRequired<IGameAudio> Audio{"audio"};
  TRequired<IGamePlatform> Platform{"display and keyboard"};
  TRequired<IMessagePool> Messages{"message pool"};
  TRequired<IMoviePlayer> Movies{"movie player"};
  // The fonts of the text renderer. Tools that never draw text run without
  // them; the system state then builds no system graphic.
  platform::IFontSource* Fonts = nullptr;
  TTitleFlags Title;

  void Reset() { *this = TGameServices{}; }
  // The names of the services that were never handed over, comma-separated;
  // empty when every one is there.
  std::string Missing() const;
};

// The program-wide services.
TGameServices& GameServices();

}  // namespace quorin
