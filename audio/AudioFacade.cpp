/*
 * Routes music and sound effects to three players that share one lazily opened engine and its
 * mixer. EnsureEngine makes the engine on first need; the MP3 player is built with the facade,
 * while the MIDI hookup and the wave player exist only between their Init and Done calls, so
 * operations test the pointers before use. PlayMusic picks a player from the file's first bytes or
 * its extension, and PlaySound spreads effects over the wave player's channels. Guarded wraps the
 * playing operations and turns an exception into a fallback value. Whatever uses the mixer has to
 * be gone before the engine is.
 */
#include "audio/AudioFacade.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>

#include "audio/AudioErrors.h"
#include "audio/AudioFiles.h"

namespace quorin {

namespace {

void LogOnce(std::once_flag& flag, const char* what, const char* why) {
  std::call_once(flag, [&] { std::fprintf(stderr, "quorin: %s: %s\n", what, why); });
}

std::once_flag midiLogged;
std::once_flag deviceLogged;

std::string LowerExtension(const std::string& path) {
  // A dot before the last separator belongs to a folder: "music.old/theme" gives an empty string,
  // while "Theme.MP3" gives ".mp3". Only ASCII letters are lowered.
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext;
}

// Runs an operation so that nothing escapes: any exception gives fallback.
template <typename F, typename R>
R Guarded(F&& f, R fallback) {
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}

}  // namespace

// The MIDI player with its synthesizer, hooked into the mixer: the
// synthesizer is a stream voice and the sequencer a millisecond ticker.
class TAudioSonvira::TMidiHookup final : public IMixerStream {
 public:
  TMidiHookup(TAudioMixer& mixer, std::unique_ptr<platform::IMidiSynth> synth)
      : mixer_(mixer),
        synth_(std::move(synth)),
        player_(std::make_unique<TMidiPlayer>(*synth_, mixer.Clock())) {
    // Room for about a millisecond of stereo samples: at 44100 Hz, 44 + 2 frames make 92 floats.
    // Mix grows it when a larger block is asked for.
    scratch_.resize(static_cast<size_t>(mixer.SampleRate() / 1000 + 2) * 2);
    mixer_.AddStream(*this);
    ticker_ = mixer_.AddTicker([this] { player_->DispatchStep(); });
  }
  // The order matters: the ticker calls player_, so both mixer hooks go before the player does,
  // and synth_, on which the player was built, is destroyed after it.
  ~TMidiHookup() override {
    mixer_.RemoveTicker(ticker_);
    mixer_.RemoveStream(*this);
    player_.reset();
  }

  void Mix(float* out, size_t frames) override {
    if (scratch_.size() < frames * 2) scratch_.resize(frames * 2);
    synth_->Render(scratch_.data(), frames);
    for (size_t i = 0; i < frames * 2; ++i) out[i] += scratch_[i];
  }

  TMidiPlayer& Player() { return *player_; }
  platform::IMidiSynth& Synth() { return *synth_; }

