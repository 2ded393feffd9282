/*
 * Follows wave sounds from bytes to playback. The first tests read good and damaged RIFF files;
 * WaveBufferTest then loads a file into a buffer of four copies that play as voices of one mixer;
 * the last test writes files and reads them back. In the buffer tests two kinds of time are moved
 * separately: fades follow clock_ and are applied by Update, while positions advance only when
 * mixer_ renders.
 */
#include <gtest/gtest.h>

#include "audio/AudioErrors.h"
#include "audio/WaveFile.h"
#include "audio/WavePlayer.h"
#include "platform/AudioDecoder.h"
#include "platform/Clock.h"
#include "tests/support/AudioFixtures.h"

namespace quorin {
namespace {

using namespace quorin::testing;

TBytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align) {
  return FormatBody(tag, channels, rate, bits, align);
}

TEST(WaveFileTest, RiffTable) {
  platform::TNoAudioDecoder decoder;
  const TBytes data = Samples16({100, -100, 200, -200});
  struct TCase {
    const char* Name;
    TBytes File;
    bool Valid;
  };
  TBytes truncated = RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 2)}, {"data", data}});
  // The data chunk still announces 8 bytes, but only 5 are left.
  truncated.resize(truncated.size() - 3);
  TBytes shortFmt = Fmt(1, 1, 22050, 16, 2);
  // Fourteen bytes end just before the bits-per-sample field, which PCM needs.
  shortFmt.resize(14);
  TBytes noWave = RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 2)}, {"data", data}});
  // Offset 8, after the RIFF identifier and the size, is where the form type WAVE stands.
  noWave[8] = 'X';
  const std::vector<TCase> cases = {
      {"plain", RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 2)}, {"data", data}}), true},
      {"chunk between",
       RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 2)}, {"LIST", {1, 2, 3, 4}}, {"data", data}}), true},
      {"odd chunk, no pad byte",
       RiffFile({{"junk", {9}}, {"fmt ", Fmt(1, 1, 22050, 16, 2)}, {"data", data}}), true},
      {"data before fmt", RiffFile({{"data", data}, {"fmt ", Fmt(1, 1, 22050, 16, 2)}}), false},
      {"no data", RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 2)}}), false},
      {"fmt of 14 bytes", RiffFile({{"fmt ", shortFmt}, {"data", data}}), false},
      {"tag 3", RiffFile({{"fmt ", Fmt(3, 1, 22050, 32, 4)}, {"data", data}}), false},
      {"12 bits", RiffFile({{"fmt ", Fmt(1, 1, 22050, 12, 2)}, {"data", data}}), false},
      {"3 channels", RiffFile({{"fmt ", Fmt(1, 3, 22050, 16, 6)}, {"data", data}}), false},
      {"rate 0", RiffFile({{"fmt ", Fmt(1, 1, 0, 16, 2)}, {"data", data}}), false},
      {"block align 0", RiffFile({{"fmt ", Fmt(1, 1, 22050, 16, 0)}, {"data", data}}), false},
      {"data past the end", truncated, false},
      {"not WAVE", noWave, false},
      {"too short", TBytes{'R', 'I', 'F', 'F'}, false},
  };
  for (const TCase& c : cases) {
    if (c.Valid) {
      const platform::TPcmSound s = ReadWaveFile(c.File, decoder);
      EXPECT_EQ(s.Samples, (std::vector<int16_t>{100, -100, 200, -200})) << c.Name;
      EXPECT_EQ(s.SampleRate, 22050) << c.Name;
    } else {
      EXPECT_THROW(ReadWaveFile(c.File, decoder), EInvalidWaveFile) << c.Name;
    }
  }
}

