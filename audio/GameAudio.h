#pragma once
// What the game's run-time state asks of the audio facade, with file names
// already looked up. The program hands over the facade itself (FacadeAudio);
// tests and tools record the calls instead.
#include <cstdint>
#include <memory>
#include <string>

namespace quorin {

class TAudioSonvira;

class IGameAudio {
 public:
  virtual ~IGameAudio() = default;
  virtual void PlayMusic(const std::string& path) = 0;
  virtual void StopMusic() = 0;
  virtual void FadeInMusic(int32_t ms) = 0;
  virtual void FadeOutMusic(int32_t ms) = 0;
  virtual void SetMusicVolume(int32_t volume) = 0;
  virtual void SetMusicTempo(int32_t tempo) = 0;
  virtual void SetMusicBalance(int32_t balance) = 0;
  virtual bool IsMusicPlaying() = 0;
  virtual bool MusicHasLooped() = 0;
  virtual void PlaySound(const std::string& path, int32_t volume, int32_t tempo,
                         int32_t balance) = 0;
  // Every sound effect stops.
  virtual void StopSounds() = 0;
};

// Forwards to the facade, which must outlive the result.
std::unique_ptr<IGameAudio> FacadeAudio(TAudioSonvira& facade);

}  // namespace quorin
