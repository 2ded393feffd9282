#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/MoviePlayback.h"
#include "app/PlatformServices.h"
#include "audio/AudioFacade.h"
#include "audio/GameAudio.h"
#include "game/GameState.h"
#include "graphics/FrameDisplay.h"
#include "input/MultiInput.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "platform/EventPump.h"
#include "platform/FontSource.h"
#include "scenes/FieldWorld.h"
#include "scenes/MessageOnlyScripter.h"
#include "shell/CommandLine.h"
#include "shell/FrameLoop.h"
#include "shell/Scene.h"
#include "windows/GameWindows.h"
#include "windows/MessageGameState.h"
#include "windows/MessagePool.h"
#include "windows/MessageWindow.h"
#include "world/FieldSeams.h"
#include "world/GameServices.h"
#include "world/MapLayerGenerator.h"
#include "world/ResultSlots.h"

namespace quorin {

// The main window: creates every long-lived object in a fixed order, hands
// the game its services and seams once (and fails at start-up when one is
// missing), runs the frame loop from the display's idle handler and frees
// everything again in creation order. It is the game's display and
// keyboard service itself.
class TFormLcfGameMain final : public IFrameLoopHost, public IGamePlatform {
 public:
  TFormLcfGameMain(TPlatformServices& services, const TCommandLine& line);
  ~TFormLcfGameMain() override;  // FormDestroy
  TFormLcfGameMain(const TFormLcfGameMain&) = delete;
  TFormLcfGameMain& operator=(const TFormLcfGameMain&) = delete;

  // Window created: display component, command line, screen mode, title.
  void FormCreate();
  // Window shown: audio, random seed, input, map tree, database, scenes.
  void FormShow();
  // Asked to close (always allowed): blank both buffers, shut the audio down.
  void FormCloseQuery();

  // Runs the application until it ends; returns the exit status.
  int Run();

  TKireloDraw& Draw() { return *draw_; }
  const std::string& Title() const { return title_; }
  // The run-time state root (null before the window was shown).
  TLcfgSaveData* GameState() { return saveData_.get(); }
  TLcfScene* Scene(EScene scene) { return scenes_[SceneIndex(scene)].get(); }
  // The window context every scene shares.
  TWindowContext& Windows() { return windows_; }

  // IFrameLoopHost
  EScene SceneNumber() override { return saveData_->System.SceneNumber; }
  void SetSceneNumber(EScene scene) override { saveData_->System.SceneNumber = scene; }
  void CountFrame() override { ++saveData_->System.FrameCount; }
  void PollInput() override;
  void StopAudio() override;
  void ResetRunState() override;
  bool IsKeyDown(uint32_t virtualKey) override;
  void SetUpBattleTest() override;
  void CloseMainWindow() override;
  void AfterUpdate() override;

  // IGamePlatform (IsKeyDown above serves both)
  void ResetTiming() override;
  std::optional<TMouseInWindow> MouseInWindow() override;
  uint32_t LowestKeyDown() override;
  void RequestTitleReturn() override;

  // Called after each completed frame wait (headless screenshots).
  std::function<void(uint64_t)> OnFrame;

 private:
  void HandOverServices();
  void CreateMessageWindow();
  void CreateScenes();
  void CheckServices();
  void ShutDownAudio();

  TPlatformServices& services_;
  TCommandLine line_;
  std::string title_;
  std::unique_ptr<platform::TEventPump> pump_;
  std::unique_ptr<TKireloDraw> draw_;
  std::unique_ptr<TAudioSonvira> audio_;
  std::unique_ptr<TMoviePlayback> movies_;
  std::unique_ptr<IGameAudio> gameAudio_;
  std::unique_ptr<TMultiInput> input_;
  std::unique_ptr<TLcfMapTree> mapTree_;
  std::unique_ptr<TLcfMap> currentMap_;
  std::unique_ptr<platform::IFontSource> fonts_;
  std::unique_ptr<TLcfgSaveData> saveData_;
  // The field's long-lived objects (map state, hero, vehicles, events).
  std::unique_ptr<TFieldWorld> fieldWorld_;
  TWindowContext windows_;
  // The interpreters register here; choices write through it.
  TResultSlots resultSlots_;
  TLcfMessagePool messagePool_;
  std::unique_ptr<TMessageGameState> messageGame_;
  std::unique_ptr<TLcfMessageWindow> messageWindow_;
  // Stand-in for the map interpreter, not built yet; it says what it cannot do.
  std::unique_ptr<TMessageOnlyMapScripter> mapScripter_;
  TMapLayerGenerator generator_;
  std::array<std::unique_ptr<TLcfScene>, kSceneCount> scenes_;
  std::unique_ptr<TFrameLoop> loop_;
  std::vector<int> listeners_;
  std::vector<int> timers_;
};

}  // namespace quorin
