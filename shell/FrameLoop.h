#pragma once
#include <array>
#include <cstdint>

#include "graphics/FrameDisplay.h"
#include "shell/Scene.h"

namespace quorin {

// What the frame loop needs from the rest of the program. The main window
// implements it with the system state, the audio facade, the input object,
// the save data and the battle scene as they exist.
class IFrameLoopHost {
 public:
  virtual ~IFrameLoopHost() = default;
  virtual EScene SceneNumber() = 0;
  virtual void SetSceneNumber(EScene scene) = 0;
  // Adds one to the system state's frame counter.
  virtual void CountFrame() = 0;
  virtual void PollInput() = 0;
  // Stops all music and sounds.
  virtual void StopAudio() = 0;
  // Resets all run-time state, clears the message pool, hides the message
  // window.
  virtual void ResetRunState() = 0;
  // Asynchronous key state of a virtual key.
  virtual bool IsKeyDown(uint32_t virtualKey) = 0;
  // Sets SceneNumber to the battle and prepares the battle test.
  virtual void SetUpBattleTest() = 0;
  virtual void CloseMainWindow() = 0;
  // After every scene update (headless runs charge virtual time here).
  virtual void AfterUpdate() {}
};

// The game's main routine: PrepareRun, then one iteration per frame while
// the game runs: count the frame, poll the input, update the current scene;
// unless that switched scenes, draw when not late (or when the field asks
// for it) and wait for the next frame. A switch to a scene this build does
// not have is undone; a switch to a number that is no scene at all raises
// EQuorinError (a fault of the program, shown once in the error box).
class TFrameLoop {
 public:
  TFrameLoop(TKireloDraw& display, IFrameLoopHost& host) : display_(display), host_(host) {}

  // Scenes are owned by the main window; null leaves the number empty. A
  // switch to an empty number is undone (the game stays in its scene) and
  // reported once on stderr.
  void SetScene(EScene number, TLcfScene* scene) { scenes_.at(SceneIndex(number)) = scene; }
  TLcfScene* Scene(EScene number) const {
    return IsScene(number) ? scenes_[SceneIndex(number)] : nullptr;
  }

  // The preparation step of every pass of the main routine.
  void PrepareRun();
  // The main routine (KireloDrawMain). Returns after closing the main window
  // when the game ends; a reset unwinds it with EKireloDrawReset.
  void Run();

 private:
  bool Running();
  void ReportMissingScene(EScene number);

  TKireloDraw& display_;
  IFrameLoopHost& host_;
  std::array<TLcfScene*, kSceneCount> scenes_{};
  std::array<bool, kSceneCount> missingReported_{};
};

}  // namespace quorin