TEST(WaveFileTest, EightBitIsMadeSigned) {
  platform::TNoAudioDecoder decoder;
  const platform::TPcmSound s = ReadWaveFile(
      RiffFile({{"fmt ", Fmt(1, 2, 11025, 8, 2)}, {"data", {0, 128, 255, 129}}}), decoder);
  EXPECT_EQ(s.Channels, 2);
  // Eight-bit samples are unsigned with 128 as silence, and each becomes (b − 128) × 256: 0 gives
  // −32768, 255 gives 32512.
  EXPECT_EQ(s.Samples, (std::vector<int16_t>{-32768, 0, 32512, 256}));
}

class WaveBufferTest : public ::testing::Test {
 protected:
  WaveBufferTest() : mixer_(44100), buffer_(mixer_, clock_, decoder_) {}
  // Loads one second of sound, whatever the rate.
  void Load(int rate) {
    platform::TPcmSound s;
    s.SampleRate = rate;
    s.Samples.assign(static_cast<size_t>(rate), 1000);
    buffer_.LoadFromFile(folder_.Write("s.wav", PcmWave(s)));
  }

  TTempFolder folder_;
  platform::TVirtualClock clock_;
  platform::TNoAudioDecoder decoder_;
  TAudioMixer mixer_;
  // Declared last because it is built from the mixer, the clock and the decoder, which must exist
  // before it and outlive it.
  TWaveBuffer buffer_;
};

TEST_F(WaveBufferTest, FrequencyClamps) {
  struct TCase {
    int Rate, Tempo, Frequency;
  };
  // The frequency is rate × tempo / 100, held between 100 and 100000: 8000 at 1 % would be 80 and
  // becomes 100. A tempo of 0 counts as 1, hence 220 and not 100 for the last case.
  for (const TCase c : {TCase{22050, 200, 44100}, TCase{22050, 1, 220}, TCase{44100, 10000, 100000},
                        TCase{22050, 100, 22050}, TCase{8000, 1, 100}, TCase{22050, 0, 220}}) {
    Load(c.Rate);
    // A copy number of −1 addresses all four copies.
    buffer_.SetTempo(-1, c.Tempo);
    for (int copy = 0; copy < 4; ++copy) EXPECT_EQ(buffer_.OutputFrequency(copy), c.Frequency);
  }
}

TEST_F(WaveBufferTest, DecibelTable) {
  Load(22050);
  struct TCase {
    int Volume, Pan, OutVolume, OutPan;
  };
  // Volume maps to 35 × volume − 3500, so 50 gives −1750, but 0 is full silence at −10000. Pan
  // maps to 60 × (pan − 50), so 25 gives −1500. Inputs are first held to 0 to 100, as 150 and −5
  // show.
  for (const TCase c :
       {TCase{100, 50, 0, 0}, TCase{1, 0, -3465, -3000}, TCase{0, 100, -10000, 3000},
        TCase{50, 25, -1750, -1500}, TCase{150, -5, 0, -3000}}) {
    buffer_.Play(c.Volume, 100, c.Pan, false);
    // The copy just started is the one before NextCopy; adding 3 instead of subtracting 1 keeps
    // the remainder from going negative.
    const int copy = (buffer_.NextCopy() + 3) % 4;
    EXPECT_EQ(buffer_.OutputVolume(copy), c.OutVolume) << c.Volume;
    EXPECT_EQ(buffer_.OutputPan(copy), c.OutPan) << c.Pan;
  }
}

TEST_F(WaveBufferTest, FadeRules) {
  Load(22050);
  buffer_.Play(100, 100, 50, true);
  buffer_.FadeOut(1000);
  clock_.Advance(500);
  buffer_.Update();
  EXPECT_EQ(buffer_.FadeLevel(0), 50);
  // Had it started afresh, the level would be back at 100 rather than 50.
  buffer_.FadeOut(1000);  // ignored while a fade-out runs
  buffer_.Update();
  EXPECT_EQ(buffer_.FadeLevel(0), 50);
  buffer_.FadeIn(400);  // replaces it, from level 0
  EXPECT_EQ(buffer_.FadeLevel(0), 0);
  EXPECT_EQ(buffer_.OutputVolume(0), -10000);
  clock_.Advance(100);
  buffer_.Update();
  EXPECT_EQ(buffer_.FadeLevel(3), 25);
  // The fade scales the volume before the conversion to decibels: 25 % of 100 is 25, which gives
  // −2625.
  EXPECT_EQ(buffer_.OutputVolume(3), 25 * 35 - 3500);
  // 500 of 400 ms have now passed, so the level is held at 100.
  clock_.Advance(400);
  buffer_.Update();
  EXPECT_EQ(buffer_.FadeLevel(1), 100);
  // A fade of length 0 takes effect in the call itself, without an Update.
  buffer_.FadeOut(0);  // immediately silent
  EXPECT_EQ(buffer_.OutputVolume(2), -10000);
}

