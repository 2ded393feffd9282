/*
 * Plays sound through SDL, which calls back on its own audio thread whenever the device needs more
 * samples. The callback passes SDL's buffer to the renderer set by Start, or fills it with silence
 * when there is none. The renderer pointer is shared between the threads and is changed only under
 * the device lock.
 */
#include "platform/native/SdlAudioOutput.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "base/Errors.h"

namespace quorin::platform {

namespace {

class TSdlAudioOutput final : public IAudioOutput {
 public:
  // Throws std::runtime_error when there is no device.
  TSdlAudioOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &TSdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ from the request; SDL converts the rest, so the callback can count
    // on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
      // Copied before the shutdown, as later SDL calls may replace the error text.
      const std::string error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      throw std::runtime_error(error);
    }
    rate_ = have.freq;
  }
  ~TSdlAudioOutput() override {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int SampleRate() const override { return rate_; }
  bool IsRealtime() const override { return true; }
  void Start(IAudioRenderer& renderer) override {
    // The callback cannot run while the lock is held. The device opens paused, so sound begins
    // with the unpause below.
    SDL_LockAudioDevice(device_);
    renderer_ = &renderer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
  }
  void Stop() override {
    SDL_PauseAudioDevice(device_, 1);
    // Taking the lock waits for a running callback to finish. Once Stop returns, the renderer is
    // no longer used and may be destroyed.
    SDL_LockAudioDevice(device_);
    renderer_ = nullptr;
    SDL_UnlockAudioDevice(device_);
  }

 private:
  static void Callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<TSdlAudioOutput*>(user);
    // A frame is two floats, 8 bytes: a 4096-byte buffer holds 512 frames.
    const size_t frames = static_cast<size_t>(length) / (2 * sizeof(float));
    if (self->renderer_) {
      self->renderer_->Render(reinterpret_cast<float*>(stream), frames);
    } else {
      std::memset(stream, 0, static_cast<size_t>(length));
    }
  }

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 44100;
  IAudioRenderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<IAudioOutput> OpenSdlAudioOutput() {
  try {
    return std::make_unique<TSdlAudioOutput>();
  } catch (const std::runtime_error& e) {
    throw EQuorinError(std::string("No sound device (") + e.what() + ")");
  }
}

}  // namespace quorin::platform
