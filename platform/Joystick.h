#pragma once
#include <cstdint>

namespace quorin::platform {

// Axis range of a joystick, unsigned like the classic joystick interface.
struct TJoystickRange {
  uint32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

// One reading: axis positions inside the range, and the buttons with bit 0
// for button 1, bit 1 for button 2 and so on.
struct TJoystickPosition {
  uint32_t X = 0, Y = 0;
  uint32_t Buttons = 0;
};

// The first joystick or game controller.
class IJoystick {
 public:
  virtual ~IJoystick() = default;
  // False when there is no device.
  virtual bool Range(TJoystickRange& range) = 0;
  // False when the device cannot be read now.
  virtual bool ReadPosition(TJoystickPosition& position) = 0;
};

// A joystick whose reading tests set directly.
class TFakeJoystick final : public IJoystick {
 public:
  bool Present = true;
  bool Readable = true;
  TJoystickRange Limits{0, 65535, 0, 65535};
  TJoystickPosition Position{32767, 32767, 0};
  bool Range(TJoystickRange& range) override {
    range = Limits;
    return Present;
  }
  bool ReadPosition(TJoystickPosition& position) override {
    position = Position;
    return Present && Readable;
  }
};

}  // namespace quorin::platform
