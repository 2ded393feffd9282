#pragma once
#include <cstdint>

namespace quorin::platform {

// Monotonic millisecond clock. 64 bits, so it never wraps in practice.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual uint64_t NowMs() = 0;
  // Sleep about ms milliseconds (a virtual clock simply advances).
  virtual void SleepMs(uint32_t ms) = 0;
};

// Deterministic clock for headless runs and tests: time moves only when
// slept or advanced.
class TVirtualClock final : public IClock {
 public:
  explicit TVirtualClock(uint64_t start = 0) : now_(start) {}
  uint64_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override { now_ += ms; }
  void Advance(uint64_t ms) { now_ += ms; }

 private:
  uint64_t now_;
};

}  // namespace quorin::platform
