// The native audio pieces: FFmpeg codecs (MS-ADPCM, MP3), the FluidSynth
// synthesizer and offline rendering through the facade and the tool. No
// sound device is needed: everything renders into memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio/AudioErrors.h"
#include "audio/AudioFacade.h"
#include "audio/MP3Player.h"
#include "audio/WaveFile.h"
#include "platform/native/FfmpegDecoder.h"
#include "platform/native/FluidSynthOutput.h"
#include "platform/native/NativeAudio.h"
#include "platform/native/SdlAudioOutput.h"
#include "tests/support/AudioFixtures.h"
#include "tools/audio/AudioTool.h"

namespace quorin {
namespace {

using namespace quorin::testing;
using platform::TPcmSound;

// The standard coefficient table of the format's "fmt " extension.
TBytes AdpcmFormat(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock) {
  // Format tag 2 is MS-ADPCM with 4 bits per sample. The extension size of 32 is the 2 bytes of
  // samplesPerBlock, the 2 bytes of the pair count and 7 pairs of 4 bytes, so it has to change
  // with the table.
  TBytes b = FormatBody(2, channels, 8000, 4, blockAlign);
  PutLe(b, 32, 2);
  PutLe(b, samplesPerBlock, 2);
  PutLe(b, 7, 2);
  const int16_t coef[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                              {240, 0}, {460, -208}, {392, -232}};
  for (const auto& c : coef) {
    // The cast keeps the two's complement bits of negative coefficients: -256 becomes 0xFF00.
    PutLe(b, static_cast<uint16_t>(c[0]), 2);
    PutLe(b, static_cast<uint16_t>(c[1]), 2);
  }
  return b;
}

// Picks one channel out of the interleaved samples by stepping s.Channels at a time from offset c,
// so c must be below s.Channels.
std::vector<int16_t> Channel(const TPcmSound& s, int c) {
  std::vector<int16_t> out;
  for (size_t i = 0; i < s.Frames(); ++i) out.push_back(s.Samples[i * s.Channels + c]);
  return out;
}

TEST(MsAdpcmTest, HandMadeMonoBlock) {
  platform::TFfmpegAudioDecoder decoder;
  // Predictor 1 (2 × s1 − s2), delta 16, sample1 100, sample2 50, then the
  // nibbles 1, 0, −1, 0. Worked by hand: 50, 100, then 150 + 16 = 166,
  // 2·166 − 100 = 232, 2·232 − 166 − 16 = 282, 2·282 − 232 = 332; the delta
  // stays at its floor of 16 (230 × 16 / 256 = 14).
  TBytes block;
  // A mono block opens with 7 header bytes: predictor, delta, sample1, sample2. With the 2 data
  // bytes that makes the block size of 9, and the 2 header samples plus 4 nibbles make the 6
  // samples per block. Sample2 is the older one, so 50 comes out before 100.
  PutLe(block, 1, 1);
  PutLe(block, 16, 2);
  PutLe(block, 100, 2);
  PutLe(block, 50, 2);
  // The high nibble is decoded first: 0x10 holds 1 and 0, 0xF0 holds -1 and 0.
  block.push_back(0x10);
  block.push_back(0xF0);
  const TPcmSound s =
      ReadWaveFile(RiffFile({{"fmt ", AdpcmFormat(1, 9, 6)}, {"data", block}}), decoder);
  EXPECT_EQ(s.Samples, (std::vector<int16_t>{50, 100, 166, 232, 282, 332}));
  EXPECT_EQ(s.SampleRate, 8000);

  // A "fact" count below the decoded length trims the padding of the last block.
  TBytes fact;
  // The block decodes to 6 frames and the count says 5, so the last sample, 332, is dropped.
  PutLe(fact, 5, 4);
  const TPcmSound trimmed = ReadWaveFile(
      RiffFile({{"fmt ", AdpcmFormat(1, 9, 6)}, {"fact", fact}, {"data", block}}), decoder);
  EXPECT_EQ(trimmed.Samples, (std::vector<int16_t>{50, 100, 166, 232, 282}));
}

TEST(MsAdpcmTest, HandMadeStereoBlock) {
  platform::TFfmpegAudioDecoder decoder;
  // Left as above; right with predictor 0 (s1), delta 16, sample1 −10,
  // sample2 −20 and nibbles 2, −1: −10 + 32 = 22, then 22 − 16 = 6.
  TBytes block;
  // In stereo each header field is stored for left and then right before the next field starts.
  // That gives 2 + 4 + 4 + 4 = 14 header bytes and, with 2 data bytes, the block size of 16.
  block.push_back(1);
  block.push_back(0);
  PutLe(block, 16, 2);
  PutLe(block, 16, 2);
  PutLe(block, 100, 2);
  PutLe(block, static_cast<uint16_t>(-10), 2);
  PutLe(block, 50, 2);
  PutLe(block, static_cast<uint16_t>(-20), 2);
  // Each data byte holds one frame, left in the high nibble and right in the low one: 0x12 is left
  // 1, right 2, and 0x0F is left 0, right -1.
  block.push_back(0x12);
  block.push_back(0x0F);
  const TPcmSound s =
      ReadWaveFile(RiffFile({{"fmt ", AdpcmFormat(2, 16, 4)}, {"data", block}}), decoder);
  EXPECT_EQ(s.Channels, 2);
  EXPECT_EQ(Channel(s, 0), (std::vector<int16_t>{50, 100, 166, 232}));
  EXPECT_EQ(Channel(s, 1), (std::vector<int16_t>{-20, -10, 22, 6}));
}

TEST(MsAdpcmTest, EncodedToneDecodesToExactLength) {
  platform::TFfmpegAudioDecoder decoder;
  for (int channels : {1, 2}) {
    const TPcmSound tone = Tone(440, 0.3, 22050, channels);
    const TBytes file = platform::EncodeMsAdpcmWave(tone, 512);
    const TPcmSound s = ReadWaveFile(file, decoder);
    ASSERT_EQ(s.Channels, channels);
    // The exact length matters because the last block is usually only partly filled. This has to
    // be an ASSERT, since the loop below indexes s.Samples by the size of the source tone.
    ASSERT_EQ(s.Frames(), tone.Frames()) << channels;
    double error = 0, power = 0;
    for (size_t i = 0; i < tone.Samples.size(); ++i) {
      const double d = s.Samples[i] - tone.Samples[i];
      error += d * d;
      power += static_cast<double>(tone.Samples[i]) * tone.Samples[i];
    }
    // The codec is lossy, so the samples are compared as a whole: the root mean square of the
    // error must stay below 5% of that of the tone.
    EXPECT_LT(std::sqrt(error / power), 0.05) << channels;
  }
}

// A mixer rendered in blocks the way a headless device does it.
std::vector<float> RenderMixer(TAudioMixer& mixer, size_t frames) {
  // The result is interleaved stereo, two floats per frame. Each block calls Prepare and then
  // Render with the same frame count, and the last block takes what is left: 4410 frames are four
  // blocks of 1024 and one of 314.
  std::vector<float> out(frames * 2);
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min<size_t>(1024, frames - done);
    mixer.Prepare(n);
    mixer.Render(out.data() + done * 2, n);
    done += n;
  }
  return out;
}

class Mp3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests of this fixture need no
    // check of their own.
    if (!platform::HaveMp3Encoder()) GTEST_SKIP() << "no MP3 encoder for the fixture";
  }
  std::string Mp3(double hz, double seconds, int channels = 2) {
    return folder_.Write("tone.mp3", platform::EncodeMp3(Tone(hz, seconds, 44100, channels)));
  }

  TTempFolder folder_;
  platform::TVirtualClock clock_;
  platform::TFfmpegAudioDecoder decoder_;
  TAudioMixer mixer_{44100};
  // The player is built from the three members above, so it has to be declared after them; it is
  // also destroyed before them. The final false is the setting that DecodesAheadOnItsOwnThread
  // turns on.
  TMP3Player player_{mixer_, clock_, decoder_, false};
};

