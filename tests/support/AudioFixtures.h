/*
 * Assembles MIDI and wave files in memory and measures the frequency of stereo sound. The Put
 * helpers append to a byte vector: TTrack and MidiFile build on the big-endian and variable-length
 * ones, while FormatBody, RiffFile and Samples16 use the little-endian one. Tone makes samples
 * that PcmWave wraps into a file, and TTempFolder puts such bytes on disk for code that needs a
 * path. The measuring functions take interleaved stereo and count their range in frames, not
 * floats.
 */
#pragma once
// Small audio files built in code for the audio tests.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/AudioDecoder.h"

namespace quorin::testing {

using TBytes = std::vector<uint8_t>;

// Writes the low bytes of v, highest first. The count must not exceed 4, since a shift by 32 or
// more is undefined.
inline void PutBe(TBytes& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutLe(TBytes& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutText(TBytes& out, const char* id) {
  for (int i = 0; id[i]; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}
// Collects 7-bit groups lowest first, then writes them in reverse with the high bit set on all but
// the last. 480 is 3 * 128 + 96, so it becomes 0x83 0x60. The do loop makes zero still yield one
// byte, and five groups are enough for 32 bits.
inline void PutVarLen(TBytes& out, uint32_t v) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(groups[i] | (i ? 0x80 : 0)));
}

// One track: events appended with their delta times, raw bytes as written.
struct TTrack {
  // Track body without the MTrk header; MidiFile adds that and takes the length from here.
  TBytes Bytes;
  TTrack& Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    PutVarLen(Bytes, delta);
    Bytes.insert(Bytes.end(), bytes);
    return *this;
  }
  TTrack& Tempo(uint32_t delta, uint32_t microseconds) {
    // The event has room for 24 bits, so higher bits are dropped. 500000 is written as 07 A1 20.
    return Event(delta,
                 {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16),
                  static_cast<uint8_t>(microseconds >> 8), static_cast<uint8_t>(microseconds)});
  }
  TTrack& End(uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
};

inline TBytes MidiFile(uint16_t division, const std::vector<TTrack>& tracks) {
  TBytes out;
  PutText(out, "MThd");
  PutBe(out, 6, 4);
  // Format 1 is for several tracks, format 0 for a single one.
  PutBe(out, tracks.size() > 1 ? 1 : 0, 2);
  PutBe(out, static_cast<uint32_t>(tracks.size()), 2);
  PutBe(out, division, 2);
  for (const TTrack& t : tracks) {
    PutText(out, "MTrk");
    PutBe(out, static_cast<uint32_t>(t.Bytes.size()), 4);
    out.insert(out.end(), t.Bytes.begin(), t.Bytes.end());
  }
  return out;
}

// A RIFF wave file from its parts: format fields, then chunks in order.
struct TChunkDef {
  std::string Id;
  TBytes Body;
};
inline TBytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint16_t blockAlign) {
  TBytes b;
  PutLe(b, tag, 2);
  PutLe(b, channels, 2);
  PutLe(b, rate, 4);
  // Bytes per second: 44100 frames of 4 bytes give 176400.
  PutLe(b, rate * blockAlign, 4);
  PutLe(b, blockAlign, 2);
  PutLe(b, bits, 2);
  return b;
}
inline TBytes RiffFile(const std::vector<TChunkDef>& chunks) {
  TBytes out;
  PutText(out, "RIFF");
  // Placeholder for the size, filled in below once all chunks are written.
  PutLe(out, 0, 4);
  PutText(out, "WAVE");
  for (const TChunkDef& c : chunks) {
    PutText(out, c.Id.c_str());
    PutLe(out, static_cast<uint32_t>(c.Body.size()), 4);
    out.insert(out.end(), c.Body.begin(), c.Body.end());
  }
  // The RIFF size leaves out the first 8 bytes, which are the tag and the size field itself.
  const uint32_t size = static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  return out;
}

inline TBytes Samples16(const std::vector<int16_t>& samples) {
  TBytes b;
  for (int16_t s : samples) PutLe(b, static_cast<uint16_t>(s), 2);
  return b;
}

