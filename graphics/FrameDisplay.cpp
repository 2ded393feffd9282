/*
 * Paces the game loop against a millisecond clock, puts the board on the display and plays movies.
 * Idle runs the main routine, and waiting for a frame turns the event pump, which calls back into
 * HandleEvent; keys, focus changes and quit requests are therefore handled in the middle of a
 * wait. Restart and termination leave the main routine as exceptions thrown from there. Movies run
 * on the same frame wait, so the system keys and the focus pause work during them too. Mode
 * settings reach the display only after Initialize.
 */
#include "graphics/FrameDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace quorin {

namespace {

platform::TFrameView ViewOf(TKireloBoard& board) {
  platform::TFrameView view;
  view.Width = board.Width();
  view.Height = board.Height();
  view.Pixels = board.Bits();
  // The view counts its pitch in 16-bit pixels, so the board's pitch is halved.
  view.Pitch = board.Pitch() / 2;
  return view;
}

}  // namespace

TKireloDraw::TKireloDraw(platform::IDisplay& display, platform::IClock& clock,
                         platform::TEventPump& pump)
    : display_(display),
      clock_(clock),
      pump_(pump),
      board_(std::make_unique<TKireloBoard>()),
      timeBase_(clock.NowMs()) {}

TKireloDraw::~TKireloDraw() {
  // The handler captures this object, so the pump must let go of it before the object is gone.
  if (initialized_) pump_.SetSystemHandler(nullptr);
}

void TKireloDraw::SetFrameRate(int rate) {
  if (rate <= 0) return;
  frameRate_ = rate;
  // Kept as a fraction: 60 frames per second give 16.67 ms, not 16.
  framePeriod_ = 1000.0 / rate;
}

void TKireloDraw::SetMaxLag(int frames) {
  maxLag_ = frames < 2 ? 1 : frames;
}

void TKireloDraw::SetScreenMode(TScreenMode mode) {
  if (mode == screenMode_) return;
  screenMode_ = mode;
  if (!initialized_) return;
  ApplyScreenMode();
  // Without the restart, the time spent rebuilding the display would count as lag.
  ResetTiming();
}

void TKireloDraw::SetScreenZoom(bool zoom) {
  if (zoom == screenZoom_) return;
  screenZoom_ = zoom;
  if (!initialized_) return;
  ApplyScreenMode();
  ResetTiming();
}

void TKireloDraw::SetLowResolution(bool low) {
  lowResolution_ = low;
  // In a window the value is only stored; it goes to the display with the next ApplyMode call.
  if (initialized_ && screenMode_ == TScreenMode::smFullScreen) ApplyScreenMode();
}

void TKireloDraw::ToggleScreenMode() {
  SetScreenMode(screenMode_ == TScreenMode::smWindow ? TScreenMode::smFullScreen
                                                     : TScreenMode::smWindow);
}

void TKireloDraw::Initialize() {
  pump_.SetSystemHandler([this](const platform::TPlatformEvent& e) { HandleEvent(e); });
  initialized_ = true;
  ApplyScreenMode();
}

void TKireloDraw::ApplyScreenMode() {
  destRect_ = display_.ApplyMode(screenMode_, screenZoom_, lowResolution_);
  if (OnModeChange) OnModeChange();
}

int64_t TKireloDraw::ElapsedTime() const {
  return static_cast<int64_t>(clock_.NowMs() - timeBase_);
}

int TKireloDraw::LagFrames() const {
  // Negative while the frame is still ahead. With a period of 50 ms, 125 ms late is 2.5 and gives
  // 2, while 175 ms late is 3.5 and gives 4.
  const double lag = (static_cast<double>(ElapsedTime()) - DueTime()) / framePeriod_;
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int>(std::nearbyint(lag));
}

void TKireloDraw::ResetTiming() {
  // DueTime() now equals the present moment, so the next frame is due at once and any backlog is
  // forgotten.
  frameBase_ = ElapsedTime();
  frameCount_ = 0;
}

void TKireloDraw::Present() {
  if (!board_) return;
  display_.Present(ViewOf(*board_), destRect_);
}

void TKireloDraw::ProcessMessages() {
  pump_.Process(0);
  // Tested after the pump has run, because a Quit event only sets the flag through Terminate.
  if (terminated_) throw EKireloDrawAbort();
}

void TKireloDraw::WaitUntilDue() {
  // Until the frame's start time lies strictly in the past; the event wait
  // does the sleeping (a virtual clock advances instead).
  for (;;) {
    const double remaining = DueTime() - static_cast<double>(ElapsedTime());
    if (remaining < 0) return;
    // Rounded up past the due time: 12.4 ms left waits 13, and exactly 0 left still waits 1
    // instead of spinning.
    pump_.Process(static_cast<uint32_t>(std::floor(remaining)) + 1);
    if (terminated_) throw EKireloDrawAbort();
  }
}