 private:
  TAudioMixer& mixer_;
  std::unique_ptr<platform::IMidiSynth> synth_;
  std::unique_ptr<TMidiPlayer> player_;
  TAudioMixer::THookId ticker_ = 0;
  std::vector<float> scratch_;
};

// The movie sound gets a callback rather than an engine, so it can ask for one when needed. A
// failed device or MP3 player leaves mp3_ null for the life of the facade, since it is made
// nowhere else.
TAudioSonvira::TAudioSonvira(platform::TAudioSystem system)
    : system_(std::move(system)),
      movie_(std::make_unique<TMovieSound>([this] { return EnsureEngine(); })) {
  if (!system_.Decoder) system_.Decoder = std::make_shared<platform::TNoAudioDecoder>();
  try {
    if (TAudioEngine* engine = EnsureEngine()) {
      mp3_ = std::make_unique<TMP3Player>(engine->Mixer(), engine->Clock(), *system_.Decoder,
                                          engine->Realtime());
    }
  } catch (...) {
    mp3_.reset();
  }
}

TAudioSonvira::~TAudioSonvira() {
  movie_.reset();
  FreeMp3();
  DoneMidi();
  DoneWave();
  engine_.reset();
}

void TAudioSonvira::FreeMp3() {
  mp3_.reset();
}

// Gives null both when sound is off and when opening fails. A failure is not remembered, so the
// next call tries the device again, though the message is logged once.
TAudioEngine* TAudioSonvira::EnsureEngine() {
  if (engine_) return engine_.get();
  // No way to open a device means sound is off by choice: nothing to say.
  if (!system_.OpenOutput) return nullptr;
  try {
    engine_ = std::make_unique<TAudioEngine>(system_.OpenOutput());
  } catch (const std::exception& e) {
    LogOnce(deviceLogged, "no sound", e.what());
    return nullptr;
  }
  return engine_.get();
}

TMidiPlayer* TAudioSonvira::MidiPlayer() {
  return midi_ ? &midi_->Player() : nullptr;
}

platform::IMidiSynth* TAudioSonvira::MidiSynth() {
  return midi_ ? &midi_->Synth() : nullptr;
}

bool TAudioSonvira::InitMidi() {
  if (midi_) return true;
  try {
    TAudioEngine* engine = EnsureEngine();
    // Sound that is off by choice returns quietly; the other failures are thrown so that the one
    // handler below logs them and clears midi_.
    if (!engine && !system_.OpenOutput) return false;
    if (!engine) throw EMidiError("No sound device");
    if (!system_.OpenSynth) throw EMidiError("No MIDI synthesizer");
    std::unique_ptr<platform::IMidiSynth> synth = system_.OpenSynth(engine->Mixer().SampleRate());
    if (!synth) throw EMidiError("No MIDI synthesizer");
    midi_ = std::make_unique<TMidiHookup>(engine->Mixer(), std::move(synth));
    return true;
  } catch (const std::exception& e) {
    LogOnce(midiLogged, "no MIDI music", e.what());
    midi_.reset();
    return false;
  }
}

bool TAudioSonvira::InitWave() {
  if (wave_) {
    wave_->SetSoundCount(kSoundChannels);
    return true;
  }
  try {
    TAudioEngine* engine = EnsureEngine();
    if (!engine) return false;
    wave_ = std::make_unique<TWavePlayer>(engine->Mixer(), engine->Clock(), *system_.Decoder);
    wave_->SetSoundCount(kSoundChannels);
    return true;
  } catch (...) {
    wave_.reset();
    return false;
  }
}

bool TAudioSonvira::DoneMidi() {
  midi_.reset();
  return true;
}

bool TAudioSonvira::DoneWave() {
  wave_.reset();
  return true;
}

// Stops the current music first, so a file that cannot be played leaves silence. Content is tested
// before the extension: a RIFF file named song.mp3 goes to the wave player, and reaches the MP3
// player only when there is no wave player.
bool TAudioSonvira::PlayMusic(const std::string& fileName) {
  StopMusic();
  return Guarded(
      [&] {
        const std::string path = ExpandFileName(fileName);
        const std::string signature = FileSignature(path);
        if (signature.size() < 4) return false;
        if (signature == "MThd" && midi_) {
          midi_->Player().Open(path);
          midi_->Player().Play();
          return true;
        }
        if (signature == "RIFF" && wave_) {
          wave_->Music().LoadFromFile(path);
          wave_->Music().Play(100, 100, 50, true);
          return true;
        }
        if (LowerExtension(path) == ".mp3" && mp3_) {
          mp3_->Play(path);
          return true;
        }
        return false;
      },
      false);
}

bool TAudioSonvira::StopMusic() {
  Guarded(
      [&] {
        if (mp3_) mp3_->Stop();
        if (wave_) wave_->Music().Stop();
        if (midi_) midi_->Player().Stop();
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::FadeInMusic(int32_t ms) {
  Guarded(
      [&] {
        if (mp3_) mp3_->FadeIn(ms);
        if (wave_) wave_->Music().FadeIn(ms);
        if (midi_) midi_->Player().FadeIn(ms);
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::FadeOutMusic(int32_t ms) {
  Guarded(
      [&] {
        if (mp3_) mp3_->FadeOut(ms);
        if (wave_) wave_->Music().FadeOut(ms);
        if (midi_) midi_->Player().FadeOut(ms);
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::SetMusicVolume(int32_t volume) {
  Guarded(
      [&] {
        if (mp3_) mp3_->SetVolume(volume);
        if (wave_) wave_->Music().SetVolume(-1, volume);
        if (midi_) midi_->Player().SetVolume(volume);
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::SetMusicTempo(int32_t tempo) {
  Guarded(
      [&] {
        if (mp3_) mp3_->SetTempo(tempo);
        if (wave_) wave_->Music().SetTempo(-1, tempo);
        if (midi_) midi_->Player().SetTempo(tempo);
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::SetMusicBalance(int32_t balance) {
  Guarded(
      [&] {
        if (mp3_) mp3_->SetBalance(balance);
        if (wave_) wave_->Music().SetPan(-1, balance);
        if (midi_) midi_->Player().SetBalance(balance);
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::IsMusicPlaying() {
  return Guarded(
      [&] {
        return (mp3_ && mp3_->Playing()) || (wave_ && wave_->Music().IsPlaying()) ||
               (midi_ && midi_->Player().Playing());
      },
      false);
}

// Only the MP3 and MIDI players are asked, so wave music reports false here.
bool TAudioSonvira::MusicHasLooped() {
  return Guarded([&] { return (mp3_ && mp3_->Looped()) || (midi_ && midi_->Player().Looped()); },
                 false);
}

// The unit depends on the player: MP3 gives whole seconds (12.9 becomes 12), MIDI gives its
// current tick. A playing MIDI file takes precedence, and its query is guarded apart, so if it
// throws, the position found first is still returned.
int32_t TAudioSonvira::MusicPosition() {
  int32_t position = Guarded(
      [&] {
        int32_t result = 0;
        if (mp3_ && mp3_->Playing()) result = static_cast<int32_t>(mp3_->Position());
        if (wave_ && wave_->Music().IsPlaying()) {
          result = static_cast<int32_t>(wave_->Music().Position());
        }
        return result;
      },
      0);
  return Guarded(
      [&] {
        if (midi_ && midi_->Player().Playing()) {
          return static_cast<int32_t>(midi_->Player().CurrentTick());
        }
        return position;
      },
      position);
}

bool TAudioSonvira::Reserved(int channel) {
  return wave_ && channel >= 0 && channel < wave_->SoundCount() &&
         wave_->Channel(channel).Reserved();
}

// Takes the lowest channel that is neither reserved nor playing. With all of them busy it goes
// round from the last one handed out, whatever that channel holds: after 15 comes 0. Gives -1
// without a wave player.
int TAudioSonvira::ChooseChannel() {
  if (!wave_) return -1;
  for (int c = 0; c < kSoundChannels; ++c) {
    if (!wave_->Channel(c).Reserved() && !wave_->Channel(c).IsPlaying()) {
      lastChannel_ = c;
      return c;
    }
  }
  lastChannel_ = (lastChannel_ + 1) % kSoundChannels;
  return lastChannel_;
}

bool TAudioSonvira::PlaySound(const std::string& fileName, int32_t volume, int32_t tempo,
                              int32_t balance) {
  return Guarded(
      [&] {
        // No name (a sound the asset lookup did not find) takes no channel.
        if (!wave_ || fileName.empty()) return false;
        const std::string path = ExpandFileName(fileName);
        // A channel that already holds this file is played again instead of loading a second copy;
        // reserved channels count too, which is how a preloaded sound is found. The match is on
        // the exact expanded path.
        for (int c = 0; c < kSoundChannels; ++c) {
          TWaveBuffer& channel = wave_->Channel(c);
          if (channel.FileName() == path && channel.Loaded()) {
            channel.Play(volume, tempo, balance, false);
            return true;
          }
        }
        const int c = ChooseChannel();
        if (c < 0) return false;
        TWaveBuffer& channel = wave_->Channel(c);
        channel.LoadFromFile(path);
        channel.Play(volume, tempo, balance, false);
        return true;
      },
      false);
}

bool TAudioSonvira::StopSounds() {
  Guarded(
      [&] {
        if (wave_) {
          for (int c = 0; c < wave_->SoundCount(); ++c) wave_->Channel(c).Stop();
        }
        return true;
      },
      false);
  return true;
}

bool TAudioSonvira::PreloadSound(const std::string& fileName) {
  return Guarded(
      [&] {
        if (fileName.empty()) return false;
        const int c = ChooseChannel();
        if (c < 0) return false;
        wave_->Channel(c).LoadFromFile(ExpandFileName(fileName));
        // The mark is set after the load, so a file that fails to load leaves no newly reserved
        // channel. It keeps ChooseChannel away from this channel while another is free.
        wave_->Channel(c).SetReserved(true);
        return true;
      },
      false);
}

bool TAudioSonvira::ReleaseSound(const std::string& fileName) {
  Guarded(
      [&] {
        if (!wave_) return true;
        const std::string path = ExpandFileName(fileName);
        // One call clears one mark, on the lowest reserved channel with this path; the search
        // stops there. A name that matches nothing still gives true.
        for (int c = 0; c < kSoundChannels; ++c) {
          TWaveBuffer& channel = wave_->Channel(c);
          if (channel.Reserved() && channel.FileName() == path) {
            channel.SetReserved(false);
            break;
          }
        }
        return true;
      },
      false);
  return true;
}

void TAudioSonvira::Update() {
  Guarded(
      [&] {
        if (wave_) wave_->Update();
        if (mp3_) mp3_->Update();
        return true;
      },
      false);
}

void TAudioSonvira::Pump() {
  Guarded(
      [&] {
        // Reads engine_ directly instead of calling EnsureEngine, so pumping does not open a
        // device.
        if (engine_) engine_->Output().Pump();
        return true;
      },
      false);
}

}  // namespace quorin
