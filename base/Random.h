#pragma once
#include <cstdint>

namespace quorin {

// The program's one random generator: a 32-bit linear congruential generator.
// Every draw is one call; callers make their draws in the documented order.
class TRandom {
 public:
  explicit TRandom(uint32_t seed = 0) : seed_(seed) {}
  void Seed(uint32_t seed) { seed_ = seed; }
  uint32_t SeedValue() const { return seed_; }
  // 0 <= result < n; n of 0 gives 0.
  int32_t Next(uint32_t n) {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }
  // Start-up seed from a local time of day.
  static uint32_t SeedFromTime(int hour, int minute, int second, int millisecond) {
    return static_cast<uint32_t>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
  }

 private:
  uint32_t seed_;
};

// The program-wide generator. Tests seed it (or swap it) explicitly.
TRandom& GlobalRandom();
inline int32_t Random(uint32_t n) {
  return GlobalRandom().Next(n);
}

}  // namespace quorin
