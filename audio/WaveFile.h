#pragma once
#include <cstdint>
#include <span>

#include "platform/AudioDecoder.h"

namespace quorin {

// Reads a RIFF wave file into PCM: 8- or 16-bit PCM as it stands (8-bit made
// signed 16-bit), MS-ADPCM decoded through the decoder to exactly the samples
// the file holds (its "fact" count when it gives one). Chunks are skipped by
// their size alone. Raises EInvalidWaveFile for anything else: no "fmt "
// chunk before "data", a short format, unsupported tags, bit depths or
// channel counts, a zero rate or block alignment, data past the end.
platform::TPcmSound ReadWaveFile(std::span<const uint8_t> bytes, platform::IAudioDecoder& decoder);

}  // namespace quorin
