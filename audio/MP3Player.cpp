#include "audio/MP3Player.h"

#include <algorithm>
#include <cmath>

#include "audio/MidiPlay.h"

namespace quorin {

// The mixer side: resamples the decoded frames (linear interpolation) at the
// tempo's rate and applies the gains. Its settings change under the mixer lock.
class TMP3Player::TVoice final : public IMixerStream {
 public:
  TVoice(TDecodeAhead& source, int outputRate) : source_(source), outputRate_(outputRate) {}

  void Mix(float* out, size_t frames) override {
    for (size_t i = 0; i < frames; ++i) {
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
    step_ = static_cast<double>(source_.SampleRate()) / outputRate_ * rate;
    gainLeft_ = gainLeft;
    gainRight_ = gainRight;
  }
  double Step() const { return step_; }
  bool Looped() const { return looped_.load(); }
  uint64_t Position() const { return position_.load(); }

 private:
  bool NextFrame() {
    if (blockPos_ >= blockLen_) {
      uint64_t start = 0;
      bool wrapped = false;
      blockLen_ = source_.Pull(block_, kBlock, start, wrapped);
      blockPos_ = 0;
      blockStart_ = start;
      if (blockLen_ == 0) return false;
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
  float prevL_ = 0, prevR_ = 0, curL_ = 0, curR_ = 0;
  float block_[kBlock * 2] = {};
  size_t blockLen_ = 0, blockPos_ = 0;
  uint64_t blockStart_ = 0;
  std::atomic<bool> looped_{false};
  std::atomic<uint64_t> position_{0};
};

TMP3Player::TMP3Player(TAudioMixer& mixer, platform::IClock& clock,
                       platform::IAudioDecoder& decoder, bool realtime)
    : mixer_(mixer), clock_(clock), decoder_(decoder), realtime_(realtime) {}

TMP3Player::~TMP3Player() {
  Stop();
}

void TMP3Player::Play(const std::string& fileName) {
  Stop();
  std::unique_ptr<platform::IAudioStream> stream = decoder_.OpenMp3(fileName);
  const size_t lookahead = static_cast<size_t>(stream->SampleRate()) / 2;
  source_ = std::make_unique<TDecodeAhead>(std::move(stream), realtime_, lookahead);
  voice_ = std::make_unique<TVoice>(*source_, mixer_.SampleRate());
  ApplyToVoice();
  if (!realtime_) {
    feeder_ = mixer_.AddFeeder([this](size_t frames) {
      const double needed = std::ceil(static_cast<double>(frames) * voice_->Step());
      source_->Fill(static_cast<size_t>(needed) + 2);
    });
  }
  mixer_.AddStream(*voice_);
  playing_ = true;
  Update();
}

void TMP3Player::Stop() {
  if (voice_) mixer_.RemoveStream(*voice_);
  if (feeder_) mixer_.RemoveFeeder(feeder_);
  feeder_ = 0;
  voice_.reset();
  source_.reset();
  playing_ = false;
}

bool TMP3Player::Looped() const {
  return voice_ && voice_->Looped();
}

double TMP3Player::Position() const {
  if (!voice_ || !source_ || source_->SampleRate() <= 0) return 0.0;
  return static_cast<double>(voice_->Position()) / source_->SampleRate();
}

void TMP3Player::ApplyToVoice() {
  if (!voice_) return;
  const int pan = balance_ * 60 - 3000;
  const float gain = TAudioMixer::Gain(outVolume_);
  const float left = gain * (pan > 0 ? TAudioMixer::Gain(-pan) : 1.0f);
  const float right = gain * (pan < 0 ? TAudioMixer::Gain(pan) : 1.0f);
  const double rate = tempo_ / 100.0;
  {
    auto lock = mixer_.Lock();
    voice_->Set(rate, left, right);
  }
  if (source_) {
    const double step = voice_->Step();
    source_->SetLookahead(static_cast<size_t>(source_->SampleRate() / 2 * std::max(step, 1.0)));
  }
}

void TMP3Player::FadeIn(int32_t ms) {
  if (fadingIn_) return;
  fadingIn_ = ms != 0;
  fadingOut_ = false;
  fadeTime_ = ms;
  fadeLevel_ = ms != 0 ? 0 : 100;
  fadeStart_ = Now();
  Update();
}

void TMP3Player::FadeOut(int32_t ms) {
  if (fadingOut_) return;
  fadingOut_ = ms != 0;
  fadingIn_ = false;
  fadeTime_ = ms;
  fadeLevel_ = ms != 0 ? 100 : 0;
  fadeStart_ = Now();
  Update();
}

void TMP3Player::SetBalance(int32_t balance) {
  balance_ = std::clamp(balance, 0, 100);
  ApplyToVoice();
}

void TMP3Player::SetVolume(int32_t volume) {
  volume_ = std::clamp(volume, 0, 100);
  Update();
}

void TMP3Player::SetTempo(int32_t tempo) {
  tempo_ = std::clamp(tempo, 1, 10000);
  ApplyToVoice();
}

void TMP3Player::Update() {
  const int64_t now = Now();
  if (fadingIn_ && fadeTime_ != 0) {
    fadeLevel_ = MulDiv(now - fadeStart_, 100, fadeTime_);
    if (fadeLevel_ > 99) {
      fadeLevel_ = 100;
      fadingIn_ = false;
    }
  }
  if (fadingOut_ && fadeTime_ != 0) {
    fadeLevel_ = 100 - MulDiv(now - fadeStart_, 100, fadeTime_);
    if (fadeLevel_ <= 0) {
      fadeLevel_ = 0;
      fadingOut_ = false;
    }
  }
  const int32_t product = volume_ * fadeLevel_;
  outVolume_ = product == 0 ? TAudioMixer::kSilence : (product / 100) * 35 - 3500;
  ApplyToVoice();
}

}  // namespace quorin
