/*
 * Ties the mixer to an open output for the lifetime of one object.
 */
#include "audio/AudioEngine.h"

#include "audio/AudioErrors.h"

namespace quorin {

namespace {
// Rejects a null output before the mixer's initialiser asks it for the sample rate.
std::unique_ptr<platform::IAudioOutput> Checked(std::unique_ptr<platform::IAudioOutput> output) {
  if (!output) throw ESoundDeviceError("No sound device");
  return output;
}
}  // namespace

TAudioEngine::TAudioEngine(std::unique_ptr<platform::IAudioOutput> output)
    : output_(Checked(std::move(output))), mixer_(output_->SampleRate()) {
  output_->Start(mixer_);
}

TAudioEngine::~TAudioEngine() {
  output_->Stop();
}

}  // namespace quorin
