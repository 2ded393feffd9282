#pragma once
#include <memory>

#include "platform/AudioOutput.h"

namespace quorin::platform {

// Opens the default sound device: stereo floats, the rate the device gives,
// a small buffer. Raises EQuorinError with the reason when there is no device
// (no audio driver, CI).
std::unique_ptr<IAudioOutput> OpenSdlAudioOutput();

}  // namespace quorin::platform
