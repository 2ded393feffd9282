#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "audio/MP3Player.h"
#include "audio/MidiPlay.h"
#include "audio/MovieSound.h"
#include "audio/WavePlayer.h"
#include "platform/AudioSystem.h"

namespace quorin {

// The audio facade: one piece of music at a time (MIDI, wave or MP3, chosen
// by content and extension) and up to 16 sound effects. No operation lets an
// exception out; failure is reported as false.
//
// The sound device is opened with the facade (for the MP3 player) or by the
// first Init that needs it. Update is the 50 ms timer of the wave and MP3
// players; the app's event pump calls it, also while the window is inactive.
class TAudioSonvira {
 public:
  static constexpr int kSoundChannels = 16;

  explicit TAudioSonvira(platform::TAudioSystem system);
  ~TAudioSonvira();
  TAudioSonvira(const TAudioSonvira&) = delete;
  TAudioSonvira& operator=(const TAudioSonvira&) = delete;

  bool InitMidi();
  bool InitWave();
  bool DoneMidi();
  bool DoneWave();

  bool PlayMusic(const std::string& fileName);
  bool StopMusic();
  bool FadeInMusic(int32_t ms);
  bool FadeOutMusic(int32_t ms);
  bool SetMusicVolume(int32_t volume);
  bool SetMusicTempo(int32_t tempo);
  bool SetMusicBalance(int32_t balance);
  bool IsMusicPlaying();
  bool MusicHasLooped();
  int32_t MusicPosition();

  bool PlaySound(const std::string& fileName, int32_t volume, int32_t tempo, int32_t balance);
  bool StopSounds();
  bool PreloadSound(const std::string& fileName);
  bool ReleaseSound(const std::string& fileName);

  // Where a movie's sound plays (through the mixer, apart from the music
  // and the sound channels).
  platform::IMovieSound& MovieSound() { return *movie_; }

  void Update();
  // Headless devices: render up to their clock (real devices play on their own).
  void Pump();

  // For tools and tests.
  TAudioEngine* Engine() { return engine_.get(); }
  TMidiPlayer* MidiPlayer();
  platform::IMidiSynth* MidiSynth();
  TWavePlayer* WavePlayer() { return wave_.get(); }
  TMP3Player* Mp3Player() { return mp3_.get(); }
  int LastChannel() const { return lastChannel_; }
  // The channel's reserved mark; none without a wave player.
  bool Reserved(int channel);

 private:
  class TMidiHookup;
  TAudioEngine* EnsureEngine();
  int ChooseChannel();
  void FreeMp3();

  platform::TAudioSystem system_;
  std::unique_ptr<TAudioEngine> engine_;
  std::unique_ptr<TMidiHookup> midi_;
  std::unique_ptr<TWavePlayer> wave_;
  std::unique_ptr<TMP3Player> mp3_;
  std::unique_ptr<TMovieSound> movie_;
  int lastChannel_ = 0;
};

}  // namespace quorin
