#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/AudioDecoder.h"
#include "platform/AudioOutput.h"
#include "platform/Clock.h"

namespace quorin {

// A voice that produces its own sound (the MIDI synthesizer, an MP3 stream).
// Mix adds frames stereo frames into buffer; it runs under the mixer lock,
// so it must not block or decode.
class IMixerStream {
 public:
  virtual ~IMixerStream() = default;
  virtual void Mix(float* buffer, size_t frames) = 0;
};

// The one mixer behind the sound device. Static voices play shared PCM data
// (several voices may share one sound) with their own frequency, volume, pan,
// looping and cursor; stream voices add their own sound. Volume and pan are in
// hundredths of a decibel: gain 10^(v/2000), -10000 is silence, a positive pan
// attenuates the left side and a negative one the right side.
//
// Render splits its work at every millisecond of output and runs the
// registered tickers there, so sequencers keep time with the sound itself.
// The mixer clock counts those milliseconds.
class TAudioMixer final : public platform::IAudioRenderer {
 public:
  using TVoiceId = uint32_t;
  using THookId = uint32_t;

  static constexpr int kMinFrequency = 100;
  static constexpr int kMaxFrequency = 100000;
  static constexpr int kSilence = -10000;

  explicit TAudioMixer(int sampleRate);
  ~TAudioMixer() override;
  TAudioMixer(const TAudioMixer&) = delete;
  TAudioMixer& operator=(const TAudioMixer&) = delete;

  int SampleRate() const { return rate_; }

  // Static voices. A new voice is stopped, at its sound's own rate, full
  // volume, centred. Unknown ids are ignored (queries answer false / 0).
  TVoiceId AddVoice(std::shared_ptr<const platform::TPcmSound> sound);
  void RemoveVoice(TVoiceId id);
  void SetFrequency(TVoiceId id, int hz);
  void SetVolume(TVoiceId id, int hundredthsDb);
  void SetPan(TVoiceId id, int hundredthsDb);
  void Play(TVoiceId id, bool loop);
  void Stop(TVoiceId id);
  void SetPosition(TVoiceId id, uint64_t frame);
  bool IsPlaying(TVoiceId id) const;
  uint64_t Position(TVoiceId id) const;  // frame of the sound now playing
  int Frequency(TVoiceId id) const;

  // Streams and tickers run inside Render under the mixer lock; feeders run
  // in Prepare (headless devices only), outside it. Removing one waits for a
  // Render in progress, so it is never called afterwards.
  void AddStream(IMixerStream& stream);
  void RemoveStream(IMixerStream& stream);
  THookId AddTicker(std::function<void()> ticker);
  void RemoveTicker(THookId id);
  THookId AddFeeder(std::function<void(size_t frames)> feeder);
  void RemoveFeeder(THookId id);

  // Holds off rendering, to change a stream's state in one piece.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }

  void Prepare(size_t frames) override;
  void Render(float* buffer, size_t frames) override;
  // Render into 16-bit samples (clipped), for writing files.
  void RenderS16(int16_t* buffer, size_t frames);

  // Milliseconds of audio rendered so far (the time of the last tick).
  uint64_t NowMs() const { return nowMs_.load(std::memory_order_acquire); }
  platform::IClock& Clock() { return clock_; }

  static float Gain(int hundredthsDb);

 private:
  struct TVoice {
    std::shared_ptr<const platform::TPcmSound> Sound;
    uint64_t Cursor = 0;  // 32.32 fixed-point frame position
    uint64_t Step = 0;    // 32.32 frames per output frame
    int Frequency = 0;
    int Volume = 0;
    int Pan = 0;
    float GainLeft = 1.0f;
    float GainRight = 1.0f;
    bool Playing = false;
    bool Loop = false;
  };

  class TMixerClock final : public platform::IClock {
   public:
    explicit TMixerClock(TAudioMixer& mixer) : mixer_(mixer) {}
    uint64_t NowMs() override { return mixer_.NowMs(); }
    void SleepMs(uint32_t ms) override;

   private:
    TAudioMixer& mixer_;
  };

  TVoice* Find(TVoiceId id);
  const TVoice* Find(TVoiceId id) const;
  void UpdateGains(TVoice& voice);
  void MixVoice(TVoice& voice, float* out, size_t frames);

  const int rate_;
  mutable std::mutex mutex_;
  std::map<TVoiceId, TVoice> voices_;
  TVoiceId nextVoice_ = 1;
  std::vector<IMixerStream*> streams_;
  std::map<THookId, std::function<void()>> tickers_;
  THookId nextHook_ = 1;
  std::mutex feederMutex_;
  std::map<THookId, std::function<void(size_t)>> feeders_;

  uint64_t framePos_ = 0;
  uint64_t tickIndex_ = 0;
  uint64_t nextTickFrame_ = 0;
  std::atomic<uint64_t> nowMs_{0};
  std::vector<float> scratch_;
  TMixerClock clock_{*this};
};

}  // namespace quorin
