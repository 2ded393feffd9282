#include "world/GameServices.h"

#include "audio/AudioFacade.h"

namespace quorin {

namespace {

class TSonviraAudio final : public IGameAudio {
 public:
  explicit TSonviraAudio(TAudioSonvira& facade) : facade_(facade) {}
  void PlayMusic(const std::string& path) override { facade_.PlayMusic(path); }
  void StopMusic() override { facade_.StopMusic(); }
  void FadeInMusic(int32_t ms) override { facade_.FadeInMusic(ms); }
  void FadeOutMusic(int32_t ms) override { facade_.FadeOutMusic(ms); }
  void SetMusicVolume(int32_t volume) override { facade_.SetMusicVolume(volume); }
  void SetMusicTempo(int32_t tempo) override { facade_.SetMusicTempo(tempo); }
  void SetMusicBalance(int32_t balance) override { facade_.SetMusicBalance(balance); }
  void PlaySound(const std::string& path, int32_t volume, int32_t tempo, int32_t balance) override {
    facade_.PlaySound(path, volume, tempo, balance);
  }

 private:
  TAudioSonvira& facade_;
};

}  // namespace

std::shared_ptr<IGameAudio> SonviraAudio(TAudioSonvira& facade) {
  return std::make_shared<TSonviraAudio>(facade);
}

TGameServices& GameServices() {
  static TGameServices instance;
  return instance;
}

}  // namespace quorin
