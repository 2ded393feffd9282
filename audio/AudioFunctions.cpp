/*
 * Holds the process-wide facade behind plain functions that turn its bool results into -1 or 0.
 * SetAudioSystem stores the system, CreateAudio builds the facade from it, and FreeAudio destroys
 * it; the yes-or-no calls in between go through WithAudio, which answers 0 when there is no
 * facade. Nothing here locks, so the facade must not be created or freed while another thread uses
 * it.
 */
#include "audio/AudioFunctions.h"

#include <memory>

namespace quorin {

namespace {

// A function-local static is built on first use, so the silent system is in place even when
// SetAudioSystem was not called.
platform::TAudioSystem& System() {
  static platform::TAudioSystem system = platform::SilentAudioSystem();
  return system;
}

std::unique_ptr<TAudioSonvira>& Instance() {
  static std::unique_ptr<TAudioSonvira> instance;
  return instance;
}

int32_t Bool(bool value) {
  return value ? kAudioTrue : kAudioFalse;
}

template <typename F>
int32_t WithAudio(F&& f) {
  TAudioSonvira* audio = Instance().get();
  return audio ? Bool(f(*audio)) : kAudioFalse;
}

}  // namespace

// Takes effect at the next CreateAudio; a facade that already exists keeps the copy it was made
// from.
void SetAudioSystem(platform::TAudioSystem system) {
  System() = std::move(system);
}

TAudioSonvira* Audio() {
  return Instance().get();
}

// A second call reports failure and leaves the existing facade alone.
int32_t CreateAudio() {
  if (Instance()) return kAudioFalse;
  Instance() = std::make_unique<TAudioSonvira>(System());
  return kAudioTrue;
}

int32_t FreeAudio() {
  if (!Instance()) return kAudioFalse;
  Instance().reset();
  return kAudioTrue;
}

int32_t InitMidi() {
  return WithAudio([](TAudioSonvira& a) { return a.InitMidi(); });
}
int32_t InitWave() {
  return WithAudio([](TAudioSonvira& a) { return a.InitWave(); });
}
int32_t DoneMidi() {
  return WithAudio([](TAudioSonvira& a) { return a.DoneMidi(); });
}
int32_t DoneWave() {
  return WithAudio([](TAudioSonvira& a) { return a.DoneWave(); });
}

int32_t PlayMusic(const std::string& fileName) {
  return WithAudio([&](TAudioSonvira& a) { return a.PlayMusic(fileName); });
}
int32_t StopMusic() {
  return WithAudio([](TAudioSonvira& a) { return a.StopMusic(); });
}
int32_t FadeInMusic(int32_t ms) {
  return WithAudio([&](TAudioSonvira& a) { return a.FadeInMusic(ms); });
}
int32_t FadeOutMusic(int32_t ms) {
  return WithAudio([&](TAudioSonvira& a) { return a.FadeOutMusic(ms); });
}
int32_t SetMusicVolume(int32_t volume) {
  return WithAudio([&](TAudioSonvira& a) { return a.SetMusicVolume(volume); });
}
int32_t SetMusicTempo(int32_t tempo) {
  return WithAudio([&](TAudioSonvira& a) { return a.SetMusicTempo(tempo); });
}
int32_t SetMusicBalance(int32_t balance) {
  return WithAudio([&](TAudioSonvira& a) { return a.SetMusicBalance(balance); });
}
int32_t IsMusicPlaying() {
  return WithAudio([](TAudioSonvira& a) { return a.IsMusicPlaying(); });
}
int32_t MusicHasLooped() {
  return WithAudio([](TAudioSonvira& a) { return a.MusicHasLooped(); });
}
// Bypasses WithAudio because the result is a number, not a flag; 0 can also mean there is no
// facade.
int32_t MusicPosition() {
  TAudioSonvira* audio = Instance().get();
  return audio ? audio->MusicPosition() : 0;
}
int32_t PlaySound(const std::string& fileName, int32_t volume, int32_t tempo, int32_t balance) {
  return WithAudio([&](TAudioSonvira& a) { return a.PlaySound(fileName, volume, tempo, balance); });
}
int32_t StopSounds() {
  return WithAudio([](TAudioSonvira& a) { return a.StopSounds(); });
}
int32_t PreloadSound(const std::string& fileName) {
  return WithAudio([&](TAudioSonvira& a) { return a.PreloadSound(fileName); });
}
int32_t ReleaseSound(const std::string& fileName) {
  return WithAudio([&](TAudioSonvira& a) { return a.ReleaseSound(fileName); });
}

int AddAudioTimer(platform::TEventPump& pump) {
  return pump.AddTimer(50, [] { UpdateAudio(); });
}

void UpdateAudio() {
  // Headless output is rendered up to the clock before the fades are advanced. Without a facade
  // the timer tick does nothing.
  if (TAudioSonvira* audio = Instance().get()) {
    audio->Pump();
    audio->Update();
  }
}

}  // namespace quorin
