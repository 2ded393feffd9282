#pragma once
// Where a window or a scene writes an outcome (the chosen choice, the end of
// a battle, a shop's deal) for the script that asked for it. A slot names
// the script's interpreter, the frame and the indentation; the interpreter
// that handed it out writes the value into that frame's branch state, or
// drops it when the frame has gone. Nothing ever keeps a pointer into a
// script's frame.
#include <cstdint>
#include <map>

namespace quorin {

struct TResultSlot {
  int32_t Interpreter = 0;  // 0: no slot
  uint32_t FrameSerial = 0;
  int32_t Indentation = 0;
  bool Empty() const { return Interpreter == 0; }
};

// An interpreter that hands out result slots.
class IResultSlotOwner {
 public:
  virtual ~IResultSlotOwner() = default;
  // Writes the value into the branch state of the frame with that serial at
  // that indentation; false when the frame is no longer on the stack.
  virtual bool StoreResult(uint32_t frameSerial, int32_t indentation, uint8_t value) = 0;
};

// The interpreters by number, so that a slot can be resolved when its
// outcome arrives.
class TResultSlots {
 public:
  // Numbers are 1 or more; registering a number again replaces its owner.
  void Register(int32_t interpreter, IResultSlotOwner& owner);
  void Unregister(int32_t interpreter);
  // False for an empty slot, an unknown interpreter or a frame that has gone.
  bool Store(const TResultSlot& slot, uint8_t value) const;

 private:
  std::map<int32_t, IResultSlotOwner*> owners_;  // not owned
};

}  // namespace quorin
