/*
 * Plays one looping MP3 through a stream playback on the mixer. The setters and fades change
 * stored state, which Update and ApplyToVoice turn into a rate and left and right gains for the
 * current playback. That state outlives a Stop, so settings made while nothing plays apply to the
 * next Play.
 */
#include "audio/MP3Player.h"

#include <algorithm>
#include <cmath>

#include "audio/MidiPlay.h"

namespace quorin {

TMP3Player::TMP3Player(TAudioMixer& mixer, platform::IClock& clock,
                       platform::IAudioDecoder& decoder, bool realtime)
    : mixer_(mixer), clock_(clock), decoder_(decoder), realtime_(realtime) {}

TMP3Player::~TMP3Player() {
  Stop();
}

void TMP3Player::Play(const std::string& fileName) {
  Stop();
  // Stop has already cleared the old playback, so if opening throws, the player is left stopped.
  // Gains and rate are set before Start so the first sound has them.
  playback_ = std::make_unique<TStreamPlayback>(mixer_, decoder_.OpenMp3(fileName), realtime_,
                                                /*loop=*/true);
  ApplyToVoice();
  playback_->Start();
  playing_ = true;
  Update();
}

void TMP3Player::Stop() {
  playback_.reset();
  playing_ = false;
}

bool TMP3Player::Looped() const {
  return playback_ && playback_->Looped();
}

double TMP3Player::Position() const {
  if (!playback_ || playback_->SampleRate() <= 0) return 0.0;
  return static_cast<double>(playback_->Position()) / playback_->SampleRate();
}

void TMP3Player::ApplyToVoice() {
  if (!playback_) return;
  // Balance 0 to 100 maps to -3000 to 3000 and lowers the far side only: 75 gives 1500, so left is
  // attenuated and right keeps the full gain.
  const int pan = balance_ * 60 - 3000;
  const float gain = TAudioMixer::Gain(outVolume_);
  const float left = gain * (pan > 0 ? TAudioMixer::Gain(-pan) : 1.0f);
  const float right = gain * (pan < 0 ? TAudioMixer::Gain(pan) : 1.0f);
  playback_->Set(tempo_ / 100.0, left, right);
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
  // Volume 80 at fade level 50 gives 4000, then 40 * 35 - 3500 = -2100; full volume gives 0. A
  // zero product is set apart as silence, as the formula would stop at -3500.
  outVolume_ = product == 0 ? TAudioMixer::kSilence : (product / 100) * 35 - 3500;
  ApplyToVoice();
}

}  // namespace quorin
