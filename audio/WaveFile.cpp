/*
 * Turns RIFF wave bytes into signed 16-bit samples and writes such samples back as PCM files.
 * Reading runs forward through the chunks with one shared offset: the format is found and checked
 * first, then the data, which is either converted here or handed to the decoder. Bad input ends in
 * EInvalidWaveFile at the step that meets it, so the later steps rely on what the earlier ones
 * checked.
 */
#include "audio/WaveFile.h"

#include <cstring>
#include <optional>

#include "audio/AudioErrors.h"

namespace quorin {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagMsAdpcm = 2;

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct TChunk {
  size_t Offset = 0;
  uint32_t Size = 0;
};

// Finds the next chunk with the identifier from offset on; moves offset past it.
std::optional<TChunk> FindChunk(std::span<const uint8_t> bytes, size_t& offset, const char* id,
                                std::optional<TChunk>* fact = nullptr) {
  // A full 8-byte header must remain, which also keeps body within the file and the subtractions
  // below from wrapping. A "fmt " chunk of 16 bytes at offset 12 has its body at 20 and leaves
  // offset at 36.
  while (offset + 8 <= bytes.size()) {
    const uint32_t size = Le32(bytes, offset + 4);
    const bool match = std::memcmp(bytes.data() + offset, id, 4) == 0;
    const bool isFact = std::memcmp(bytes.data() + offset, "fact", 4) == 0;
    const size_t body = offset + 8;
    // The size of a matching chunk is not checked here: the caller must compare it with the bytes
    // left before reading the body. An offset moved past the end makes the next search throw.
    if (match) {
      offset = body + size;
      return TChunk{body, size};
    }
    // Kept only when its four-byte count lies inside the file, so the caller can read it
    // unchecked; a later "fact" replaces an earlier one.
    if (isFact && fact && size >= 4 && size <= bytes.size() - body) *fact = TChunk{body, size};
    if (size > bytes.size() - body) break;
    offset = body + size;
  }
  // A failed search throws and never returns an empty optional, which is why the callers
  // dereference the result directly.
  throw EInvalidWaveFile();
}

platform::TWaveFormat ReadFormat(std::span<const uint8_t> bytes, const TChunk& chunk) {
  if (chunk.Size < 16 || chunk.Size > bytes.size() - chunk.Offset) throw EInvalidWaveFile();
  platform::TWaveFormat f;
  const size_t at = chunk.Offset;
  f.Tag = Le16(bytes, at);
  f.Channels = Le16(bytes, at + 2);
  f.SamplesPerSec = Le32(bytes, at + 4);
  f.AvgBytesPerSec = Le32(bytes, at + 8);
  f.BlockAlign = Le16(bytes, at + 12);
  f.BitsPerSample = Le16(bytes, at + 14);
  // Bytes 16 and 17 are stepped over, and what follows them goes to Extra: a 50-byte chunk gives
  // 32 bytes, one of 16 to 18 bytes none.
  if (chunk.Size > 18) {
    f.Extra.assign(bytes.begin() + at + 18, bytes.begin() + at + chunk.Size);
  }
  if (f.Tag != kTagPcm && f.Tag != kTagMsAdpcm) throw EInvalidWaveFile();
  if (f.Channels != 1 && f.Channels != 2) throw EInvalidWaveFile();
  if (f.SamplesPerSec == 0 || f.BlockAlign == 0) throw EInvalidWaveFile();
  if (f.Tag == kTagPcm && f.BitsPerSample != 8 && f.BitsPerSample != 16) throw EInvalidWaveFile();
  if (f.Tag == kTagMsAdpcm && f.BitsPerSample != 4) throw EInvalidWaveFile();
  return f;
}

platform::TPcmSound ConvertPcm(const platform::TWaveFormat& f, std::span<const uint8_t> data) {
  platform::TPcmSound sound;
  sound.Channels = f.Channels;
  sound.SampleRate = static_cast<int>(f.SamplesPerSec);
  // Frames are counted by their real size (not BlockAlign, which files may get wrong).
  const size_t frameBytes = size_t{f.Channels} * (f.BitsPerSample / 8);
  // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2
  // frames. ReadFormat has ruled out a zero frameBytes.
  const size_t frames = data.size() / frameBytes;
  sound.Samples.resize(frames * f.Channels);
  if (f.BitsPerSample == 8) {
    for (size_t i = 0; i < sound.Samples.size(); ++i) {
      // Unsigned 0, 128 and 255 become -32768, 0 and 32512.
      sound.Samples[i] = static_cast<int16_t>((int{data[i]} - 128) * 256);
    }
  } else {
    for (size_t i = 0; i < sound.Samples.size(); ++i) {
      sound.Samples[i] = static_cast<int16_t>(Le16(data, i * 2));
    }
  }
  return sound;
}

}  // namespace

platform::TPcmSound ReadWaveFile(std::span<const uint8_t> bytes, platform::IAudioDecoder& decoder) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    throw EInvalidWaveFile();
  }
  size_t offset = 12;
  std::optional<TChunk> fact;
  const TChunk fmtChunk = *FindChunk(bytes, offset, "fmt ");
  const platform::TWaveFormat format = ReadFormat(bytes, fmtChunk);
  const TChunk dataChunk = *FindChunk(bytes, offset, "data", &fact);
  if (dataChunk.Size > bytes.size() - dataChunk.Offset) throw EInvalidWaveFile();
  const std::span<const uint8_t> data = bytes.subspan(dataChunk.Offset, dataChunk.Size);
  if (format.Tag == kTagPcm) return ConvertPcm(format, data);

  platform::TPcmSound sound = decoder.DecodeMsAdpcm(format, data);
  if (sound.Channels != format.Channels ||
      sound.SampleRate != static_cast<int>(format.SamplesPerSec)) {
    throw EInvalidWaveFile();
  }
  if (fact) {
    const size_t frames = Le32(bytes, fact->Offset);
    // ADPCM decodes in whole blocks, so the last one can hold padding after the real end. With
    // 1012 stereo frames decoded and a count of 1000, 2000 samples stay; a larger count changes
    // nothing.
    if (frames < sound.Frames()) sound.Samples.resize(frames * sound.Channels);
  }
  return sound;
}

std::vector<uint8_t> WritePcmWaveFile(const platform::TPcmSound& sound, int bitsPerSample) {
  const bool eightBit = bitsPerSample == 8;
  const uint32_t bytesPerSample = eightBit ? 1 : 2;
  const uint32_t channels = static_cast<uint32_t>(sound.Channels);
  const uint32_t rate = static_cast<uint32_t>(sound.SampleRate);
  const uint32_t dataBytes = static_cast<uint32_t>(sound.Samples.size()) * bytesPerSample;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes + 1);
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte header but includes the pad byte, while the data size
  // does not. Three 8-bit mono samples give 40 here, 3 for the data and a file of 48 bytes.
  put(36 + dataBytes + (dataBytes & 1), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(kTagPcm, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * channels * bytesPerSample, 4);
  put(channels * bytesPerSample, 2);
  put(8 * bytesPerSample, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : sound.Samples) {
    // Going down to 8 bits keeps the high byte and makes it unsigned: -32768, 0 and 32767 become
    // 0, 128 and 255.
    if (eightBit)
      out.push_back(static_cast<uint8_t>((s >> 8) + 128));
    else
      put(static_cast<uint16_t>(s), 2);
  }
  if (dataBytes & 1) out.push_back(0);  // chunks are padded to even sizes
  return out;
}

}  // namespace quorin
