#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"

namespace quorin::platform {

// Raised when compressed audio cannot be decoded; the message says why.
class EAudioDecodeError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// Decoded sound: interleaved signed 16-bit samples.
struct TPcmSound {
  int Channels = 1;
  int SampleRate = 0;
  std::vector<int16_t> Samples;
  size_t Frames() const { return Channels > 0 ? Samples.size() / Channels : 0; }
};

// The format block of a wave file ("fmt " chunk); Extra holds the bytes after
// the 18-byte header (for MS-ADPCM: samples per block and coefficients).
struct TWaveFormat {
  uint16_t Tag = 0;
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
  std::vector<uint8_t> Extra;
};

// A compressed file decoded piece by piece into stereo floats at its own rate.
class IAudioStream {
 public:
  virtual ~IAudioStream() = default;
  virtual int SampleRate() const = 0;
  // Decodes up to frames stereo frames; fewer only at the end, 0 after it.
  virtual size_t Read(float* buffer, size_t frames) = 0;
  // Starts again from the first frame.
  virtual void Rewind() = 0;
};

// The codecs. Both raise EAudioDecodeError on bad or unsupported data.
class IAudioDecoder {
 public:
  virtual ~IAudioDecoder() = default;
  // Every sample the blocks hold, in the format's channel count and rate.
  virtual TPcmSound DecodeMsAdpcm(const TWaveFormat& format, std::span<const uint8_t> data) = 0;
  // Opens an MP3 file for streaming; a file that is not MP3 fails here.
  virtual std::unique_ptr<IAudioStream> OpenMp3(const std::string& path) = 0;
};

// No codec library: every request fails.
class TNoAudioDecoder final : public IAudioDecoder {
 public:
  TPcmSound DecodeMsAdpcm(const TWaveFormat& format, std::span<const uint8_t> data) override;
  std::unique_ptr<IAudioStream> OpenMp3(const std::string& path) override;
};

}  // namespace quorin::platform