TEST_F(Mp3Test, LoopsAtTheEndWithLoopedSet) {
  player_.Play(Mp3(1000, 0.5));
  // The file lasts 0.5 s. The first 0.4 s of output stays inside it, and the next 0.4 s crosses
  // the end, so the position has started again from the beginning. The pitch is measured from 0.1
  // s to 0.3 s, clear of the start.
  const auto first = RenderMixer(mixer_, 44100 * 4 / 10);
  EXPECT_FALSE(player_.Looped());
  EXPECT_NEAR(MeasureFrequency(first, 4410, 8820, 44100), 1000, 10);
  EXPECT_NEAR(player_.Position(), 0.4, 0.01);
  RenderMixer(mixer_, 44100 * 4 / 10);
  EXPECT_TRUE(player_.Looped());
  EXPECT_TRUE(player_.Playing());
  EXPECT_LT(player_.Position(), 0.5);
  player_.Stop();
  EXPECT_FALSE(player_.Looped());
}

TEST_F(Mp3Test, TempoChangesConsumption) {
  // Half a second of output uses up 0.5 x tempo / 100 seconds of the song: 1.0 at tempo 200 and
  // 0.25 at 50. Even at 200 both renders together take 1.4 s, so the 3 s file never loops and the
  // position can be compared directly.
  const std::string path = Mp3(500, 3.0, 1);
  for (const auto& [tempo, seconds] :
       {std::pair{200, 1.0}, std::pair{50, 0.25}, std::pair{100, 0.5}}) {
    player_.Play(path);
    player_.SetTempo(tempo);
    RenderMixer(mixer_, 44100 / 2);
    EXPECT_NEAR(player_.Position(), seconds, 0.02) << tempo;
    // The rate changes the pitch too: the 500 Hz tone comes out scaled.
    const auto out = RenderMixer(mixer_, 44100 / 5);
    EXPECT_NEAR(MeasureFrequency(out, 0, 44100 / 5, 44100), 500.0 * tempo / 100, 5) << tempo;
  }
}

