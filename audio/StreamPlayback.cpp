/*
 * Pulls decoded frames from source_ in blocks and adds them, interpolated and scaled, to the
 * mixer's output. The owner changes rate, gains and pause under the mixer lock, while position,
 * loop and end come back through atomics read without it. Start() joins the mixer, with a feeder
 * hook that fills source_ when there is no real-time device, and the destructor leaves it again.
 */
#include "audio/StreamPlayback.h"

#include <algorithm>
#include <cmath>

namespace quorin {

// The mixer side. Its settings change under the mixer lock.
class TStreamPlayback::TVoice final : public IMixerStream {
 public:
  TVoice(TDecodeAhead& source, int outputRate) : source_(source), outputRate_(outputRate) {}

  void Mix(float* out, size_t frames) override {
    if (paused_) return;
    for (size_t i = 0; i < frames; ++i) {
      // frac_ is the place between prev and cur; it starts at 1.0 so that the first output frame
      // fetches a source frame. After a failed fetch it stays at 1 or more, so the next call tries
      // again.
      while (frac_ >= 1.0) {
        prevL_ = curL_;
        prevR_ = curR_;
        if (!NextFrame()) return;  // not decoded yet: silence, position kept
        frac_ -= 1.0;
      }
      const float f = static_cast<float>(frac_);
      out[i * 2] += (prevL_ + (curL_ - prevL_) * f) * gainLeft_;
      out[i * 2 + 1] += (prevR_ + (curR_ - prevR_) * f) * gainRight_;
      frac_ += step_;
    }
  }

  void Set(double rate, float gainLeft, float gainRight) {
    // A 22050 Hz source in a 44100 Hz mixer at rate 1 gives 0.5 source frames per output frame.
    step_ = static_cast<double>(source_.SampleRate()) / outputRate_ * rate;
    gainLeft_ = gainLeft;
    gainRight_ = gainRight;
  }
  void SetPaused(bool paused) { paused_ = paused; }
  double Step() const { return step_; }
  bool Looped() const { return looped_.load(); }
  bool Ended() const { return ended_.load(); }
  uint64_t Position() const { return position_.load(); }

 private:
  bool NextFrame() {
    if (blockPos_ >= blockLen_) {
      uint64_t start = 0;
      bool wrapped = false;
      blockLen_ = source_.Pull(block_, kBlock, start, wrapped);
      blockPos_ = 0;
      blockStart_ = start;
      if (blockLen_ == 0) {
        // An empty pull may only mean that decoding is behind; the stream ends when the source is
        // drained as well.
        if (source_.Drained()) ended_.store(true);
        return false;
      }
      if (wrapped) looped_.store(true);
    }
    curL_ = block_[blockPos_ * 2];
    curR_ = block_[blockPos_ * 2 + 1];
    position_.store(blockStart_ + blockPos_);
    ++blockPos_;
    return true;
  }

  static constexpr size_t kBlock = 256;
  TDecodeAhead& source_;
  const int outputRate_;
  double step_ = 1.0;
  double frac_ = 1.0;
  float gainLeft_ = 1.0f, gainRight_ = 1.0f;
  bool paused_ = false;
  float prevL_ = 0, prevR_ = 0, curL_ = 0, curR_ = 0;
  float block_[kBlock * 2] = {};
  size_t blockLen_ = 0, blockPos_ = 0;
  uint64_t blockStart_ = 0;
  std::atomic<bool> looped_{false};
  std::atomic<bool> ended_{false};
  std::atomic<uint64_t> position_{0};
};

TStreamPlayback::TStreamPlayback(TAudioMixer& mixer, std::unique_ptr<platform::IAudioStream> stream,
                                 bool realtime, bool loop)
    : mixer_(mixer),
      realtime_(realtime),
      source_(std::move(stream), realtime, 0, loop),
      voice_(std::make_unique<TVoice>(source_, mixer.SampleRate())) {
  // Half a second decoded ahead (more when playing faster, see Set).
  source_.SetLookahead(static_cast<size_t>(source_.SampleRate()) / 2);
}

TStreamPlayback::~TStreamPlayback() {
  // The mixer refers to voice_, and the feeder to this object, so both must be gone before the
  // members are destroyed.
  if (started_) mixer_.RemoveStream(*voice_);
  if (feeder_) mixer_.RemoveFeeder(feeder_);
}

void TStreamPlayback::Set(double rate, float gainLeft, float gainRight) {
  {
    auto lock = mixer_.Lock();
    voice_->Set(rate, gainLeft, gainRight);
  }
  const double step = voice_->Step();
  // A 44100 Hz source at step 2 gets 44100 frames; steps below 1 still get half a second.
  source_.SetLookahead(static_cast<size_t>(source_.SampleRate() / 2 * std::max(step, 1.0)));
}

void TStreamPlayback::Start() {
  if (started_) return;
  if (!realtime_) {
    feeder_ = mixer_.AddFeeder([this](size_t frames) {
      // 512 output frames at step 0.5 need 256 source frames and ask for 258; the margin allows
      // for the fraction carried between calls.
      const double needed = std::ceil(static_cast<double>(frames) * voice_->Step());
      source_.Fill(static_cast<size_t>(needed) + 2);
    });
  }
  mixer_.AddStream(*voice_);
  started_ = true;
}

void TStreamPlayback::SetPaused(bool paused) {
  auto lock = mixer_.Lock();
  voice_->SetPaused(paused);
}

uint64_t TStreamPlayback::Position() const {
  return voice_->Position();
}

bool TStreamPlayback::Looped() const {
  return voice_->Looped();
}

bool TStreamPlayback::Finished() const {
  return voice_->Ended();
}

}  // namespace quorin
