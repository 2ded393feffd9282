#pragma once
// Headless stand-ins of everything the program hands the run-time state at
// start-up: recording audio, a virtual display and keyboard, a message log,
// a movie player that notes what it is asked, and the field's seams (no
// message window, the releasing map interpreter, the map generator, a field
// that records its sequences). THeadlessServices
// hands them all over in Install(); tests read what was asked of them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyState.h"
#include "world/FieldSeams.h"
#include "world/GameServices.h"
#include "world/MapLayerGenerator.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

// Records every call of the audio services as one line of text. The music
// counts as playing from PlayMusic to StopMusic; it never loops by itself.
class TRecordingAudio final : public IGameAudio {
 public:
  std::vector<std::string> Calls;
  bool MusicPlaying = false;
  bool MusicLooped = false;

  void PlayMusic(const std::string& path) override {
    Calls.push_back("play " + path);
    MusicPlaying = true;
    MusicLooped = false;
  }
  void StopMusic() override {
    Calls.push_back("stop");
    MusicPlaying = false;
  }
  void FadeInMusic(int32_t ms) override { Calls.push_back("fadein " + std::to_string(ms)); }
  void FadeOutMusic(int32_t ms) override { Calls.push_back("fadeout " + std::to_string(ms)); }
  void SetMusicVolume(int32_t v) override { Calls.push_back("volume " + std::to_string(v)); }
  void SetMusicTempo(int32_t v) override { Calls.push_back("tempo " + std::to_string(v)); }
  void SetMusicBalance(int32_t v) override { Calls.push_back("balance " + std::to_string(v)); }
  bool IsMusicPlaying() override { return MusicPlaying; }
  bool MusicHasLooped() override { return MusicLooped; }
  void PlaySound(const std::string& path, int32_t volume, int32_t tempo, int32_t balance) override {
    Calls.push_back("sound " + path + " " + std::to_string(volume) + " " + std::to_string(tempo) +
                    " " + std::to_string(balance));
  }
  void StopSounds() override { Calls.push_back("stop sounds"); }
};

// The display and keyboard of a run without a window: keys on a key state
// of its own, a mouse the test places, and counts of what was asked.
class TVirtualPlatform final : public IGamePlatform {
 public:
  platform::TKeyState Keys;
  std::optional<TMouseInWindow> Mouse;
  int TimingResets = 0;
  int TitleReturns = 0;
  int MouseReads = 0;

  void ResetTiming() override { ++TimingResets; }
  std::optional<TMouseInWindow> MouseInWindow() override {
    ++MouseReads;
    return Mouse;
  }
  bool IsKeyDown(uint32_t virtualKey) override { return Keys.IsDown(virtualKey); }
  uint32_t LowestKeyDown() override { return Keys.LowestDown(); }
  void RequestTitleReturn() override { ++TitleReturns; }
};

// Notes every movie asked for (name and rectangle) and plays none.
class TRecordingMovies final : public IMoviePlayer {
 public:
  std::vector<std::string> Calls;
  bool PlayMovie(const std::string& name, int32_t x, int32_t y, int32_t width,
                 int32_t height) override {
    Calls.push_back(name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(width) + " " + std::to_string(height));
    return true;
  }
};

// Keeps every line pushed into the message pool.
class TMessageLog final : public IMessagePool {
 public:
  std::vector<std::string> Lines;
  void Push(const std::string& line) override { Lines.push_back(line); }
};

// The field's sequences for world tests without a field scene: each call is
// logged by name; the battle start and the scene calls switch the scene as
// the field does last.
class TRecordingField final : public IFieldSequences {
 public:
  std::vector<std::string> Calls;

  void RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction) override {
    Calls.push_back("transfer " + std::to_string(mapId) + " " + std::to_string(x) + " " +
                    std::to_string(y) + " " + std::to_string(direction));
  }
  void PerformTransfer() override { Calls.push_back("perform transfer"); }
  bool TransferPending() const override { return false; }
  void StartBattle() override {
    Calls.push_back("battle");
    SetScene(EScene::Battle);
  }
  void RestAtInn() override { Calls.push_back("inn"); }
  void CheckGameOver() override { Calls.push_back("game over check"); }
  bool GameOverPending() const override { return false; }
  void CallScene(EScene scene) override {
    Calls.push_back(std::string("call ") + SceneName(scene));
    SetScene(scene);
  }
  void EraseScreen(int type) override { Calls.push_back("erase " + std::to_string(type)); }
  void ShowScreen(int type) override { Calls.push_back("show " + std::to_string(type)); }
  void RefreshAllEvents() override { Calls.push_back("refresh"); }

 private:
  static void SetScene(EScene scene) {
    if (TLcfgSystem* system = WorldLinks().System) system->SceneNumber = scene;
  }
};

struct THeadlessServices {
  TRecordingAudio Audio;
  TVirtualPlatform Platform;
  TMessageLog Messages;
  TRecordingMovies Movies;
  TNoMessageWindow MessageWindow;
  TReleasingMapScripter MapScripter;
  TMapLayerGenerator Generator;
  TRecordingField Field;

  // Hands every service and seam over (fonts stay as they are).
  void Install() {
    TGameServices& services = GameServices();
    services.Audio.Set(Audio);
    services.Platform.Set(Platform);
    services.Messages.Set(Messages);
    services.Movies.Set(Movies);
    TWorldLinks& links = WorldLinks();
    links.MessageWindow.Set(MessageWindow);
    links.MapScripter.Set(MapScripter);
    links.Generator.Set(Generator);
    links.Field.Set(Field);
  }
};

}  // namespace quorin::testing