TEST_F(Mp3Test, NonMp3NamedMp3Fails) {
  const TBytes wave = PcmWave(Tone(1000, 0.5, 22050));
  TBytes noise(20000);
  uint32_t seed = 1;
  // A generator with a fixed seed makes the same noise on every run. The unsigned arithmetic wraps
  // at 32 bits, and the top byte of each state is used.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 134775813 + 1) >> 24);
  // The name ends in .mp3 each time, so it is the content that must be refused: a valid WAV file,
  // noise and an empty file. A failed Play must also leave the player stopped.
  for (const TBytes& bytes : {wave, noise, TBytes{}}) {
    const std::string path = folder_.Write("fake.mp3", bytes);
    EXPECT_THROW(player_.Play(path), platform::EAudioDecodeError);
    EXPECT_FALSE(player_.Playing());
  }
  EXPECT_THROW(player_.Play(folder_.Path("absent.mp3")), platform::EAudioDecodeError);
}

TEST_F(Mp3Test, DecodesAheadOnItsOwnThread) {
  // This player shares mixer_ with the fixture's idle one. The loop below calls Render without
  // Prepare, unlike RenderMixer, so the decoded sound has to come from the player's own thread.
  TMP3Player player(mixer_, clock_, decoder_, true);
  player.Play(Mp3(1000, 0.4));
  // The device keeps rendering; the decoder thread keeps up and loops.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // A block is 441 frames, 10 ms of sound, so about 40 blocks reach the end of the 0.4 s file. The
  // short sleeps leave the decoder time to run, and the deadline keeps a stalled thread from
  // hanging the test.
  std::vector<float> block(441 * 2);
  while (!player.Looped() && std::chrono::steady_clock::now() < deadline) {
    mixer_.Render(block.data(), 441);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(player.Looped());
  EXPECT_LT(player.Position(), 0.4);
  player.Stop();
}

TEST_F(Mp3Test, StreamThatChangesChannelCount) {
  TBytes bytes = platform::EncodeMp3(Tone(1000, 0.4, 44100, 1));
  const TBytes second = platform::EncodeMp3(Tone(1000, 0.4, 44100, 2));
  // Joining the two encodings gives one stream that turns from mono to stereo halfway. Read must
  // deliver two floats per frame throughout, or the frame count and the second pitch would come
  // out wrong.
  bytes.insert(bytes.end(), second.begin(), second.end());
  auto stream = decoder_.OpenMp3(folder_.Write("mixed.mp3", bytes));
  EXPECT_EQ(stream->SampleRate(), 44100);
  std::vector<float> all, block(4096 * 2);
  while (size_t n = stream->Read(block.data(), 4096))
    all.insert(all.end(), block.begin(), block.begin() + n * 2);
  const size_t frames = all.size() / 2;
  EXPECT_NEAR(frames / 44100.0, 0.8, 0.1);
  EXPECT_NEAR(MeasureFrequency(all, 4410, 8820, 44100), 1000, 10);
  // This window starts 0.3 s before the end and lasts 0.2 s, so it lies in the stereo half. The
  // wide length tolerance above leaves room for the padding that each encoding adds.
  EXPECT_NEAR(MeasureFrequency(all, frames - 13230, 8820, 44100), 1000, 10);
  // The stream has been read to its end here, so only a working Rewind can fill a whole block
  // again.
  stream->Rewind();
  EXPECT_EQ(stream->Read(block.data(), 4096), 4096u);
}

// Root mean square of one channel of interleaved stereo floats.
double ChannelRms(const std::vector<float>& stereo, int channel) {
  // The sum is divided by the number of frames, so the buffer must not be empty.
  double sum = 0;
  for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2)
    sum += double{stereo[i]} * stereo[i];
  return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
}

