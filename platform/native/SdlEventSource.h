#pragma once
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/EventSource.h"

namespace quorin::platform {

// The SDL event queue, translated: keys and mouse buttons carry virtual-key
// codes, window focus, close, expose and render resets their own kinds, and
// user events posted from other threads come back with their code. Raw hooks
// see every SDL event first (joystick hot-plugging, for one).
class TSdlEventSource final : public IEventSource {
 public:
  TSdlEventSource();
  ~TSdlEventSource() override;
  TSdlEventSource(const TSdlEventSource&) = delete;
  TSdlEventSource& operator=(const TSdlEventSource&) = delete;

  bool Poll(TPlatformEvent& event) override;
  bool Wait(TPlatformEvent& event, uint32_t timeoutMs) override;
  void PostUser(int32_t code) override;

  void AddRawHook(std::function<void(const SDL_Event&)> hook) { hooks_.push_back(std::move(hook)); }

  // The translation alone (tests).
  static bool Translate(const SDL_Event& sdl, uint32_t userType, TPlatformEvent& event);

 private:
  bool Take(const SDL_Event& sdl, TPlatformEvent& event);

  uint32_t userType_ = 0;
  std::vector<std::function<void(const SDL_Event&)>> hooks_;
};

}  // namespace quorin::platform
