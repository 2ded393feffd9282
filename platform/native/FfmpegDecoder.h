#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDecoder.h"

namespace quorin::platform {

// The codec library's decoders: MS-ADPCM blocks to exact PCM, MP3 files as
// streams of stereo floats at the file's rate.
class TFfmpegAudioDecoder final : public IAudioDecoder {
 public:
  TPcmSound DecodeMsAdpcm(const TWaveFormat& format, std::span<const uint8_t> data) override;
  std::unique_ptr<IAudioStream> OpenMp3(const std::string& path) override;
};

// Encoders for making test fixtures and sample files from generated sound.
// A whole MS-ADPCM wave file (with "fact" chunk); the last block is padded.
std::vector<uint8_t> EncodeMsAdpcmWave(const TPcmSound& sound, int blockAlign = 1024);
// A whole MP3 file (plain frames), or empty when no MP3 encoder exists.
std::vector<uint8_t> EncodeMp3(const TPcmSound& sound, int bitRate = 128000);
bool HaveMp3Encoder();

}  // namespace quorin::platform
