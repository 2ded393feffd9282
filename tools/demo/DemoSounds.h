#pragma once
// The demo game's sound effects, synthesized in code, and the PCM wave
// writer that stores them (MS-ADPCM goes through the codec library).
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

std::vector<uint8_t> WritePcmWave(const std::vector<int16_t>& samples, int rate, bool eightBit);

}  // namespace quorin::demo
