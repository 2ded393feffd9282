// Movies played by the display component on the virtual clock: pictures on
// the board in the movie rectangle at their times, the sound through the
// mixer, the system keys, focus and broken files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "audio/AudioFacade.h"
#include "graphics/FrameDisplay.h"
#include "platform/native/FfmpegMovie.h"
#include "storage/FileData.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/MovieFixtures.h"
#include "tools/fixture/TempDir.h"

namespace quorin {
namespace {

using namespace quorin::testing;
using platform::TEventKind;

constexpr int kLeft = 40, kTop = 30;
const uint16_t kBackground = PackRgb565(2, 4, 6);

// A memory sound device that keeps what it played.
platform::TAudioSystem RecordingAudio(platform::IClock& clock) {
  platform::TAudioSystem system;
  system.OpenOutput = [&clock]() -> std::unique_ptr<platform::IAudioOutput> {
    return std::make_unique<platform::TMemoryAudioOutput>(clock, 44100, true);
  };
  return system;
}

// What the board showed after each frame of a movie.
struct TShot {
  int64_t Time;  // ms since the movie started, when the frame was composed
  uint16_t Inside, Outside;
};

class MoviePlayback : public ::testing::Test {
 protected:
  MoviePlayback() : audio_(RecordingAudio(h_.clock)) {
    // The app's 50 ms audio timer: fades, and the memory device renders.
    h_.pump.AddTimer(50, [this] {
      audio_.Pump();
      audio_.Update();
    });
    h_.draw->Board().FillRect(h_.draw->Board().GetRect(), 16, 16, 48);
    background_ = h_.draw->Board().Pixel(0, 0);
    WriteTestMovie(dir_.File("intro.avi"), /*avi=*/true);
  }

  const std::vector<float>& Recorded() {
    return static_cast<platform::TMemoryAudioOutput&>(audio_.Engine()->Output()).Recorded();
  }
  // RMS of the recording between two times (the device opened with the
  // display's clock, so both count from the same moment).
  double Loudness(int64_t fromMs, int64_t toMs) {
    const auto& r = Recorded();
    const size_t a = std::min(r.size(), static_cast<size_t>(fromMs * 441 / 10) * 2);
    const size_t b = std::min(r.size(), static_cast<size_t>(toMs * 441 / 10) * 2);
    double e = 0;
    for (size_t i = a; i < b; ++i) e += r[i] * r[i];
    return b > a ? std::sqrt(e / static_cast<double>(b - a)) : 0.0;
  }

  // Plays the movie, noting each frame; returns PlayMovie's answer.
  bool Play(const std::string& path, int width = kMovieWidth, int height = kMovieHeight) {
    start_ = h_.draw->ElapsedTime();
    composed_ = 0;
    h_.draw->OnFrameWaited = [this, width, height](uint64_t) {
      const TKireloBoard& board = h_.draw->Board();
      shots_.push_back({composed_, board.Pixel(kLeft + width / 2, kTop + height / 2),
                        board.Pixel(kLeft - 1, kTop)});
      rects_.push_back(h_.draw->MovieRect());
      composed_ = h_.draw->ElapsedTime() - start_;
    };
    struct TStopNoting {
      MoviePlayback& test;
      ~TStopNoting() {
        test.h_.draw->OnFrameWaited = nullptr;
        test.end_ = test.h_.draw->ElapsedTime();
      }
    } stop{*this};
    return h_.draw->PlayMovie(path, kLeft, kTop, width, height, decoder_, audio_.MovieSound());
  }

