#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/AudioDecoder.h"

namespace quorin {

// Reads a RIFF wave file into PCM: 8- or 16-bit PCM as it stands (8-bit made
// signed 16-bit), MS-ADPCM decoded through the decoder to exactly the samples
// the file holds (its "fact" count when it gives one). Chunks are skipped by
// their size alone. Raises EInvalidWaveFile for anything else: no "fmt "
// chunk before "data", a short format, unsupported tags, bit depths or
// channel counts, a zero rate or block alignment, data past the end.
platform::TPcmSound ReadWaveFile(std::span<const uint8_t> bytes, platform::IAudioDecoder& decoder);

// A PCM wave file of the sound's channels and rate, 16-bit or (unsigned)
// 8-bit samples; the one wave writer of the program (tools, the demo game).
std::vector<uint8_t> WritePcmWaveFile(const platform::TPcmSound& sound, int bitsPerSample = 16);

}  // namespace quorin
