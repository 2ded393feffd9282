#pragma once
// A short movie written by the codec library's encoders for the movie tests:
// eight pictures of one colour each at 25 a second (40 ms apiece) over a
// 440 Hz tone as long as the pictures.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/Board.h"
#include "platform/native/FfmpegMovie.h"

namespace quorin::testing {

inline constexpr int kMovieWidth = 64;
inline constexpr int kMovieHeight = 48;
inline constexpr int kMovieFps = 25;
inline constexpr int kMoviePictureMs = 40;

// The colour of picture k.
inline uint16_t MovieColour(int k) {
  static const uint16_t colours[] = {
      PackRgb565(31, 0, 0),  PackRgb565(0, 63, 0),  PackRgb565(0, 0, 31),  PackRgb565(31, 63, 31),
      PackRgb565(31, 63, 0), PackRgb565(0, 63, 31), PackRgb565(31, 0, 31), PackRgb565(16, 32, 16)};
  return colours[k % 8];
}
inline constexpr int kMoviePictures = 8;

inline platform::TPcmSound MovieTone(int ms) {
  platform::TPcmSound sound;
  sound.Channels = 2;
  sound.SampleRate = 44100;
  const int frames = sound.SampleRate * ms / 1000;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 440.0 * i / sound.SampleRate));
    sound.Samples.push_back(v);
    sound.Samples.push_back(v);
  }
  return sound;
}

// Writes the movie (an MPEG program stream, or an AVI) to path, with a
// tone as long as the pictures, or soundMs long, or none (0).
inline void WriteTestMovie(const std::string& path, bool avi = false, bool withSound = true,
                           int soundMs = kMoviePictures * kMoviePictureMs) {
  std::vector<std::vector<uint16_t>> frames;
  for (int k = 0; k < kMoviePictures; ++k)
    frames.emplace_back(static_cast<size_t>(kMovieWidth) * kMovieHeight, MovieColour(k));
  const platform::TPcmSound sound = withSound ? MovieTone(soundMs) : platform::TPcmSound{};
  platform::WriteMovieFile(path, frames, kMovieWidth, kMovieHeight, kMovieFps, sound, avi);
}

// Two 5-6-5 colours within what the movie codecs change.
inline bool NearColour(uint16_t a, uint16_t b) {
  const int dr = std::abs((a >> 11) - (b >> 11));
  const int dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63));
  const int db = std::abs((a & 31) - (b & 31));
  return dr <= 3 && dg <= 6 && db <= 3;
}

}  // namespace quorin::testing
