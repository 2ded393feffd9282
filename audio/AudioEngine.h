/*
 * Declares the owner of one output and its mixer; construction starts playback and destruction
 * stops it.
 */
#pragma once
#include <memory>

#include "audio/Mixer.h"
#include "platform/AudioOutput.h"

namespace quorin {

// The open sound device with the mixer it plays.
class TAudioEngine {
 public:
  explicit TAudioEngine(std::unique_ptr<platform::IAudioOutput> output);
  ~TAudioEngine();
  TAudioEngine(const TAudioEngine&) = delete;
  TAudioEngine& operator=(const TAudioEngine&) = delete;

  TAudioMixer& Mixer() { return mixer_; }
  platform::IAudioOutput& Output() { return *output_; }
  platform::IClock& Clock() { return mixer_.Clock(); }
  bool Realtime() const { return output_->IsRealtime(); }

 private:
  // Must stay declared before mixer_, which is initialised from its sample rate.
  std::unique_ptr<platform::IAudioOutput> output_;
  TAudioMixer mixer_;
};

}  // namespace quorin
