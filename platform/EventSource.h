#pragma once
#include <cstdint>

namespace quorin::platform {

enum class TEventKind {
  KeyDown,
  KeyUp,
  FocusGained,  // the game window became the active application
  FocusLost,
  Quit,         // the window was asked to close
  Expose,       // the window needs repainting
  RenderReset,  // the renderer lost its textures; repaint
  User,         // posted by another thread (Code tells what)
};

// One event of the window system, already translated: keys carry the
// Windows virtual-key code the game's tables use.
struct TPlatformEvent {
  TEventKind Kind = TEventKind::User;
  uint32_t VirtualKey = 0;
  bool Alt = false;     // an Alt key was held with this key
  bool Repeat = false;  // auto-repeat of a held key
  int32_t Code = 0;     // user events
};

// Where events come from: the SDL queue, or a script in headless runs.
class IEventSource {
 public:
  virtual ~IEventSource() = default;
  // Takes one pending event; false when there is none.
  virtual bool Poll(TPlatformEvent& event) = 0;
  // Waits up to timeoutMs for an event (0: do not wait). False on time-out.
  virtual bool Wait(TPlatformEvent& event, uint32_t timeoutMs) = 0;
  // Thread-safe: queues a user event for the main thread.
  virtual void PostUser(int32_t code) = 0;
};

}  // namespace quorin::platform
