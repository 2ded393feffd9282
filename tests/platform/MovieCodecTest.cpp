// Movies through the codec library: pictures at their times, scaled to any
// size, the sound track, and files that are damaged or not movies at all.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "graphics/images/Png.h"
#include "platform/native/FfmpegMovie.h"
#include "storage/FileData.h"
#include "tests/support/MovieFixtures.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using namespace quorin::testing;

uint16_t CentreOf(platform::IMovie& movie, int w, int h) {
  std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
  movie.Scale(w, h, pixels.data(), w);
  return pixels[static_cast<size_t>(h / 2) * w + w / 2];
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(MovieCodec, PicturesComeAtTheirTimesWithTheSound) {
  fixture::TTempDir dir;
  for (const bool avi : {false, true}) {
    const std::string path = dir.File(avi ? "intro.avi" : "intro.mpg");
    WriteTestMovie(path, avi);
    platform::TFfmpegMovieDecoder decoder;
    auto movie = decoder.Open(path);
    EXPECT_EQ(movie->Width(), kMovieWidth);
    EXPECT_EQ(movie->Height(), kMovieHeight);
    // Picture k from 40 k ms (the sound may start a little before it).
    for (int k = 0; k < kMoviePictures; ++k) {
      ASSERT_TRUE(movie->SeekPicture(k * kMoviePictureMs + 20)) << path << " " << k;
      EXPECT_TRUE(movie->PictureChanged());
      EXPECT_TRUE(NearColour(CentreOf(*movie, kMovieWidth, kMovieHeight), MovieColour(k)))
          << path << " picture " << k;
      EXPECT_FALSE(movie->PictureChanged());
    }
    EXPECT_FALSE(movie->SeekPicture(kMoviePictures * kMoviePictureMs + 40)) << path;

    // The sound: 440 Hz at half scale, a sine's RMS of about 0.345, as long
    // as the pictures (padded to whole blocks).
    auto sound = movie->OpenSound();
    ASSERT_NE(sound, nullptr) << path;
    EXPECT_EQ(sound->SampleRate(), 44100);
    std::vector<float> samples(2 * 44100);
    const size_t frames = sound->Read(samples.data(), 44100);
    EXPECT_GE(frames, 44100u * 320 / 1000);
    EXPECT_LT(frames, 44100u * 400 / 1000);
    double energy = 0;
    for (size_t i = 0; i < frames * 2; ++i) energy += samples[i] * samples[i];
    EXPECT_NEAR(std::sqrt(energy / static_cast<double>(frames * 2)), 0.345, 0.05) << path;
  }
}

TEST(MovieCodec, PicturesScaleToAnySizeAndSilentMoviesHaveNoSound) {
  fixture::TTempDir dir;
  WriteTestMovie(dir.File("quiet.mpg"), false, /*withSound=*/false);
  platform::TFfmpegMovieDecoder decoder;
  auto movie = decoder.Open(dir.File("quiet.mpg"));
  std::vector<uint16_t> before(8 * 8, 0x1234);
  movie->Scale(8, 8, before.data(), 8);  // nothing decoded yet: nothing written
  EXPECT_EQ(before[0], 0x1234);
  ASSERT_TRUE(movie->SeekPicture(60));
  for (const auto& [w, h] : {std::pair{128, 96}, {32, 24}, {320, 240}, {7, 5}}) {
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h, 0);
    movie->Scale(w, h, pixels.data(), w);
    for (const size_t at : {size_t{0}, pixels.size() / 2, pixels.size() - 1})
      EXPECT_TRUE(NearColour(pixels[at], MovieColour(1))) << w << "x" << h << " at " << at;
  }
  EXPECT_EQ(movie->OpenSound(), nullptr);
}

TEST(MovieCodec, DamagedAndForeignFilesNeverHang) {
  fixture::TTempDir dir;
  WriteTestMovie(dir.File("whole.mpg"));
  const TBytes whole = ReadFileBytes(dir.File("whole.mpg"));
  platform::TFfmpegMovieDecoder decoder;
  // A cut-off copy plays what it holds and ends; the sound ends with it.
  WriteBytes(dir.File("cut.mpg"), TBytes(whole.begin(), whole.begin() + whole.size() / 3));
  auto cut = decoder.Open(dir.File("cut.mpg"));
  int64_t t = 0;
  while (cut->SeekPicture(t) && t < 10000) t += 10;
  EXPECT_LE(t, kMoviePictures * kMoviePictureMs + 40);
  auto sound = cut->OpenSound();
  ASSERT_NE(sound, nullptr);
  std::vector<float> samples(2 * 4096);
  size_t total = 0;
  for (size_t n; (n = sound->Read(samples.data(), 4096)) > 0 && total < 44100 * 10;) total += n;
  EXPECT_LT(total, 44100u * 200 / 1000);  // a third of the file holds less than 0.2 s

  // Nothing to play, or no movie container at all: a picture is not
  // played as a one-picture movie.
  WriteBytes(dir.File("noise.avi"), TBytes(5000, 0x5A));
  TKireloBitmap picture;
  picture.Allocate(16, 16, 8);
  WriteBytes(dir.File("picture.avi"), WritePng(picture));
  WriteBytes(dir.File("empty.mpg"), {});
  for (const char* name : {"noise.avi", "picture.avi", "empty.mpg", "missing.mpg"})
    EXPECT_THROW(decoder.Open(dir.File(name)), platform::EMovieError) << name;
}

}  // namespace
}  // namespace quorin