TEST_F(Mp3Test, VolumeBalanceAndFadesReachTheMixer) {
  player_.Play(Mp3(1000, 2.0));
  RenderMixer(mixer_, 4410);  // past the encoder's leading silence
  // Each call renders the next 0.1 s and so moves the song on. The six calls and the skipped start
  // use 0.7 s of the 2 s file, which keeps the loop point out of the measurements.
  const auto measure = [&] {
    const auto out = RenderMixer(mixer_, 4410);
    return std::pair{ChannelRms(out, 0), ChannelRms(out, 1)};
  };
  const auto [left, right] = measure();
  // These first levels are the divisors of all the ratios below, so they must be clearly above
  // zero.
  ASSERT_GT(left, 0.05);
  ASSERT_NEAR(right / left, 1.0, 0.02);
  // Balance 0 is a pan of -3000 hundredths of a decibel: the right channel
  // 30 dB down (10^-1.5); balance 100 the left one.
  const double panned = 0.031623;
  player_.SetBalance(0);
  auto [l, r] = measure();
  EXPECT_NEAR(l / left, 1.0, 0.02);
  EXPECT_NEAR(r / right, panned, 0.002);
  player_.SetBalance(100);
  std::tie(l, r) = measure();
  EXPECT_NEAR(l / left, panned, 0.002);
  EXPECT_NEAR(r / right, 1.0, 0.02);
  // Volume 50 at the centre: (50 x 100 div 100) x 35 - 3500 = -1750, 10^-0.875.
  player_.SetBalance(50);
  player_.SetVolume(50);
  std::tie(l, r) = measure();
  EXPECT_NEAR(l / left, 0.13335, 0.003);
  EXPECT_NEAR(r / right, 0.13335, 0.003);
  // 300 ms into a one-second fade-out the level is 70: 35 x 35 - 3500 = -2275.
  player_.FadeOut(1000);
  // Rendering does not move clock_, so the fade stays at this point while it is measured. At level
  // 70 the volume is 50 x 70 div 100 = 35, and -2275 hundredths of a decibel is a factor of
  // 10^-1.1375, or 0.07286.
  clock_.Advance(300);
  player_.Update();
  player_.FadeOut(1000);  // ignored while one runs
  std::tie(l, r) = measure();
  EXPECT_NEAR(l / left, 0.07286, 0.002);
  // A fade-in restarts from level 0: silence.
  player_.FadeIn(1000);
  std::tie(l, r) = measure();
  // Level 0 must be real silence, not the -3500 the formula would give: that is a factor of
  // 0.0178, which even at the least accepted level of 0.05 leaves 0.0009, above this limit.
  EXPECT_LT(l, 1e-4);
  EXPECT_LT(r, 1e-4);
}

