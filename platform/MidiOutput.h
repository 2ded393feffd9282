#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/Clock.h"

namespace quorin::platform {

// A MIDI output. Short messages are packed: status in bits 0..7, first data
// byte in bits 8..15, second in bits 16..23. System-exclusive messages are
// passed whole, from the F0 byte on (normally ending with F7).
class IMidiOutput {
 public:
  virtual ~IMidiOutput() = default;
  virtual void SendShort(uint32_t message) = 0;
  virtual void SendSysEx(std::span<const uint8_t> message) = 0;
  // Silences everything and returns the device to its power-on state.
  virtual void Reset() = 0;
};

// A MIDI output that makes sound in software: Render writes (not adds) the
// next frames of interleaved stereo floats at the rate it was opened with.
// Messages and rendering may come from different threads.
class IMidiSynth : public IMidiOutput {
 public:
  virtual void Render(float* buffer, size_t frames) = 0;
};

// Headless sink: records every message (with the clock's time when a clock
// is given) and renders silence.
class TRecordingMidiOutput final : public IMidiSynth {
 public:
  struct TEntry {
    uint64_t TimeMs = 0;
    uint32_t Short = 0;          // 0 for system-exclusive messages and resets
    std::vector<uint8_t> SysEx;  // the whole message, F0 first
    bool IsReset = false;
  };

  explicit TRecordingMidiOutput(IClock* clock = nullptr) : clock_(clock) {}
  void SendShort(uint32_t message) override;
  void SendSysEx(std::span<const uint8_t> message) override;
  void Reset() override;
  void Render(float* buffer, size_t frames) override;

  const std::vector<TEntry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }
  // Keeps at most limit entries (later ones are only counted), so a long
  // headless run does not grow without bound.
  void SetLimit(size_t limit) { limit_ = limit; }
  uint64_t Count() const { return count_; }

 private:
  uint64_t Now() const { return clock_ ? clock_->NowMs() : 0; }
  void Add(TEntry entry);
  IClock* clock_;
  std::vector<TEntry> entries_;
  size_t limit_ = std::numeric_limits<size_t>::max();
  uint64_t count_ = 0;
};

}  // namespace quorin::platform