void TKireloDraw::WaitFrame() {
  for (;;) {
    clock_.SleepMs(1);
    // A large backlog is dropped rather than caught up in a rush. With 50 ms frames and a limit of
    // 4, being 230 ms late rounds to 5 and restarts the schedule.
    if (LagFrames() > maxLag_) ResetTiming();
    const int64_t start = ElapsedTime();
    WaitUntilDue();
    // After a full second of frames the base moves by a whole 1000 ms. The >= also wraps the count
    // when SetFrameRate has lowered the rate below it.
    if (++frameCount_ >= frameRate_) {
      frameBase_ += 1000;
      frameCount_ = 0;
    }
    // The wait itself was held up, for instance by a slow event handler: over 100 ms at 20 frames
    // per second.
    if (static_cast<double>(ElapsedTime()) > static_cast<double>(start) + 2 * framePeriod_) {
      ResetTiming();
    }
    if (active_) break;
    // Inactive: the game stands still until something happens (periodic
    // callbacks keep running inside the wait), then the schedule restarts.
    while (pump_.Process(50) == 0) {
      // Tested on empty turns too, since Terminate can be called without an event arriving.
      if (terminated_) throw EKireloDrawAbort();
    }
    if (terminated_) throw EKireloDrawAbort();
    ResetTiming();
  }
  ++completedFrames_;
  if (OnFrameWaited) OnFrameWaited(completedFrames_);
  // Events due at this frame count (scripted runs) reach the next input poll.
  ProcessMessages();
}

void TKireloDraw::RequestReset() {
  throw EKireloDrawReset();
}

void TKireloDraw::PostTitleReturn() {
  pump_.Source().PostUser(kTitleReturnEvent);
}

void TKireloDraw::Idle() {
  // Guards against an idle call made from inside the main routine, which would start the game a
  // second time within itself.
  if (inMain_) return;
  // Clears the flag on every way out, exceptions included. If it stayed set, later idle calls
  // would return at once and the game could not restart.
  struct TClearInMain {
    bool& flag;
    ~TClearInMain() { flag = false; }
  } guard{inMain_};
  inMain_ = true;
  try {
    if (OnMain) OnMain();
    // Paces a main routine that returns without having waited for a frame itself.
    WaitFrame();
  } catch (const EKireloDrawReset&) {
    // The next idle call starts the main routine from its beginning.
  }
}

void TKireloDraw::Terminate() {
  if (terminated_) return;
  // Set before the callback, so a Terminate call from inside OnCloseQuery returns at once.
  terminated_ = true;
  if (OnCloseQuery) OnCloseQuery();
}

void TKireloDraw::ShowError(const std::string& caption, const std::string& text) {
  if (screenMode_ == TScreenMode::smFullScreen) SetScreenMode(TScreenMode::smWindow);
  display_.ShowError(caption, text);
}

void TKireloDraw::HandleEvent(const platform::TPlatformEvent& event) {
  using platform::TEventKind;
  switch (event.Kind) {
    case TEventKind::KeyDown:
      HandleSystemKey(event);
      break;
    case TEventKind::FocusGained:
      active_ = true;
      PauseMovie(false);
      break;
    case TEventKind::FocusLost:
      active_ = false;
      PauseMovie(true);
      break;
    case TEventKind::Quit:
      Terminate();
      break;
    case TEventKind::Expose:
    case TEventKind::RenderReset:
      display_.Repaint();
      break;
    case TEventKind::User:
      // Only Idle catches the reset exception, so it may be thrown only while the main routine is
      // running.
      if (event.Code == kTitleReturnEvent && inMain_) RequestReset();
      break;
    default:
      break;
  }
}

// --- Movies -------------------------------------------------------------------

namespace {

// Larger movie rectangles (bad event data) are shown at this size at most.
constexpr int kMaxMovieSide = 4096;
constexpr int64_t kMovieSoundGrace = 1000;

}  // namespace