// The facade on the offline system: the real synthesizer and codecs, a memory
// device on a virtual clock.
class OfflineFacadeTest : public ::testing::Test {
 protected:
  explicit OfflineFacadeTest(platform::TNativeAudioSettings settings = {})
      : audio_(platform::OfflineAudioSystem(clock_, 44100, settings)) {
    audio_.InitWave();
  }
  const std::vector<float>& Recorded() {
    // The cast relies on the offline system's output being the memory device. The recording is
    // interleaved stereo and grows while Run pumps, so callers note a frame index, size / 2, and
    // fetch the buffer again afterwards.
    return static_cast<platform::TMemoryAudioOutput&>(audio_.Engine()->Output()).Recorded();
  }
  // Time passes in steps of 10 ms, with the clock moved before the pump. Update runs when the
  // clock itself stands at a multiple of 50 ms, so from 0 a Run(120) updates at 50 and 100. A
  // length that is no multiple of 10 is rounded up.
  void Run(uint64_t ms) {
    for (uint64_t t = 0; t < ms; t += 10) {
      clock_.Advance(10);
      audio_.Pump();
      if (clock_.NowMs() % 50 == 0) audio_.Update();
    }
  }
  double Rms(size_t from, size_t frames) {
    double sum = 0;
    // Only the left channel is measured; from and frames count frames, not floats.
    for (size_t i = from; i < from + frames; ++i) sum += Recorded()[i * 2] * Recorded()[i * 2];
    return std::sqrt(sum / frames);
  }

  TTempFolder folder_;
  // The constructor hands clock_ to the audio system, so it must be declared before audio_.
  platform::TVirtualClock clock_;
  TAudioSonvira audio_;
};

TEST_F(OfflineFacadeTest, ToneKeepsItsPitchAndDoublesAtTempo200) {
  std::vector<std::pair<std::string, bool>> files = {
      {folder_.Write("tone.wav", PcmWave(Tone(1000, 2.0, 22050))), true},
      {folder_.Write("adpcm.wav", platform::EncodeMsAdpcmWave(Tone(1000, 2.0, 22050))), true}};
  if (platform::HaveMp3Encoder()) {
    files.push_back({folder_.Write("tone.mp3", platform::EncodeMp3(Tone(1000, 2.0, 44100))), true});
  }
  for (const auto& [path, _] : files) {
    for (const int tempo : {100, 200}) {
      ASSERT_TRUE(audio_.PlayMusic(path)) << path;
      audio_.SetMusicTempo(tempo);
      // The recording still holds the earlier songs, so the measurement starts from the frame
      // where this one begins. It skips 0.1 s and covers 0.5 s, which is exactly the 600 ms run
      // below.
      const size_t from = Recorded().size() / 2;
      Run(600);
      const double hz = MeasureFrequency(Recorded(), from + 4410, 22050, 44100);
      EXPECT_NEAR(hz, 10.0 * tempo, 0.1 * tempo) << path << " at " << tempo;
    }
  }
}

TEST_F(OfflineFacadeTest, Mp3MusicLoopsAndReportsSeconds) {
  if (!platform::HaveMp3Encoder()) GTEST_SKIP() << "no MP3 encoder for the fixture";
  ASSERT_TRUE(
      audio_.PlayMusic(folder_.Write("TONE.MP3", platform::EncodeMp3(Tone(500, 1.6, 44100)))));
  // The song lasts 1.6 s and the position is reported in whole seconds: 1 after 1.2 s, then 0
  // after 1.8 s, when the second pass is about 0.2 s old. The upper-case file name must be
  // recognised as MP3 too.
  Run(1200);
  EXPECT_EQ(audio_.MusicPosition(), 1);
  EXPECT_FALSE(audio_.MusicHasLooped());
  Run(600);
  EXPECT_TRUE(audio_.MusicHasLooped());
  EXPECT_EQ(audio_.MusicPosition(), 0);
  EXPECT_TRUE(audio_.IsMusicPlaying());
  audio_.StopMusic();
  EXPECT_FALSE(audio_.MusicHasLooped());
}