TEST_F(WaveBufferTest, FifthPlayRestartsTheFirstCopy) {
  Load(1000);
  for (int i = 0; i < 4; ++i) {
    buffer_.Play(100, 100, 50, false);
    // 100 output frames at 44100 Hz use only about 2 of the 1000 source frames, so all four copies
    // are still playing after the loop.
    std::vector<float> out(200);
    mixer_.Render(out.data(), 100);
  }
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(buffer_.CopyPlaying(c));
  EXPECT_EQ(buffer_.NextCopy(), 0);
  buffer_.Play(100, 100, 50, false);
  EXPECT_EQ(buffer_.NextCopy(), 1);
  // Copy 0 started again from its beginning: it is the most recent.
  EXPECT_LT(mixer_.Position(1), 1000u);
  // Position follows the copy started last, here copy 0, which has not been rendered since its
  // restart.
  EXPECT_DOUBLE_EQ(buffer_.Position(), 0.0);
}

TEST_F(WaveBufferTest, PositionInSecondsAndEmptyBuffer) {
  EXPECT_DOUBLE_EQ(buffer_.Position(), 0.0);
  EXPECT_FALSE(buffer_.IsPlaying());
  Load(22050);
  buffer_.Play(100, 100, 50, false);
  std::vector<float> out(44100 * 2);
  mixer_.Render(out.data(), 22050);  // 0.5 s of output at the file's own rate
  EXPECT_NEAR(buffer_.Position(), 0.5, 1e-6);
  // A failed load also drops the sound that was there: the name is empty and nothing plays.
  EXPECT_THROW(buffer_.LoadFromFile(folder_.Write("bad.wav", {'R', 'I', 'F', 'F'})),
               EInvalidWaveFile);
  EXPECT_EQ(buffer_.FileName(), "");
  EXPECT_FALSE(buffer_.IsPlaying());
}

}  // namespace
}  // namespace quorin

namespace quorin {
namespace {

TEST(WaveWriter, WrittenFilesReadBackAsTheyWereWritten) {
  platform::TNoAudioDecoder decoder;
  const platform::TPcmSound stereo{2, 44100, {0, -1, 32767, -32768, 1000, -1000}};
  platform::TPcmSound back = ReadWaveFile(WritePcmWaveFile(stereo), decoder);
  EXPECT_EQ(back.Channels, 2);
  EXPECT_EQ(back.SampleRate, 44100);
  EXPECT_EQ(back.Samples, stereo.Samples);
  // 8-bit keeps the top byte of each sample; an odd data size is padded.
  const platform::TPcmSound mono{1, 22050, {0x1234, -0x4000, 0x7FFF}};
  std::vector<uint8_t> bytes = WritePcmWaveFile(mono, 8);
  // 44 bytes of headers, 3 samples of one byte and the pad byte.
  EXPECT_EQ(bytes.size(), 44u + 3u + 1u);
  back = ReadWaveFile(bytes, decoder);
  // 0x1234 is stored as 0x12 + 0x80 = 0x92 and read back as (0x92 − 0x80) × 256 = 0x1200; the low
  // byte 0x34 is lost.
  EXPECT_EQ(back.Samples, (std::vector<int16_t>{0x1200, -0x4000, 0x7F00}));
}

}  // namespace
}  // namespace quorin
