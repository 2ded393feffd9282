#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/Mixer.h"
#include "audio/StreamPlayback.h"
#include "platform/AudioDecoder.h"
#include "platform/Clock.h"

namespace quorin {

// MP3 music: a looping stream voice of the mixer fed by a decode-ahead
// buffer. Tempo changes the playback rate (and so the pitch), as a rate
// change of the media position does. Volume, fades and balance follow the
// wave player's decibel rules.
class TMP3Player {
 public:
  // realtime: decode on a thread of its own; otherwise in the mixer's
  // Prepare, in step with headless rendering.
  TMP3Player(TAudioMixer& mixer, platform::IClock& clock, platform::IAudioDecoder& decoder,
             bool realtime);
  ~TMP3Player();
  TMP3Player(const TMP3Player&) = delete;
  TMP3Player& operator=(const TMP3Player&) = delete;

  // Raises EAudioDecodeError when the file is not MP3 or cannot be read.
  void Play(const std::string& fileName);
  void Stop();
  void FadeIn(int32_t ms);
  void FadeOut(int32_t ms);
  void SetBalance(int32_t balance);
  void SetVolume(int32_t volume);
  void SetTempo(int32_t tempo);
  // Seconds into the file.
  double Position() const;
  bool Playing() const { return playing_; }
  bool Looped() const;
  // The 50 ms update (fades).
  void Update();

  int OutputVolume() const { return outVolume_; }
  int OutputBalance() const { return balance_ * 60 - 3000; }
  double Rate() const { return tempo_ / 100.0; }
  int FadeLevel() const { return fadeLevel_; }

 private:
  void ApplyToVoice();
  int64_t Now() const { return static_cast<int64_t>(clock_.NowMs()); }

  TAudioMixer& mixer_;
  platform::IClock& clock_;
  platform::IAudioDecoder& decoder_;
  const bool realtime_;
  std::unique_ptr<TStreamPlayback> playback_;
  bool playing_ = false;
  int32_t balance_ = 50;
  int32_t volume_ = 100;
  int32_t tempo_ = 100;
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  int32_t fadeTime_ = 0;
  int32_t fadeLevel_ = 100;
  int64_t fadeStart_ = 0;
  int outVolume_ = 0;
};

}  // namespace quorin