TEST_F(OfflineFacadeTest, MidiThroughTheSynthesizer) {
  if (!std::filesystem::exists(platform::kDefaultSoundFont)) GTEST_SKIP() << "no soundfont";
  ASSERT_TRUE(audio_.InitMidi());
  // Without a tempo event MIDI runs at 120 quarter notes a minute, so at 480 ticks per quarter the
  // 960 ticks of the note last one second. It therefore still sounds in the window from 0.2 s to
  // 0.4 s measured below.
  const TBytes song = MidiFile(
      480,
      {TTrack{}.Event(0, {0xC0, 0}).Event(0, {0x90, 69, 110}).Event(960, {0x80, 69, 0}).End(480)});
  ASSERT_TRUE(audio_.PlayMusic(folder_.Write("song.mid", song)));
  const size_t from = Recorded().size() / 2;
  Run(120);
  EXPECT_LT(Rms(from, 4410), 1e-4);  // the reset stages come before any note
  Run(400);
  EXPECT_GT(Rms(from + 44100 / 5, 4410), 0.005);
  // Note 69 is 440 Hz.
  EXPECT_NEAR(MeasurePitch(Recorded(), from + 44100 / 5, 8820, 44100), 440, 4.4);
}

class MissingSoundFontTest : public OfflineFacadeTest {
 protected:
  MissingSoundFontTest() : OfflineFacadeTest(Missing()) {}
  // Static because it runs before the base class is constructed, when no member of the object may
  // be used yet.
  static platform::TNativeAudioSettings Missing() {
    platform::TNativeAudioSettings s;
    s.SoundFont = "/nonexistent/none.sf2";
    return s;
  }
};

TEST(NativeAudioSettingsTest, SoundFontFromTheSettingsStore) {
  TMemorySettingsStore store;
  EXPECT_EQ(platform::TNativeAudioSettings::FromSettings(store).SoundFont,
            "/usr/share/sounds/sf2/default-GM.sf2");
  store.WriteString("Audio", "SoundFont", "/opt/sf/other.sf2");
  EXPECT_EQ(platform::TNativeAudioSettings::FromSettings(store).SoundFont, "/opt/sf/other.sf2");
}

TEST_F(MissingSoundFontTest, NoMidiPlayer) {
  EXPECT_THROW(platform::OpenFluidSynth("/nonexistent/none.sf2", 44100), EQuorinError);
  // Opening the synthesizer directly throws, but the facade turns the failure into false and a
  // null player. Only MIDI music is lost: the WAV sound below must still play.
  EXPECT_FALSE(audio_.InitMidi());
  EXPECT_EQ(audio_.MidiPlayer(), nullptr);
  EXPECT_FALSE(audio_.PlayMusic(folder_.Write("song.mid", MidiFile(480, {TTrack{}.End()}))));
  EXPECT_TRUE(
      audio_.PlaySound(folder_.Write("beep.wav", PcmWave(Tone(1000, 0.1, 22050))), 100, 100, 50));
}

// The SDL device, on SDL's file-writing driver instead of a sound card.
TEST(SdlAudioOutputTest, PlaysWhatTheRendererMakes) {
  TTempFolder folder;
  const std::string raw = folder.Path("device.raw");
  // SDL reads these variables when its audio starts, so they have to be set before the output is
  // opened.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  struct TConstant final : platform::IAudioRenderer {
    // The device calls Render from its own thread while the test polls this count, so it is
    // atomic.
    std::atomic<size_t> Frames{0};
    void Render(float* buffer, size_t frames) override {
      for (size_t i = 0; i < frames; ++i) {
        // The two channels get different values, so swapped channels would show up. Both are exact
        // in binary floating point.
        buffer[i * 2] = 0.25f;
        buffer[i * 2 + 1] = -0.5f;
      }
      Frames += frames;
    }
  } renderer;
  {
    // The output lives only in this block, so the device is closed before the raw file is read.
    // The renderer is declared outside and outlives it.
    std::unique_ptr<platform::IAudioOutput> output;
    try {
      output = platform::OpenSdlAudioOutput();
    } catch (const EQuorinError& e) {
      GTEST_SKIP() << "SDL has no file-writing audio driver: " << e.what();
    }
    EXPECT_TRUE(output->IsRealtime());
    EXPECT_GT(output->SampleRate(), 0);
    output->Start(renderer);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (renderer.Frames < 4096 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    output->Stop();
  }
  EXPECT_GE(renderer.Frames, 4096u);
  // The driver may write silence before the device is unpaused: the
  // renderer's frames start at the first sound, on a frame boundary, and
  // come through unchanged.
  std::ifstream in(raw, std::ios::binary);
  // Room for 2^20 floats. A shorter file ends the read early, and gcount then gives the bytes that
  // did arrive, with a partial float at the end dropped.
  std::vector<float> samples(1 << 20);
  in.read(reinterpret_cast<char*>(samples.data()), samples.size() * sizeof(float));
  samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
  const auto first =
      std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
  const size_t at = static_cast<size_t>(first - samples.begin());
  // If the file is all silence, at equals the size and the test stops here. The check also keeps
  // the loop below, 1024 frames long, inside the samples.
  ASSERT_LE(at + 2048, samples.size()) << "the renderer's frames did not reach the file";
  EXPECT_EQ(at % 2, 0u);
  for (size_t i = at; i < at + 2048; i += 2) {
    ASSERT_FLOAT_EQ(samples[i], 0.25f) << i;
    ASSERT_FLOAT_EQ(samples[i + 1], -0.5f) << i;
  }
}

