// Reads a wave file (MS-ADPCM through the real decoder): no input may crash
// or read out of bounds; bad files raise the wave or decoder error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "audio/AudioErrors.h"
#include "audio/WaveFile.h"
#include "platform/native/FfmpegDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static quorin::platform::TFfmpegAudioDecoder decoder;
  try {
    const quorin::platform::TPcmSound sound =
        quorin::ReadWaveFile(std::span<const uint8_t>(data, size), decoder);
    if (sound.Channels != 1 && sound.Channels != 2) __builtin_trap();
  } catch (const quorin::EInvalidWaveFile&) {
  } catch (const quorin::platform::EAudioDecodeError&) {
  }
  return 0;
}
