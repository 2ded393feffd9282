/*
 * Adapts the audio facade to IGameAudio: FacadeAudio builds an adapter whose methods pass their
 * arguments on unchanged.
 */
#include "audio/GameAudio.h"

#include "audio/AudioFacade.h"

namespace quorin {

namespace {

class TFacadeAudio final : public IGameAudio {
 public:
  explicit TFacadeAudio(TAudioSonvira& facade) : facade_(facade) {}
  // The facade's success flag is dropped here and in the other void calls, so the game is not told
  // when a file could not be played.
  void PlayMusic(const std::string& path) override { facade_.PlayMusic(path); }
  void StopMusic() override { facade_.StopMusic(); }
  void FadeInMusic(int32_t ms) override { facade_.FadeInMusic(ms); }
  void FadeOutMusic(int32_t ms) override { facade_.FadeOutMusic(ms); }
  void SetMusicVolume(int32_t volume) override { facade_.SetMusicVolume(volume); }
  void SetMusicTempo(int32_t tempo) override { facade_.SetMusicTempo(tempo); }
  void SetMusicBalance(int32_t balance) override { facade_.SetMusicBalance(balance); }
  bool IsMusicPlaying() override { return facade_.IsMusicPlaying(); }
  bool MusicHasLooped() override { return facade_.MusicHasLooped(); }
  void PlaySound(const std::string& path, int32_t volume, int32_t tempo, int32_t balance) override {
    facade_.PlaySound(path, volume, tempo, balance);
  }
  void StopSounds() override { facade_.StopSounds(); }

 private:
  // Held by reference and not owned: destroying the adapter leaves the facade running.
  TAudioSonvira& facade_;
};

}  // namespace

std::unique_ptr<IGameAudio> FacadeAudio(TAudioSonvira& facade) {
  return std::make_unique<TFacadeAudio>(facade);
}

}  // namespace quorin