// quorin-audio --out renders every kind of file to a correct WAV file.
TEST(AudioToolTest, RendersEveryKindToWav) {
  TTempFolder folder;
  // Each input is paired with the pitch expected in the output. The tones of 0.5 s are shorter
  // than the 1.5 s rendered, so the pitch is measured between 0.2 s and 0.4 s, where every input
  // still sounds.
  std::vector<std::pair<std::string, double>> inputs = {
      {folder.Write("tone.wav", PcmWave(Tone(1000, 0.5, 22050, 2))), 1000},
      {folder.Write("adpcm.wav", platform::EncodeMsAdpcmWave(Tone(1000, 0.5, 11025))), 1000},
  };
  if (platform::HaveMp3Encoder()) {
    inputs.push_back({folder.Write("tone.mp3", platform::EncodeMp3(Tone(1000, 2.0, 44100))), 1000});
  }
  if (std::filesystem::exists(platform::kDefaultSoundFont)) {
    inputs.push_back(
        {folder.Write(
             "song.mid",
             MidiFile(480, {TTrack{}.Event(0, {0x90, 69, 110}).Event(1920, {0x80, 69, 0})})),
         440});
  }
  for (const auto& [input, hz] : inputs) {
    std::string error;
    auto options = tools::ParseAudioToolArgs(
        {input, "--seconds", "1.5", "--volume", "80", "--out", folder.Path("out.wav")}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(tools::RunAudioTool(*options), 0) << input;
    std::ifstream in(folder.Path("out.wav"), std::ios::binary);
    const TBytes wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(wav.size(), 44u + 66150u * 4) << input;  // 1.5 s of 16-bit stereo
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 2);                     // stereo
    EXPECT_EQ(wav[24] | wav[25] << 8, 44100);  // rate
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    std::vector<float> left;
    // Skips the 44 header bytes and takes the left sample of each 4-byte frame, low byte first;
    // the cast to int16_t restores the sign. A zero stands in for the right channel because the
    // measuring function is given interleaved stereo.
    for (size_t i = 44; i + 3 < wav.size(); i += 4) {
      left.push_back(static_cast<int16_t>(wav[i] | wav[i + 1] << 8) / 32768.0f);
      left.push_back(0);
    }
    EXPECT_NEAR(MeasurePitch(left, 8820, 8820, 44100), hz, hz * 0.01) << input;
  }
}

TEST(AudioToolTest, RejectsBadArguments) {
  std::string error;
  // In turn: no input file, a tempo of 0, a length that is no number, an option without its value
  // and a second input file.
  EXPECT_FALSE(tools::ParseAudioToolArgs({}, error));
  EXPECT_FALSE(tools::ParseAudioToolArgs({"a.mid", "--tempo", "0"}, error));
  EXPECT_FALSE(tools::ParseAudioToolArgs({"a.mid", "--seconds", "x"}, error));
  EXPECT_FALSE(tools::ParseAudioToolArgs({"a.mid", "--volume"}, error));
  EXPECT_FALSE(tools::ParseAudioToolArgs({"a.mid", "b.mid"}, error));
  // A balance of 0 is a valid value, unlike a tempo of 0, and the volume that is not given falls
  // back to 100.
  const auto o = tools::ParseAudioToolArgs({"a.mid", "--tempo", "150", "--balance", "0"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Tempo, 150);
  EXPECT_EQ(o->Balance, 0);
  EXPECT_EQ(o->Volume, 100);
}

}  // namespace
}  // namespace quorin
