#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Clock.h"

namespace quorin::platform {

// Produces the sound a device plays: interleaved stereo float samples.
class IAudioRenderer {
 public:
  virtual ~IAudioRenderer() = default;
  // Called by devices that are not driven by a real sound card, before each
  // Render and outside any lock, so work that must not run in an audio
  // callback (decoding) can be done in step with the rendering.
  virtual void Prepare(size_t frames) { (void)frames; }
  // Writes frames stereo frames (2 × frames floats, -1..1).
  virtual void Render(float* buffer, size_t frames) = 0;
};

// A stereo output device. Start begins calling the renderer (possibly from
// another thread); after Stop returns no Render runs any more.
class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  virtual int SampleRate() const = 0;
  virtual void Start(IAudioRenderer& renderer) = 0;
  virtual void Stop() = 0;
  // True when a real-time thread calls the renderer; false when Pump does.
  virtual bool IsRealtime() const = 0;
  // Headless devices render up to their clock here; real devices ignore it.
  virtual void Pump() {}
};

// The headless device: renders in memory, in step with a (virtual) clock.
// Pump renders exactly the frames that the clock's time since Start calls
// for; RenderFrames renders a given count. With recording on, everything
// rendered is kept.
class TMemoryAudioOutput final : public IAudioOutput {
 public:
  TMemoryAudioOutput(IClock& clock, int sampleRate = 44100, bool record = false);
  int SampleRate() const override { return rate_; }
  void Start(IAudioRenderer& renderer) override;
  void Stop() override;
  bool IsRealtime() const override { return false; }
  void Pump() override;
  void RenderFrames(size_t frames);

  uint64_t RenderedFrames() const { return rendered_; }
  const std::vector<float>& Recorded() const { return recorded_; }
  void ClearRecording() { recorded_.clear(); }

 private:
  IClock& clock_;
  int rate_;
  bool record_;
  IAudioRenderer* renderer_ = nullptr;
  uint64_t startMs_ = 0;
  uint64_t rendered_ = 0;
  std::vector<float> block_;
  std::vector<float> recorded_;
};

}  // namespace quorin::platform
