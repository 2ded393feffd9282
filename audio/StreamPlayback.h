#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/DecodeAhead.h"
#include "audio/Mixer.h"
#include "platform/AudioDecoder.h"

namespace quorin {

// A compressed stream playing as a stream voice of the mixer: decoded ahead
// (on a thread of its own with a real-time device, otherwise in the mixer's
// Prepare in step with headless rendering) and resampled to the mixer's rate
// by linear interpolation. The audio callback only copies and mixes.
class TStreamPlayback {
 public:
  TStreamPlayback(TAudioMixer& mixer, std::unique_ptr<platform::IAudioStream> stream, bool realtime,
                  bool loop);
  ~TStreamPlayback();
  TStreamPlayback(const TStreamPlayback&) = delete;
  TStreamPlayback& operator=(const TStreamPlayback&) = delete;

  // Playback rate (1 normal) and the two channel gains; before or while
  // playing.
  void Set(double rate, float gainLeft, float gainRight);
  // Joins the mixer.
  void Start();
  // A paused stream keeps its place and adds nothing.
  void SetPaused(bool paused);

  int SampleRate() const { return source_.SampleRate(); }
  // Stream frame last mixed.
  uint64_t Position() const;
  // The stream began again after its end (looping only).
  bool Looped() const;
  // Not looping: every frame of the stream has been mixed.
  bool Finished() const;

 private:
  class TVoice;
  TAudioMixer& mixer_;
  const bool realtime_;
  TDecodeAhead source_;
  std::unique_ptr<TVoice> voice_;
  TAudioMixer::THookId feeder_ = 0;
  bool started_ = false;
};

}  // namespace quorin