// A 16-bit PCM wave file.
inline TBytes PcmWave(const platform::TPcmSound& sound) {
  const uint16_t align = static_cast<uint16_t>(sound.Channels * 2);
  return RiffFile({{"fmt ", FormatBody(1, static_cast<uint16_t>(sound.Channels),
                                       static_cast<uint32_t>(sound.SampleRate), 16, align)},
                   {"data", Samples16(sound.Samples)}});
}

// A sine tone, the same on every channel.
inline platform::TPcmSound Tone(double hz, double seconds, int rate, int channels = 1,
                                double amplitude = 12000.0) {
  platform::TPcmSound sound;
  sound.Channels = channels;
  sound.SampleRate = rate;
  const size_t frames = static_cast<size_t>(seconds * rate);
  for (size_t i = 0; i < frames; ++i) {
    // The amplitude must stay within 32767, or the cast to 16 bits changes the value.
    const double v = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
    for (int c = 0; c < channels; ++c) sound.Samples.push_back(static_cast<int16_t>(std::lrint(v)));
  }
  return sound;
}

// Frequency of the left channel of interleaved stereo floats, from its
// rising zero crossings (after a dip below -0.02, so noise near zero in
// silent stretches does not count).
inline double MeasureFrequency(const std::vector<float>& stereo, size_t from, size_t frames,
                               int rate) {
  // Each crossing disarms the counter until the signal dips again, so one period counts once.
  // Crossings at frames 100, 200 and 300 span two periods, so at 44100 Hz the result is 2 * 44100
  // / 200 = 441. With fewer than two crossings there is no period to measure and the result is 0.
  size_t first = 0, last = 0, count = 0;
  bool armed = false;
  for (size_t i = from + 1; i < from + frames && i * 2 < stereo.size(); ++i) {
    const float s = stereo[i * 2];
    if (s < -0.02f) armed = true;
    if (armed && stereo[(i - 1) * 2] < 0.0f && s >= 0.0f) {
      if (count == 0) first = i;
      last = i;
      ++count;
      armed = false;
    }
  }
  if (count < 2) return 0.0;
  return static_cast<double>(count - 1) * rate / static_cast<double>(last - first);
}

// Pitch of the left channel by autocorrelation, for sounds with overtones:
// the shortest period (50 to 2000 Hz) that correlates nearly as well as the best.
inline double MeasurePitch(const std::vector<float>& stereo, size_t from, size_t frames, int rate) {
  // Lags are periods in frames: at 44100 Hz they run from 22 to 882.
  const size_t minLag = static_cast<size_t>(rate / 2000), maxLag = static_cast<size_t>(rate / 50);
  std::vector<double> corr(maxLag + 1, 0.0);
  double best = 0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    double sum = 0;
    for (size_t i = from; i + lag < from + frames && (i + lag) * 2 < stereo.size(); ++i) {
      sum += double{stereo[i * 2]} * stereo[(i + lag) * 2];
    }
    corr[lag] = sum;
    best = std::max(best, sum);
  }
  // Multiples of the true period correlate about as well, so the first local peak within 90% of
  // the best is taken instead of the highest. Both end lags are skipped because a peak needs two
  // neighbours.
  for (size_t lag = minLag + 1; lag < maxLag; ++lag) {
    if (corr[lag] >= 0.9 * best && corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1]) {
      // Refine between samples with a parabola through the peak.
      const double a = corr[lag - 1], b = corr[lag], c = corr[lag + 1];
      // The peak moves towards the higher neighbour: 8, 10, 9 gives -1 / -6, about 0.17 of a frame
      // later. Three equal values divide zero by zero, which the isfinite test below turns into no
      // shift.
      const double shift = (a - c) / (2.0 * (a - 2.0 * b + c));
      return rate / (static_cast<double>(lag) + (std::isfinite(shift) ? shift : 0.0));
    }
  }
  return 0.0;
}

// A fresh folder under the build tree's temporary space, removed afterwards.
class TTempFolder {
 public:
  TTempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("quorin-audio-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TTempFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const TBytes& bytes) const {
    const std::string path = (path_ / name).string();
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace quorin::testing
