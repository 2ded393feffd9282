#pragma once
// The demo game's sound effects, synthesized in code.
#include <cstdint>
#include <string>
#include <vector>

namespace quorin::demo {

inline constexpr int kSoundRate = 22050;

struct TSoundEffect {
  std::string Name;
  std::vector<int16_t> Samples;  // mono, kSoundRate per second
  bool Adpcm = false;            // stored as MS-ADPCM instead of PCM
  bool EightBit = false;         // PCM stored as unsigned 8-bit
};

std::vector<TSoundEffect> MakeSoundEffects();

}  // namespace quorin::demo
