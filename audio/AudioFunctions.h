#pragma once
#include <cstdint>
#include <string>

#include "audio/AudioFacade.h"
#include "platform/AudioSystem.h"
#include "platform/EventPump.h"

namespace quorin {

// The program's one audio facade and the plain functions the game calls.
// Boolean results are 32-bit: -1 for success, 0 for failure or when there is
// no facade. The facade is made from the audio system last given to
// SetAudioSystem (silent until the app gives the native one).
constexpr int32_t kAudioTrue = -1;
constexpr int32_t kAudioFalse = 0;

void SetAudioSystem(platform::TAudioSystem system);
TAudioSonvira* Audio();

int32_t CreateAudio();
int32_t FreeAudio();
int32_t InitMidi();
int32_t InitWave();
int32_t DoneMidi();
int32_t DoneWave();
int32_t PlayMusic(const std::string& fileName);
int32_t StopMusic();
int32_t FadeInMusic(int32_t ms);
int32_t FadeOutMusic(int32_t ms);
int32_t SetMusicVolume(int32_t volume);
int32_t SetMusicTempo(int32_t tempo);
int32_t SetMusicBalance(int32_t balance);
int32_t IsMusicPlaying();
int32_t MusicHasLooped();
int32_t MusicPosition();
int32_t PlaySound(const std::string& fileName, int32_t volume, int32_t tempo, int32_t balance);
int32_t StopSounds();
int32_t PreloadSound(const std::string& fileName);
int32_t ReleaseSound(const std::string& fileName);
// The 50 ms update of the wave and MP3 players (fades); the event pump calls
// it, also while the window is inactive. Also renders headless devices.
void UpdateAudio();
// Registers UpdateAudio as the event pump's 50 ms timer; returns its id.
int AddAudioTimer(platform::TEventPump& pump);

}  // namespace quorin
