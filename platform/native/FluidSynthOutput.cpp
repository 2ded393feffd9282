/*
 * Turns MIDI messages into stereo float sound with a FluidSynth synthesizer that the caller
 * drives. OpenFluidSynth builds it with its soundfont loaded or throws; after that, SendShort and
 * SendSysEx change the state of the channels and Render pulls the resulting sound. The
 * interpolation method is state of the channels, so it is set once at the start and again after
 * whatever may have reset them.
 */
#include "platform/native/FluidSynthOutput.h"

#include <fluidsynth.h>

#include <vector>

#include "base/Errors.h"

namespace quorin::platform {

namespace {

class TFluidSynth final : public IMidiSynth {
 public:
  TFluidSynth(const std::string& soundFont, int sampleRate, const TSynthSettings& synth)
      : interpolation_(synth.Interpolation) {
    // Failures are reported by our own exception (and logged once by the caller).
    for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
    settings_ = new_fluid_settings();
    if (!settings_) throw EQuorinError("Cannot create the MIDI synthesizer");
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    // Makes the library lock around its calls, so that messages and Render may come from different
    // threads.
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    // The library default (0.2) leaves music far below full-scale sound effects.
    fluid_settings_setnum(settings_, "synth.gain", 0.6);
    fluid_settings_setint(settings_, "synth.polyphony", synth.Polyphony);
    fluid_settings_setint(settings_, "synth.reverb.active", synth.Reverb ? 1 : 0);
    fluid_settings_setint(settings_, "synth.chorus.active", synth.Chorus ? 1 : 0);
    // Rendering stays on the caller's thread.
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    synth_ = new_fluid_synth(settings_);
    if (!synth_) {
      delete_fluid_settings(settings_);
      throw EQuorinError("Cannot create the MIDI synthesizer");
    }
    // The destructor does not run when a constructor throws, so both objects are released by hand
    // here. The 1 makes the channels take their presets from the new soundfont.
    if (fluid_synth_sfload(synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
      delete_fluid_synth(synth_);
      delete_fluid_settings(settings_);
      throw EQuorinError("Cannot load the soundfont " + soundFont);
    }
    fluid_synth_set_interp_method(synth_, -1, interpolation_);
  }
  ~TFluidSynth() override {
    // The synthesizer was made from the settings, so it has to go before them.
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
  }
  TFluidSynth(const TFluidSynth&) = delete;
  TFluidSynth& operator=(const TFluidSynth&) = delete;

  // The bytes are packed lowest first: status, first data byte, second data byte. 0x00643C90 is
  // status 0x90, so note on for channel 0, with key 0x3C (60) and velocity 0x64 (100).
  void SendShort(uint32_t message) override {
    const int status = static_cast<int>(message & 0xFF);
    const int channel = status & 0x0F;
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    switch (status & 0xF0) {
      case 0x80:
        fluid_synth_noteoff(synth_, channel, d1);
        break;
      case 0x90:
        fluid_synth_noteon(synth_, channel, d1, d2);
        break;
      case 0xA0:
        fluid_synth_key_pressure(synth_, channel, d1, d2);
        break;
      case 0xB0:
        fluid_synth_cc(synth_, channel, d1, d2);
        break;
      case 0xC0:
        fluid_synth_program_change(synth_, channel, d1);
        break;
      case 0xD0:
        fluid_synth_channel_pressure(synth_, channel, d1);
        break;
      case 0xE0:
        // The bend is a 14-bit number with its low seven bits first: data bytes 0x00 and 0x40 give
        // 8192, the centre.
        fluid_synth_pitch_bend(synth_, channel, d1 | (d2 << 7));
        break;
      default:
        // System messages (0xF0 and up) and words whose low byte is not a status are ignored.
        break;
    }
  }

  void SendSysEx(std::span<const uint8_t> message) override {
    // The synthesizer takes the bytes between F0 and F7.
    size_t begin = 0;
    size_t end = message.size();
    if (begin < end && message[begin] == 0xF0) ++begin;
    if (end > begin && message[end - 1] == 0xF7) --end;
    // Nothing is sent for an empty message or one holding just F0 and F7.
    if (end <= begin) return;
    fluid_synth_sysex(synth_, reinterpret_cast<const char*>(message.data() + begin),
                      static_cast<int>(end - begin), nullptr, nullptr, nullptr, 0);
    // A system-on message (sent before every song) resets the channels too.
    fluid_synth_set_interp_method(synth_, -1, interpolation_);
  }

  // A system reset puts every channel back to the library's interpolation.
  void Reset() override {
    fluid_synth_system_reset(synth_);
    fluid_synth_set_interp_method(synth_, -1, interpolation_);
  }

  void Render(float* buffer, size_t frames) override {
    // Both channels go to the same buffer, left from index 0 and right from index 1, in steps of
    // 2. The buffer must therefore hold 2 * frames floats.
    fluid_synth_write_float(synth_, static_cast<int>(frames), buffer, 0, 2, buffer, 1, 2);
  }

 private:
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int interpolation_;
};

}  // namespace

std::unique_ptr<IMidiSynth> OpenFluidSynth(const std::string& soundFont, int sampleRate,
                                           const TSynthSettings& settings) {
  return std::make_unique<TFluidSynth>(soundFont, sampleRate, settings);
}

}  // namespace quorin::platform
