/*
 * Looks the interpreter up only when its value arrives; the map holds bare pointers, so an owner
 * must unregister before it is destroyed.
 */
#include "world/ResultSlots.h"

namespace quorin {

void TResultSlots::Register(int32_t interpreter, IResultSlotOwner& owner) {
  if (interpreter >= 1) owners_[interpreter] = &owner;
}

void TResultSlots::Unregister(int32_t interpreter) {
  owners_.erase(interpreter);
}

bool TResultSlots::Store(const TResultSlot& slot, uint8_t value) const {
  if (slot.Empty()) return false;
  const auto it = owners_.find(slot.Interpreter);
  return it != owners_.end() && it->second->StoreResult(slot.FrameSerial, slot.Indentation, value);
}

}  // namespace quorin