bool TKireloDraw::PlayMovie(const std::string& path, int x, int y, int width, int height,
                            platform::IMovieDecoder& decoder, platform::IMovieSound& sound) {
  std::unique_ptr<platform::IMovie> movie;
  try {
    // Opened before any movie state is set, so a failure leaves the component and its timing as
    // they were.
    movie = decoder.Open(path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorin: movie not played: %s\n", e.what());
    return false;
  }
  // Runs at the normal end and also when WaitFrame throws a reset or abort. It drops the pointer
  // to the caller's sound object and restarts the schedule.
  struct TEnd {
    TKireloDraw& draw;
    platform::IMovieSound& sound;
    ~TEnd() {
      sound.Stop();
      draw.moviePlaying_ = false;
      draw.movieSound_ = nullptr;
      draw.moviePaused_ = false;
      draw.movieRect_ = {};
      draw.moviePicture_.clear();
      draw.movieOverlay_.clear();
      draw.movieOverlayScale_ = 0;
      draw.ResetTiming();
    }
  } end{*this, sound};
  // A negative size becomes 0: nothing is drawn, but the sound and the timing still run.
  movieRect_ =
      RectOf(x, y, std::clamp(width, 0, kMaxMovieSide), std::clamp(height, 0, kMaxMovieSide));
  moviePicture_.assign(static_cast<size_t>(movieRect_.Width()) * movieRect_.Height(), 0);
  moviePlaying_ = true;
  movieSound_ = &sound;
  moviePaused_ = false;
  moviePausedMs_ = 0;
  ResetTiming();
  const int64_t start = ElapsedTime();
  sound.Start(movie->OpenSound());
  // If the window was already inactive, no FocusLost event will come to pause the movie.
  if (!active_) PauseMovie(true);
  // Should the sound never be heard out, the movie still ends a second
  // after its own length (or its last picture).
  int64_t lastPicture = 0;
  for (;;) {
    const int64_t now = ElapsedTime();
    // Movie time leaves out finished pauses and the one in progress. Started at 1000, now 5000,
    // with 500 paused earlier and a pause running since 4800, t is 3300.
    const int64_t t = now - start - moviePausedMs_ - (moviePaused_ ? now - moviePauseStart_ : 0);
    // The end is considered only once no picture is found. With a length of 8000 and a last
    // picture at 8200, the movie ends at 9200 at the latest.
    if (movie->SeekPicture(t)) {
      lastPicture = t;
    } else if (sound.Finished() ||
               t >= std::max(movie->DurationMs(), lastPicture) + kMovieSoundGrace) {
      break;
    }
    ShowMoviePicture(*movie);
    WaitFrame();
  }
  return true;
}

void TKireloDraw::PauseMovie(bool paused) {
  // A repeated FocusLost must not move the start of the pause, or the time before it would count
  // as played.
  if (!moviePlaying_ || paused == moviePaused_) return;
  moviePaused_ = paused;
  if (paused) {
    moviePauseStart_ = ElapsedTime();
  } else {
    moviePausedMs_ += ElapsedTime() - moviePauseStart_;
  }
  if (movieSound_) movieSound_->SetPaused(paused);
}

void TKireloDraw::ShowMoviePicture(platform::IMovie& movie) {
  const int w = movieRect_.Width(), h = movieRect_.Height();
  // The display's scale: 2 on a doubled window or a doubled full screen.
  const int scale = std::max(1, destRect_.Width() / board_->Width());
  const bool overlay = display_.ShowsOverlays() && scale > 1 && w > 0 && h > 0;
  const bool changed = movie.PictureChanged();
  // A zoom or mode change alters the scale while the picture stays the same, so the overlay is
  // rebuilt then as well.
  if (overlay && (changed || scale != movieOverlayScale_)) {
    // Scaled once, at the display's size; the board takes every scale-th
    // pixel of it.
    movieOverlay_.assign(static_cast<size_t>(w) * scale * h * scale, 0);
    movie.Scale(w * scale, h * scale, movieOverlay_.data(), w * scale);
    movieOverlayScale_ = scale;
    // Takes the top left pixel of each block. At scale 2 and width 320, row 1, column 3 reads
    // index 1286, which is row 2, column 6 of the overlay.
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        moviePicture_[static_cast<size_t>(row) * w + col] =
            movieOverlay_[(static_cast<size_t>(row) * w * scale + col) * scale];
  } else if (changed && !overlay && w > 0 && h > 0) {
    // When nothing changed, moviePicture_ still holds the last picture and is copied to the board
    // again below.
    movie.Scale(w, h, moviePicture_.data(), w);
  }
  // Onto the board, clipped: screenshots and 1:1 displays show this.
  const TRect on{std::max(movieRect_.Left, 0), std::max(movieRect_.Top, 0),
                 std::min(movieRect_.Right, board_->Width()),
                 std::min(movieRect_.Bottom, board_->Height())};
  for (int row = on.Top; row < on.Bottom; ++row) {
    const uint16_t* from = moviePicture_.data() + static_cast<ptrdiff_t>(row - movieRect_.Top) * w +
                           (on.Left - movieRect_.Left);
    // A movie wholly beside the board gives a negative width, which becomes an empty copy.
    std::copy(from, from + std::max(0, on.Width()), board_->ScanLine(row) + on.Left);
  }
  if (!overlay) {
    Present();
    return;
  }
  platform::TFrameView view = ViewOf(*board_);
  platform::TFrameView picture{movieOverlay_.data(), w * scale, h * scale, w * scale};
  const TRect where = RectOf(destRect_.Left + movieRect_.Left * scale,
                             destRect_.Top + movieRect_.Top * scale, w * scale, h * scale);
  display_.PresentOverlaid(view, destRect_, picture, where);
}

void TKireloDraw::HandleSystemKey(const platform::TPlatformEvent& event) {
  // Only while the game runs; an auto-repeat of a held key acts once.
  if (!inMain_ || event.Repeat) return;
  switch (event.VirtualKey) {
    case kVkF4:
      // Alt+F4 is left alone, being the system's key for closing a window.
      if (!event.Alt) ToggleScreenMode();
      break;
    case kVkReturn:
      if (event.Alt) ToggleScreenMode();
      break;
    case kVkF5:
      SetScreenZoom(!screenZoom_);
      break;
    case kVkF12:
      // Throws, so control never falls through to the next case.
      RequestReset();
    default:
      break;
  }
}

}  // namespace quorin
