/*
 * Reads the first SDL device as one stick position and a button mask. Reopen picks the device and
 * leaves at most one of the two handles set, and Range and ReadPosition go by which one that is.
 * Without the subsystem or a device both handles stay empty and the reads return false.
 */
#include "platform/native/SdlJoystick.h"

#include <iterator>

namespace quorin::platform {

namespace {

// Shifts the signed axis into 0..65535: -32768 gives 0, 0 gives 32768 and 32767 gives 65535.
uint32_t AxisToUnsigned(Sint16 value) {
  return static_cast<uint32_t>(int32_t{value} + 32768);
}

}  // namespace

TSdlJoystick::TSdlJoystick() {
  subsystemReady_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
  Reopen();
}

TSdlJoystick::~TSdlJoystick() {
  // The handles are closed by hand because the members' own destructors run after this body, when
  // the subsystem has already been shut down.
  controller_.reset();
  joystick_.reset();
  if (subsystemReady_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

void TSdlJoystick::Reopen() {
  controller_.reset();
  joystick_.reset();
  if (!subsystemReady_ || SDL_NumJoysticks() < 1) return;
  if (SDL_IsGameController(0)) {
    controller_.reset(SDL_GameControllerOpen(0));
    // A controller that fails to open falls through to the raw joystick.
    if (controller_) return;
  }
  joystick_.reset(SDL_JoystickOpen(0));
}

bool TSdlJoystick::Range(TJoystickRange& range) {
  if (!controller_ && !joystick_) return false;
  range = TJoystickRange{0, 65535, 0, 65535};
  return true;
}

bool TSdlJoystick::ReadPosition(TJoystickPosition& position) {
  // Centred with no buttons, so a false return still leaves a neutral position.
  position = TJoystickPosition{32767, 32767, 0};
  if (SDL_GameController* c = controller_.get()) {
    if (!SDL_GameControllerGetAttached(c)) return false;
    position.X = AxisToUnsigned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    position.Y = AxisToUnsigned(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    // The pad overrides the stick with full deflection; with opposite directions held, the later
    // test wins, so right beats left and down beats up.
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) position.X = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) position.X = 65535;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) position.Y = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) position.Y = 65535;
    const SDL_GameControllerButton order[] = {SDL_CONTROLLER_BUTTON_A,
                                              SDL_CONTROLLER_BUTTON_B,
                                              SDL_CONTROLLER_BUTTON_X,
                                              SDL_CONTROLLER_BUTTON_Y,
                                              SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                              SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                              SDL_CONTROLLER_BUTTON_BACK,
                                              SDL_CONTROLLER_BUTTON_START};
    // The place in the list is the bit number: the right shoulder, at index 5, sets bit 5, value
    // 32.
    for (uint32_t i = 0; i < std::size(order); ++i) {
      if (SDL_GameControllerGetButton(c, order[i])) position.Buttons |= 1u << i;
    }
    return true;
  }
  SDL_Joystick* j = joystick_.get();
  if (!j || !SDL_JoystickGetAttached(j)) return false;
  // A device with fewer than two axes keeps the centre unless its hat moves it.
  if (SDL_JoystickNumAxes(j) >= 2) {
    position.X = AxisToUnsigned(SDL_JoystickGetAxis(j, 0));
    position.Y = AxisToUnsigned(SDL_JoystickGetAxis(j, 1));
  }
  if (SDL_JoystickNumHats(j) >= 1) {
    const Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_LEFT) position.X = 0;
    if (hat & SDL_HAT_RIGHT) position.X = 65535;
    if (hat & SDL_HAT_UP) position.Y = 0;
    if (hat & SDL_HAT_DOWN) position.Y = 65535;
  }
  const int buttons = SDL_JoystickNumButtons(j);
  // Buttons past the 32nd are ignored, as the shifted 32-bit value has no bit for them.
  for (int i = 0; i < buttons && i < 32; ++i) {
    if (SDL_JoystickGetButton(j, i)) position.Buttons |= 1u << i;
  }
  return true;
}

}  // namespace quorin::platform
