#pragma once
#include <SDL.h>

#include <memory>

#include "platform/Joystick.h"

namespace quorin::platform {

// Joystick 0 through SDL: a game controller when SDL knows its mapping
// (left stick and pad, buttons A, B, X, Y, left and right shoulder as
// buttons 1 to 6), else the raw joystick (axes 0 and 1, hat 0, buttons in
// order). Axes read 0..65535 with the centre at 32767. SDL updates the state
// while the event pump runs. After SDL_CONTROLLERDEVICEADDED/REMOVED or
// SDL_JOYDEVICEADDED/REMOVED call Reopen and then the input object's
// CalibrateJoystick.
class TSdlJoystick final : public IJoystick {
 public:
  TSdlJoystick();
  ~TSdlJoystick() override;
  TSdlJoystick(const TSdlJoystick&) = delete;
  TSdlJoystick& operator=(const TSdlJoystick&) = delete;

  void Reopen();
  bool Range(TJoystickRange& range) override;
  bool ReadPosition(TJoystickPosition& position) override;

 private:
  struct TCloseController {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  struct TCloseJoystick {
    void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); }
  };
  bool subsystemReady_ = false;
  std::unique_ptr<SDL_GameController, TCloseController> controller_;
  std::unique_ptr<SDL_Joystick, TCloseJoystick> joystick_;
};

}  // namespace quorin::platform