  TFrameHarness h_;
  TAudioSonvira audio_;
  fixture::TTempDir dir_;
  platform::TFfmpegMovieDecoder decoder_;
  uint16_t background_ = 0;
  int64_t start_ = 0, end_ = 0, composed_ = 0;
  std::vector<TShot> shots_;
  std::vector<platform::TRect> rects_;
};

TEST_F(MoviePlayback, PicturesLandInTheRectangleAtTheirTimesAndTheSoundIsHeard) {
  ASSERT_TRUE(Play(dir_.File("intro.avi")));
  ASSERT_GT(shots_.size(), 15u);
  for (const TShot& s : shots_) {
    // Picture k from 40 k ms; the last stays until the sound has played out.
    const int k = std::min<int64_t>(s.Time / kMoviePictureMs, kMoviePictures - 1);
    EXPECT_TRUE(NearColour(s.Inside, MovieColour(k))) << "at " << s.Time << " ms";
    EXPECT_EQ(s.Outside, background_) << "at " << s.Time << " ms";
  }
  for (const platform::TRect& r : rects_) EXPECT_EQ(r, (platform::TRect{40, 30, 104, 78}));
  // The pictures last 320 ms and the sound (PCM in blocks of 1024) 325 ms;
  // the device plays it out in 50 ms turns.
  const int64_t length = end_ - start_;
  EXPECT_GE(length, 325);
  EXPECT_LT(length, 450);
  EXPECT_EQ(h_.draw->MovieRect(), platform::TRect{});
  EXPECT_FALSE(h_.draw->MoviePlaying());

  // The tone reached the mixer while the movie played, and stopped with it.
  EXPECT_NEAR(Loudness(start_ + 50, start_ + 300), 0.345, 0.06);
  for (int i = 0; i < 20; ++i) h_.draw->WaitFrame();
  EXPECT_LT(Loudness(end_ + 50, h_.draw->ElapsedTime()), 0.001);
}

TEST_F(MoviePlayback, TheLastPictureStaysUntilTheSoundHasPlayedOut) {
  WriteTestMovie(dir_.File("long.avi"), true, true, /*soundMs=*/700);
  ASSERT_TRUE(Play(dir_.File("long.avi")));
  EXPECT_GE(end_ - start_, 700);
  EXPECT_LT(end_ - start_, 800);
  EXPECT_TRUE(NearColour(shots_.back().Inside, MovieColour(kMoviePictures - 1)));
  EXPECT_GT(Loudness(start_ + 400, start_ + 650), 0.2);
}

TEST_F(MoviePlayback, LosingTheFocusPausesPicturesAndSound) {
  // The window loses the focus 100 ms into the movie and gets it back 500 ms
  // later.
  int ticks = 0;
  h_.pump.AddTimer(100, [&] {
    ++ticks;
    if (ticks == 1) h_.Push(TEventKind::FocusLost);
    if (ticks == 6) h_.Push(TEventKind::FocusGained);
  });
  ASSERT_TRUE(Play(dir_.File("intro.avi")));
  const int64_t length = end_ - start_;
  EXPECT_GE(length, 325 + 450);
  EXPECT_LT(length, 450 + 600);
  // Movie time stands still while paused: after the pause the pictures go
  // on from where they stopped (picture 2 at 100 ms), not from picture 7.
  for (const TShot& s : shots_) {
    const int k = std::min<int64_t>(s.Time / kMoviePictureMs, kMoviePictures - 1);
    if (s.Time < 100) {
      EXPECT_TRUE(NearColour(s.Inside, MovieColour(k))) << s.Time;
    }
  }
  const auto resumed =
      std::find_if(shots_.begin(), shots_.end(), [](const TShot& s) { return s.Time >= 600; });
  ASSERT_NE(resumed, shots_.end());
  EXPECT_TRUE(NearColour(resumed->Inside, MovieColour(2)) ||
              NearColour(resumed->Inside, MovieColour(3)))
      << resumed->Time;
  // Silence while the window is inactive, the tone before and after.
  EXPECT_GT(Loudness(start_ + 20, start_ + 90), 0.2);
  EXPECT_LT(Loudness(start_ + 250, start_ + 550), 0.001);
  EXPECT_GT(Loudness(start_ + 650, start_ + 800), 0.2);
}

TEST_F(MoviePlayback, F12StopsTheMovieAndRestarts) {
  bool returned = false;
  h_.draw->OnMain = [&] { returned = Play(dir_.File("intro.avi")); };
  int frames = 0;
  h_.pump.AddTimer(17, [&] {
    if (++frames == 6) h_.Push(TEventKind::KeyDown, kVkF12);
  });
  h_.draw->Idle();  // the reset is swallowed here: the next idle starts the game again
  EXPECT_FALSE(returned);
  EXPECT_LT(h_.draw->ElapsedTime() - start_, 200);
  EXPECT_FALSE(h_.draw->MoviePlaying());
  EXPECT_EQ(h_.draw->MovieRect(), platform::TRect{});
  EXPECT_FALSE(static_cast<TMovieSound&>(audio_.MovieSound()).Playing());
}

TEST_F(MoviePlayback, MissingDamagedAndEmptyMoviesNeverStopTheGame) {
  // Missing or not a movie: one line on stderr and false.
  std::ofstream(dir_.File("noise.mpg"), std::ios::binary) << std::string(3000, 'x');
  for (const char* name : {"missing.avi", "noise.mpg"}) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Play(dir_.File(name))) << name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_EQ(end_, start_);
  }
  // A cut-off copy plays what it holds and returns.
  const TBytes whole = ReadFileBytes(dir_.File("intro.avi"));
  std::ofstream(dir_.File("cut.avi"), std::ios::binary)
      .write(reinterpret_cast<const char*>(whole.data()),
             static_cast<std::streamsize>(whole.size() / 2));
  EXPECT_TRUE(Play(dir_.File("cut.avi")));
  EXPECT_LT(end_ - start_, 1500);
  // A zero-sized rectangle shows nothing but still plays the movie.
  h_.draw->Board().FillRect(h_.draw->Board().GetRect(), 16, 16, 48);
  shots_.clear();
  EXPECT_TRUE(Play(dir_.File("intro.avi"), 0, 0));
  for (const TShot& s : shots_) EXPECT_EQ(s.Inside, background_);
  // A rectangle partly off the board shows the part that is on it: the
  // right half of pictures whose left half is red and right half blue.
  std::vector<std::vector<uint16_t>> halves(
      4, std::vector<uint16_t>(static_cast<size_t>(kMovieWidth) * kMovieHeight));
  for (auto& picture : halves)
    for (size_t i = 0; i < picture.size(); ++i)
      picture[i] =
          static_cast<int>(i % kMovieWidth) < kMovieWidth / 2 ? MovieColour(0) : MovieColour(2);
  platform::WriteMovieFile(dir_.File("halves.avi"), halves, kMovieWidth, kMovieHeight, kMovieFps,
                           {}, true);
  ASSERT_TRUE(h_.draw->PlayMovie(dir_.File("halves.avi"), -kMovieWidth / 2, 0, kMovieWidth,
                                 kMovieHeight, decoder_, audio_.MovieSound()));
  EXPECT_TRUE(NearColour(h_.draw->Board().Pixel(2, 10), MovieColour(2)));
  EXPECT_EQ(h_.draw->Board().Pixel(kMovieWidth / 2 + 2, 10), background_);
  // The game goes on.
  const uint64_t frames = h_.draw->CompletedFrames();
  h_.draw->WaitFrame();
  EXPECT_EQ(h_.draw->CompletedFrames(), frames + 1);
}

