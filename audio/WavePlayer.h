#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/Mixer.h"
#include "platform/AudioDecoder.h"
#include "platform/Clock.h"

namespace quorin {

// One wave file in four mixer voices sharing its samples, so the sound can
// overlap itself up to four times. Volume (0..100), pan (0..100, 50 centre),
// tempo (1..10000 % of the file's rate) and fades are kept per copy.
class TWaveBuffer {
 public:
  static constexpr int kCopies = 4;

  TWaveBuffer(TAudioMixer& mixer, platform::IClock& clock, platform::IAudioDecoder& decoder);
  ~TWaveBuffer();
  TWaveBuffer(const TWaveBuffer&) = delete;
  TWaveBuffer& operator=(const TWaveBuffer&) = delete;

  // Raises EInvalidWaveFile (the buffer is then empty) or EFileError.
  void LoadFromFile(const std::string& fileName);
  void Clear();
  void Play(int32_t volume, int32_t tempo, int32_t pan, bool loop);
  void Stop();
  void FadeIn(int32_t ms);
  void FadeOut(int32_t ms);
  // copy < 0 means all four copies.
  void SetPan(int copy, int32_t value);
  void SetVolume(int copy, int32_t value);
  void SetTempo(int copy, int32_t value);
  bool IsPlaying() const;
  // Seconds into the sound of the first copy that plays; 0 when none does.
  double Position() const;
  void Update();

  // A channel preloaded for a sound that is about to play: new sounds pass
  // it by. The mark lives and dies with the channel, not with its sound.
  bool Reserved() const { return reserved_; }
  void SetReserved(bool reserved) { reserved_ = reserved; }

  bool Loaded() const { return sound_ != nullptr; }
  const std::string& FileName() const { return fileName_; }
  int NextCopy() const { return nextCopy_; }
  // The mixer settings last given to a copy (hundredths of a decibel, Hz).
  int OutputVolume(int copy) const { return copies_[copy].OutVolume; }
  int OutputPan(int copy) const { return copies_[copy].OutPan; }
  int OutputFrequency(int copy) const { return copies_[copy].OutFrequency; }
  int FadeLevel(int copy) const { return copies_[copy].FadeLevel; }
  bool CopyPlaying(int copy) const;

 private:
  struct TCopy {
    TAudioMixer::TVoiceId Voice = 0;
    int32_t Pan = 50;
    int32_t Volume = 100;
    int32_t Tempo = 100;
    bool FadingIn = false;
    bool FadingOut = false;
    int32_t FadeTime = 0;
    int32_t FadeLevel = 100;
    int64_t FadeStart = 0;
    int OutVolume = 0;
    int OutPan = 0;
    int OutFrequency = 0;
  };

  template <typename F>
  void ForCopies(int copy, F&& f);
  void UpdateCopy(TCopy& copy);
  // Every copy from silence toward full (in) or from full toward silence
  // (out) over ms, at once when ms is 0.
  void StartFade(int32_t ms, bool in);
  int64_t Now() const { return static_cast<int64_t>(clock_.NowMs()); }

  TAudioMixer& mixer_;
  platform::IClock& clock_;
  platform::IAudioDecoder& decoder_;
  std::shared_ptr<const platform::TPcmSound> sound_;
  std::array<TCopy, kCopies> copies_{};
  std::string fileName_;
  int nextCopy_ = 0;
  bool reserved_ = false;
};

// The wave music buffer and the sound-effect channels.
class TWavePlayer {
 public:
  TWavePlayer(TAudioMixer& mixer, platform::IClock& clock, platform::IAudioDecoder& decoder);
  ~TWavePlayer();

  void SetSoundCount(int count);
  int SoundCount() const { return static_cast<int>(channels_.size()); }
  TWaveBuffer& Channel(int n) { return *channels_.at(static_cast<size_t>(n)); }
  TWaveBuffer& Music() { return *music_; }
  // The 50 ms update: the music buffer, then every channel.
  void Update();

 private:
  TAudioMixer& mixer_;
  platform::IClock& clock_;
  platform::IAudioDecoder& decoder_;
  std::unique_ptr<TWaveBuffer> music_;
  std::vector<std::unique_ptr<TWaveBuffer>> channels_;
};

}  // namespace quorin
