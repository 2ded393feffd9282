/*
 * Logs messages and resets in one list in call order, so a reset can be placed between the
 * messages around it.
 */
#include "platform/MidiOutput.h"

#include <algorithm>

namespace quorin::platform {

void TRecordingMidiOutput::SendShort(uint32_t message) {
  entries_.push_back(TEntry{Now(), message, {}, false});
}

void TRecordingMidiOutput::SendSysEx(std::span<const uint8_t> message) {
  // Copies the bytes, so the caller's buffer may go afterwards.
  entries_.push_back(TEntry{Now(), 0, {message.begin(), message.end()}, false});
}

void TRecordingMidiOutput::Reset() {
  entries_.push_back(TEntry{Now(), 0, {}, true});
}

void TRecordingMidiOutput::Render(float* buffer, size_t frames) {
  // Two floats per frame, left and right.
  std::fill(buffer, buffer + frames * 2, 0.0f);
}

}  // namespace quorin::platform
