/*
 * Exercises the audio facade from file to device. FacadeTest writes small songs and beeps to a
 * temporary folder, plays them through audio_, and moves a virtual clock by hand, so channel
 * choice, looping and positions come out the same on each run. The later tests replace one part
 * each: a device with its own render thread, an in-memory file system, a system with no device,
 * and the plain functions over a global instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/AudioFacade.h"
#include "audio/AudioFunctions.h"
#include "base/FileSystem.h"
#include "platform/AudioSystem.h"
#include "platform/Clock.h"
#include "tests/support/AudioFixtures.h"

namespace quorin {
namespace {

using namespace quorin::testing;

// A MIDI song: one note, then its end at tick 96 (100 ms at 480 per beat).
TBytes ShortSong() {
  return MidiFile(480, {TTrack{}.Event(0, {0x90, 60, 100}).Event(96, {0x80, 60, 0})});
}

// The default of 2205 frames at 22050 Hz lasts 0.1 s; 44100 frames last 2 s.
TBytes Beep(int frames = 2205) {
  platform::TPcmSound s;
  s.SampleRate = 22050;
  s.Samples.assign(static_cast<size_t>(frames), 3000);
  return PcmWave(s);
}

class FacadeTest : public ::testing::Test {
 protected:
  FacadeTest() : audio_(platform::HeadlessAudioSystem(clock_)) {
    audio_.InitWave();
    audio_.InitMidi();
  }
  // Time passes: the device renders, the 50 ms timer runs.
  void Run(uint64_t ms) {
    // Steps are 10 ms, so Run(200) makes 20 of them and ms is rounded up to a whole step. Pump
    // comes before Update, so the timer work sees what the device has already rendered.
    for (uint64_t t = 0; t < ms; t += 10) {
      clock_.Advance(10);
      audio_.Pump();
      if (clock_.NowMs() % 50 == 0) audio_.Update();
    }
  }
  // Each number gives its own path, and so a different sound to the facade; the same number writes
  // the same file again.
  std::string Sound(int n) { return folder_.Write("s" + std::to_string(n) + ".wav", Beep()); }

  TTempFolder folder_;
  // Declared before audio_, whose audio system is built on this clock: members are destroyed in
  // reverse order, so the clock outlives the facade.
  platform::TVirtualClock clock_;
  TAudioSonvira audio_;
};

TEST_F(FacadeTest, SeventeenthSoundTakesTheNextChannel) {
  // No time passes between the starts, so no sound ends and the sixteen files fill channels 0 to
  // 15.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(audio_.PlaySound(Sound(i), 100, 100, 50)) << i;
  EXPECT_EQ(audio_.LastChannel(), 15);
  ASSERT_TRUE(audio_.PlaySound(Sound(16), 100, 100, 50));
  EXPECT_EQ(audio_.LastChannel(), 0);  // (15 + 1) mod 16, cutting what it played
  EXPECT_EQ(audio_.WavePlayer()->Channel(0).FileName(), folder_.Path("s16.wav"));
  ASSERT_TRUE(audio_.PlaySound(Sound(17), 100, 100, 50));
  EXPECT_EQ(audio_.LastChannel(), 1);
  // 200 ms is twice the length of a beep.
  Run(200);  // everything has ended: the first free channel is taken again
  ASSERT_TRUE(audio_.PlaySound(Sound(18), 100, 100, 50));
  EXPECT_EQ(audio_.LastChannel(), 0);
}

TEST_F(FacadeTest, SameSoundReusesItsChannelAndCopies) {
  const std::string path = Sound(1);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(audio_.PlaySound(path, 100, 100, 50));
  TWaveBuffer& channel = audio_.WavePlayer()->Channel(0);
  // A channel holds four copies of its sound. Starts one to four use copies 0 to 3, the fifth
  // wraps to copy 0, and 5 mod 4 leaves copy 1 as the next.
  EXPECT_EQ(channel.NextCopy(), 1);  // the fifth start restarted copy 0
  EXPECT_FALSE(audio_.WavePlayer()->Channel(1).Loaded());
  EXPECT_TRUE(audio_.StopSounds());
  EXPECT_FALSE(channel.IsPlaying());
}

TEST_F(FacadeTest, PreloadReservesUntilReleased) {
  const std::string preloaded = Sound(1);
  ASSERT_TRUE(audio_.PreloadSound(preloaded));
  EXPECT_TRUE(audio_.Reserved(0));
  // A new sound skips the reserved channel even though it is silent.
  ASSERT_TRUE(audio_.PlaySound(Sound(2), 100, 100, 50));
  EXPECT_EQ(audio_.LastChannel(), 1);
  // The preloaded sound is found without loading it again.
  ASSERT_TRUE(audio_.PlaySound(preloaded, 100, 100, 50));
  // Playing a sound that is already loaded does not move LastChannel: it stays 1 although channel
  // 0 is the one that plays.
  EXPECT_EQ(audio_.LastChannel(), 1);
  EXPECT_TRUE(audio_.WavePlayer()->Channel(0).IsPlaying());
  ASSERT_TRUE(audio_.ReleaseSound(preloaded));
  EXPECT_FALSE(audio_.Reserved(0));
  // Release lifts the reservation but does not unload: the file stays in its channel until another
  // sound takes it.
  EXPECT_EQ(audio_.WavePlayer()->Channel(0).FileName(), preloaded);
  EXPECT_FALSE(audio_.PreloadSound(folder_.Path("missing.wav")));
}

TEST_F(FacadeTest, ReservedChannelsGoWithTheWavePlayer) {
  // A movie hands the sound device over (DoneWave) and takes it back
  // (InitWave): the fresh channels hold nothing and reserve nothing.
  ASSERT_TRUE(audio_.PreloadSound(Sound(1)));
  ASSERT_TRUE(audio_.PreloadSound(Sound(2)));
  ASSERT_TRUE(audio_.DoneWave());
  EXPECT_FALSE(audio_.Reserved(0));
  // Without a wave player a sound is refused, even though its file exists.
  EXPECT_FALSE(audio_.PlaySound(Sound(3), 100, 100, 50));
  ASSERT_TRUE(audio_.InitWave());
  EXPECT_FALSE(audio_.Reserved(0));
  EXPECT_FALSE(audio_.Reserved(1));
  ASSERT_TRUE(audio_.PlaySound(Sound(3), 100, 100, 50));
  // Channel 0 is taken again, which it could not be if the earlier preload still reserved it.
  EXPECT_EQ(audio_.LastChannel(), 0);
}

TEST_F(FacadeTest, MusicIsChosenByContentThenExtension) {
  const TBytes midi = ShortSong();
  struct TCase {
    const char* Name;
    TBytes Bytes;
    bool Plays;
  };
  // The last three rows fail at different depths: tiny.mid is shorter than the four-byte
  // identifier, while the two broken files have the right identifier and almost nothing after it.
  const std::vector<TCase> cases = {
      {"song.mid", midi, true},
      {"song_as.mp3", midi, true},  // MIDI content wins over the name
      {"theme.wav", Beep(44100), true},
      {"noise.mp3", {1, 2, 3, 4, 5}, false},  // the MP3 player cannot read it
      {"noise.ogg", {1, 2, 3, 4, 5}, false},
      {"tiny.mid", {'M', 'T', 'h'}, false},
      {"broken.mid", {'M', 'T', 'h', 'd', 0, 0}, false},
      {"broken.wav", {'R', 'I', 'F', 'F', 0, 0}, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(audio_.PlayMusic(folder_.Write(c.Name, c.Bytes)), c.Plays) << c.Name;
    // Time stands still here, so theme.wav is still playing when noise.mp3 is tried. A failed
    // start must therefore also have ended the earlier music.
    EXPECT_EQ(audio_.IsMusicPlaying(), c.Plays) << c.Name;
  }
  EXPECT_FALSE(audio_.PlayMusic(folder_.Path("absent.mid")));
  ASSERT_TRUE(audio_.PlayMusic(folder_.Write("song_as.mp3", midi)));
  EXPECT_TRUE(audio_.MidiPlayer()->Playing());
}

TEST_F(FacadeTest, MusicHasLoopedForMidiButNotWave) {
  ASSERT_TRUE(audio_.PlayMusic(folder_.Write("theme.wav", Beep(2205))));
  // The wave has gone round about five times by now, yet MusicHasLooped stays false: it reports
  // loops of MIDI music.
  Run(500);  // 0.1 s of wave music, looping
  EXPECT_TRUE(audio_.IsMusicPlaying());
  EXPECT_FALSE(audio_.MusicHasLooped());

  ASSERT_TRUE(audio_.PlayMusic(folder_.Write("song.mid", ShortSong())));
  // Starting a MIDI song stops the wave music, so the two never sound together here.
  EXPECT_FALSE(audio_.WavePlayer()->Music().IsPlaying());
  // The MIDI player sends its setup messages for about 140 ms before the first event, so the 100
  // ms song ends near 240 ms: not yet looped at 200, looped at 300.
  Run(200);
  EXPECT_FALSE(audio_.MusicHasLooped());
  EXPECT_GT(audio_.MusicPosition(), 0);  // in ticks
  Run(100);
  EXPECT_TRUE(audio_.MusicHasLooped());
  Run(300);
  // The flag stays set through later passes; StopMusic clears it.
  EXPECT_TRUE(audio_.MusicHasLooped());
  audio_.StopMusic();
  EXPECT_FALSE(audio_.MusicHasLooped());
  EXPECT_FALSE(audio_.IsMusicPlaying());
}

TEST_F(FacadeTest, WaveMusicPositionInSeconds) {
  ASSERT_TRUE(audio_.PlayMusic(folder_.Write("theme.wav", Beep(22050 * 3))));
  Run(1500);
  // 1.5 s reads as 1: the position is cut to whole seconds.
  EXPECT_EQ(audio_.MusicPosition(), 1);
  // At 200 % the next 1000 ms cover 2 s of the file, so 1.5 + 2 = 3.5 wraps to 0.5 and reads as 0.
  audio_.SetMusicTempo(200);
  Run(1000);
  EXPECT_EQ(audio_.MusicPosition(), 0);  // 3.5 s into a 3 s loop
}

// A device whose own thread keeps rendering, as a sound card's does.
class TThreadedOutput final : public platform::IAudioOutput {
 public:
  // Destroying a std::thread that is still joinable ends the program, so the thread is joined
  // first.
  ~TThreadedOutput() override { Stop(); }
  int SampleRate() const override { return 44100; }
  bool IsRealtime() const override { return true; }
  void Start(platform::IAudioRenderer& renderer) override {
    // Set before the thread starts, or its loop could see false and end at once.
    running_ = true;
    // The thread holds the renderer by reference, so the renderer has to live until Stop has
    // returned.
    thread_ = std::thread([this, &renderer] {
      std::vector<float> block(256 * 2);
      while (running_) {
        renderer.Render(block.data(), 256);
        // A block of 256 frames is about 5.8 ms of sound but is asked for about every half
        // millisecond, so songs run faster than real time and loop soon.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
  }
  void Stop() override {
    running_ = false;
    // Once joined, no Render call can still be running. The joinable test lets Stop be called
    // twice, as when the destructor follows an explicit Stop.
    if (thread_.joinable()) thread_.join();
  }

 private:
  // Atomic because the calling thread writes it while the render thread reads it.
  std::atomic<bool> running_{false};
  std::thread thread_;
};

TEST(FacadeThreadTest, MainThreadCallsWhileTheDeviceRenders) {
  TTempFolder folder;
  platform::TAudioSystem system;
  system.OpenOutput = [] { return std::make_unique<TThreadedOutput>(); };
  system.OpenSynth = [](int) { return std::make_unique<platform::TRecordingMidiOutput>(); };
  TAudioSonvira audio(std::move(system));
  ASSERT_TRUE(audio.InitWave());
  ASSERT_TRUE(audio.InitMidi());
  const std::string song = folder.Write("song.mid", ShortSong());
  const std::string beep = folder.Write("beep.wav", Beep());
  // One limit for all three rounds: if a song never loops, the test fails instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool looped = false;
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(audio.PlayMusic(song));
    while (!looped && std::chrono::steady_clock::now() < deadline) {
      audio.SetMusicVolume(round * 40);
      audio.SetMusicBalance(30);
      audio.FadeOutMusic(1000);
      audio.FadeInMusic(500);
      audio.PlaySound(beep, 100, 150, 50);
      audio.Update();
      looped = audio.MusicHasLooped();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(looped) << round;
    looped = false;
    // The MIDI player is torn down and built again between rounds while the wave player stays
    // initialised.
    audio.DoneMidi();
    ASSERT_TRUE(audio.InitMidi());
  }
}

TEST(FacadeFileSystemTest, ReadsThroughTheProgramFileSystem) {
  auto memory = std::make_unique<TMemoryFileSystem>();
  const TBytes song = ShortSong(), beep = Beep();
  memory->AddFile("/game/Music/song.mid", std::string(song.begin(), song.end()));
  memory->AddFile("/game/Sound/beep.wav", std::string(beep.begin(), beep.end()));
  auto previous = SetFileSystem(std::move(memory));
  {
    // The inner scope destroys the facade before the file system it reads from is replaced.
    platform::TVirtualClock clock;
    TAudioSonvira audio(platform::HeadlessAudioSystem(clock));
    audio.InitWave();
    audio.InitMidi();
    EXPECT_TRUE(audio.PlayMusic("/game/Music/song.mid"));
    EXPECT_TRUE(audio.PlaySound("/game/Sound/beep.wav", 100, 100, 50));
    EXPECT_FALSE(audio.PlaySound("/game/Sound/none.wav", 100, 100, 50));
  }
  // The file system is global, so later tests need the old one back. The checks above are EXPECT,
  // not ASSERT, because an early return would skip this line.
  SetFileSystem(std::move(previous));
}

TEST(FacadeSilentTest, NoDeviceFailsQuietly) {
  TAudioSonvira audio(platform::SilentAudioSystem());
  EXPECT_FALSE(audio.InitWave());
  EXPECT_FALSE(audio.InitMidi());
  EXPECT_EQ(audio.Mp3Player(), nullptr);
  EXPECT_FALSE(audio.PlayMusic("/nonexistent/music.mid"));
  EXPECT_FALSE(audio.PlaySound("/nonexistent/sound.wav", 100, 100, 50));
  EXPECT_FALSE(audio.PreloadSound("/nonexistent/sound.wav"));
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.MusicPosition(), 0);
  // Stopping and setting a volume succeed with no player at all; only calls that would have to
  // start or load something report failure.
  EXPECT_TRUE(audio.StopMusic());
  EXPECT_TRUE(audio.SetMusicVolume(50));
  audio.Update();
}

TEST(FacadeSilentTest, RiffWithoutWavePlayerFallsToExtension) {
  platform::TVirtualClock clock;
  TTempFolder folder;
  TAudioSonvira audio(platform::HeadlessAudioSystem(clock));
  // No InitWave: the RIFF test is skipped; ".MP3" qualifies, so the MP3
  // player is asked (and fails: this file is not MP3).
  ASSERT_NE(audio.Mp3Player(), nullptr);
  EXPECT_FALSE(audio.PlayMusic(folder.Write("theme.wav", Beep())));
  EXPECT_FALSE(audio.PlayMusic(folder.Write("THEME.MP3", Beep())));
  // The file exists, written two lines up, so it is the absent wave player that makes this fail.
  EXPECT_FALSE(audio.PlaySound(folder.Path("theme.wav"), 100, 100, 50));
}

// These functions return −1 for success and 0 for failure. Creating a second instance fails while
// the first one lives, and so does freeing when there is none.
TEST(SonviraTest, PlainFunctionsOverTheGlobalInstance) {
  platform::TVirtualClock clock;
  SetAudioSystem(platform::HeadlessAudioSystem(clock));
  EXPECT_EQ(InitWave(), 0);  // no instance
  EXPECT_EQ(MusicPosition(), 0);
  EXPECT_EQ(FreeAudio(), 0);
  EXPECT_EQ(CreateAudio(), -1);
  EXPECT_EQ(CreateAudio(), 0);
  EXPECT_EQ(InitWave(), -1);
  EXPECT_EQ(InitMidi(), -1);
  EXPECT_EQ(StopMusic(), -1);
  EXPECT_EQ(IsMusicPlaying(), 0);
  EXPECT_EQ(PlaySound("/nonexistent.wav", 100, 100, 50), 0);
  UpdateAudio();
  EXPECT_EQ(FreeAudio(), -1);
  EXPECT_EQ(Audio(), nullptr);
  // The global audio system was built on the local clock, which ends with this test, so one that
  // does not use it takes its place.
  SetAudioSystem(platform::SilentAudioSystem());
}

}  // namespace
}  // namespace quorin
