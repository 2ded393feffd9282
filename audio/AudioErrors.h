#pragma once
#include "base/Errors.h"

namespace quorin {

// No MIDI output (no synthesizer or no soundfont).
class EMidiError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// A malformed Standard MIDI File.
class EInvalidMidiFile : public EQuorinError {
 public:
  EInvalidMidiFile() : EQuorinError("Arch. MIDI no v\xE1lido") {}
};

// No sound device, or the device failed.
class ESoundDeviceError : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// A wave file that cannot be played.
class EInvalidWaveFile : public EQuorinError {
 public:
  EInvalidWaveFile() : EQuorinError("Invalid wave file") {}
};

}  // namespace quorin