// A display that draws overlays, as a window does.
class TOverlayDisplay final : public platform::IDisplay {
 public:
  platform::TRect ApplyMode(platform::TScreenMode, bool zoom, bool) override {
    return zoom ? platform::TRect{0, 0, 640, 480} : platform::TRect{0, 0, 320, 240};
  }
  void Present(const platform::TFrameView&, const platform::TRect&) override { ++plain; }
  void Repaint() override {}
  void SetTitle(const std::string&) override {}
  void ShowError(const std::string&, const std::string&) override {}
  bool ShowsOverlays() const override { return true; }
  void PresentOverlaid(const platform::TFrameView&, const platform::TRect& dest,
                       const platform::TFrameView& overlay, const platform::TRect& at) override {
    ++overlaid;
    where = at;
    width = overlay.Width;
    height = overlay.Height;
    centre = overlay.Row(overlay.Height / 2)[overlay.Width / 2];
    corner = overlay.Row(overlay.Height - 1)[overlay.Width - 1];
    board = dest;
  }
  int plain = 0, overlaid = 0;
  platform::TRect where{}, board{};
  int width = 0, height = 0;
  uint16_t centre = 0, corner = 0;
};

TEST(MovieOverlay, TheDoubledWindowShowsTheMovieDoubled) {
  fixture::TTempDir dir;
  WriteTestMovie(dir.File("intro.mpg"), false, /*withSound=*/false);
  platform::TVirtualClock clock{1000};
  platform::TScriptedEventSource source(clock, {}, [] { return uint64_t{0}; });
  platform::TEventPump pump(source, clock);
  TOverlayDisplay display;
  TKireloDraw draw(display, clock, pump);
  draw.SetFrameRate(60);
  draw.SetScreenMode(TScreenMode::smWindow);
  draw.SetScreenZoom(true);
  draw.Initialize();
  platform::TFfmpegMovieDecoder decoder;
  TAudioSonvira audio(platform::SilentAudioSystem());
  ASSERT_TRUE(draw.PlayMovie(dir.File("intro.mpg"), 8, 4, 64, 48, decoder, audio.MovieSound()));
  EXPECT_GT(display.overlaid, 10);
  EXPECT_EQ(display.plain, 0);
  EXPECT_EQ(display.board, (platform::TRect{0, 0, 640, 480}));
  EXPECT_EQ(display.where, (platform::TRect{16, 8, 144, 104}));
  EXPECT_EQ(display.width, 128);
  EXPECT_EQ(display.height, 96);
  EXPECT_TRUE(NearColour(display.centre, MovieColour(kMoviePictures - 1)));
  EXPECT_TRUE(NearColour(display.corner, MovieColour(kMoviePictures - 1)));
  // The board holds it too, at its own size (screenshots, repaints).
  EXPECT_TRUE(NearColour(draw.Board().Pixel(8 + 63, 4 + 47), MovieColour(kMoviePictures - 1)));
  EXPECT_EQ(draw.Board().Pixel(8 + 64, 4 + 48), 0);

  // At 1:1 the board alone shows it.
  draw.SetScreenZoom(false);
  display.overlaid = 0;
  ASSERT_TRUE(draw.PlayMovie(dir.File("intro.mpg"), 8, 4, 64, 48, decoder, audio.MovieSound()));
  EXPECT_EQ(display.overlaid, 0);
  EXPECT_GT(display.plain, 10);
}

}  // namespace
}  // namespace quorin
