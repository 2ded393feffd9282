#include "graphics/FrameDisplay.h"

#include <cmath>
#include <new>

namespace quorin {

namespace {

platform::TFrameView ViewOf(TKireloBoard& board) {
  platform::TFrameView view;
  view.Width = board.Width();
  view.Height = board.Height();
  view.Pixels = board.Bits();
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
  if (initialized_) pump_.SetSystemHandler(nullptr);
}

void TKireloDraw::SetFrameRate(int rate) {
  if (rate <= 0) return;
  frameRate_ = rate;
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
  const double lag = (static_cast<double>(ElapsedTime()) - DueTime()) / framePeriod_;
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int>(std::nearbyint(lag));
}

void TKireloDraw::ResetTiming() {
  frameBase_ = ElapsedTime();
  frameCount_ = 0;
}

void TKireloDraw::Present() {
  if (!board_) return;
  display_.Present(ViewOf(*board_), destRect_);
}

void TKireloDraw::ProcessMessages() {
  pump_.Process(0);
  if (terminated_) throw EKireloDrawAbort();
}

void TKireloDraw::WaitUntilDue() {
  // Until the frame's start time lies strictly in the past; the event wait
  // does the sleeping (a virtual clock advances instead).
  for (;;) {
    const double remaining = DueTime() - static_cast<double>(ElapsedTime());
    if (remaining < 0) return;
    pump_.Process(static_cast<uint32_t>(std::floor(remaining)) + 1);
    if (terminated_) throw EKireloDrawAbort();
  }
}

void TKireloDraw::WaitFrame() {
  for (;;) {
    clock_.SleepMs(1);
    if (LagFrames() > maxLag_) ResetTiming();
    const int64_t start = ElapsedTime();
    WaitUntilDue();
    if (++frameCount_ >= frameRate_) {
      frameBase_ += 1000;
      frameCount_ = 0;
    }
    if (static_cast<double>(ElapsedTime()) > static_cast<double>(start) + 2 * framePeriod_) {
      ResetTiming();
    }
    if (active_) break;
    // Inactive: the game stands still until something happens (periodic
    // callbacks keep running inside the wait), then the schedule restarts.
    while (pump_.Process(50) == 0) {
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
  if (inMain_) return;
  struct TClearInMain {
    bool& flag;
    ~TClearInMain() { flag = false; }
  } guard{inMain_};
  inMain_ = true;
  try {
    if (OnMain) OnMain();
    WaitFrame();
  } catch (const EKireloDrawReset&) {
    // The next idle call starts the main routine from its beginning.
  }
}

void TKireloDraw::Terminate() {
  if (terminated_) return;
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
      break;
    case TEventKind::FocusLost:
      active_ = false;
      break;
    case TEventKind::Quit:
      Terminate();
      break;
    case TEventKind::Expose:
    case TEventKind::RenderReset:
      display_.Repaint();
      break;
    case TEventKind::User:
      if (event.Code == kTitleReturnEvent && inMain_) RequestReset();
      break;
    default:
      break;
  }
}

void TKireloDraw::HandleSystemKey(const platform::TPlatformEvent& event) {
  // Only while the game runs; an auto-repeat of a held key acts once.
  if (!inMain_ || event.Repeat) return;
  switch (event.VirtualKey) {
    case kVkF4:
      if (!event.Alt) ToggleScreenMode();
      break;
    case kVkReturn:
      if (event.Alt) ToggleScreenMode();
      break;
    case kVkF5:
      SetScreenZoom(!screenZoom_);
      break;
    case kVkF12:
      RequestReset();
    default:
      break;
  }
}

}  // namespace quorin
