/*
 * Turns SDL's event queue into the program's own events. Poll and Wait pass what they fetch
 * through Take, which shows it to the raw hooks and then gives it to Translate; an event without a
 * counterpart is dropped. PostUser feeds the same queue under the type registered in the
 * constructor, so its codes come back through Poll and Wait.
 */
#include "platform/native/SdlEventSource.h"

#include "base/Errors.h"
#include "platform/native/SdlKeyMapping.h"

namespace quorin::platform {

TSdlEventSource::TSdlEventSource() {
  // If this throws, the destructor does not run, so its SDL_QuitSubSystem only ever pairs with a
  // successful start.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    throw EQuorinError(std::string("Unable to start the event system: ") + SDL_GetError());
  }
  userType_ = SDL_RegisterEvents(1);
}

TSdlEventSource::~TSdlEventSource() {
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

bool TSdlEventSource::Translate(const SDL_Event& sdl, uint32_t userType, TPlatformEvent& event) {
  // Resetting first gives defaults to the fields a case leaves alone, and overwrites the caller's
  // event even when the result is false.
  event = TPlatformEvent{};
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event.Kind = sdl.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
      event.VirtualKey = VirtualKeyFromSdl(sdl.key.keysym.scancode, sdl.key.keysym.sym);
      event.Alt = (sdl.key.keysym.mod & KMOD_ALT) != 0;
      event.Repeat = sdl.key.repeat != 0;
      return event.VirtualKey != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      event.Kind = sdl.type == SDL_MOUSEBUTTONDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
      event.VirtualKey = VirtualKeyFromSdlMouseButton(sdl.button.button);
      return event.VirtualKey != 0;
    case SDL_QUIT:
      event.Kind = TEventKind::Quit;
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      event.Kind = TEventKind::RenderReset;
      return true;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          event.Kind = TEventKind::FocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          event.Kind = TEventKind::FocusLost;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          event.Kind = TEventKind::Expose;
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          event.Kind = TEventKind::Quit;
          return true;
        default:
          return false;
      }
    default:
      // SDL_RegisterEvents returns (Uint32)-1 when it has no type left to give, so neither that
      // value nor 0 may match.
      if (userType != 0 && userType != static_cast<uint32_t>(-1) && sdl.type == userType) {
        event.Kind = TEventKind::User;
        event.Code = sdl.user.code;
        return true;
      }
      return false;
  }
}

bool TSdlEventSource::Take(const SDL_Event& sdl, TPlatformEvent& event) {
  // A hook must not call AddRawHook: growing the vector would invalidate this loop.
  for (const auto& hook : hooks_) hook(sdl);
  return Translate(sdl, userType_, event);
}

bool TSdlEventSource::Poll(TPlatformEvent& event) {
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (Take(sdl, event)) return true;
  }
  return false;
}

bool TSdlEventSource::Wait(TPlatformEvent& event, uint32_t timeoutMs) {
  SDL_Event sdl;
  // An event that translates to nothing ends the blocking wait; Poll then drains the queue without
  // blocking, so false can come before the timeout.
  if (SDL_WaitEventTimeout(&sdl, static_cast<int>(timeoutMs)) && Take(sdl, event)) return true;
  return Poll(event);
}

void TSdlEventSource::PostUser(int32_t code) {
  SDL_Event sdl{};
  sdl.type = userType_;
  sdl.user.code = code;
  SDL_PushEvent(&sdl);
}

}  // namespace quorin::platform
