/*
 * Renders audio into memory on the caller's thread. Start fixes the time origin, and each Pump
 * renders the frames still owed since then. Frames rendered directly count too, so Pump stays idle
 * until the clock passes them.
 */
#include "platform/AudioOutput.h"

#include <algorithm>

namespace quorin::platform {

TMemoryAudioOutput::TMemoryAudioOutput(IClock& clock, int sampleRate, bool record)
    : clock_(clock), rate_(sampleRate > 0 ? sampleRate : 44100), record_(record) {}

void TMemoryAudioOutput::Start(IAudioRenderer& renderer) {
  renderer_ = &renderer;
  startMs_ = clock_.NowMs();
  rendered_ = 0;
}

void TMemoryAudioOutput::Stop() {
  renderer_ = nullptr;
}

void TMemoryAudioOutput::Pump() {
  if (!renderer_) return;
  const uint64_t elapsed = clock_.NowMs() - startMs_;
  // Computed from the total time, so rounding doesn't build up: at 44100 Hz, 1 ms gives 44 frames,
  // but 10 ms gives 441, not 440.
  const uint64_t target = elapsed * static_cast<uint64_t>(rate_) / 1000;
  if (target > rendered_) RenderFrames(static_cast<size_t>(target - rendered_));
}

void TMemoryAudioOutput::RenderFrames(size_t frames) {
  if (!renderer_) return;
  constexpr size_t kBlock = 1024;
  block_.resize(kBlock * 2);
  while (frames > 0) {
    const size_t n = std::min(frames, kBlock);
    renderer_->Prepare(n);
    renderer_->Render(block_.data(), n);
    if (record_) recorded_.insert(recorded_.end(), block_.begin(), block_.begin() + n * 2);
    rendered_ += n;
    frames -= n;
  }
}

}  // namespace quorin::platform
