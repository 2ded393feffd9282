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
  virtual int SceneNumber() = 0;
  virtual void SetSceneNumber(int number) = 0;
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
// for it) and wait for the next frame. A scene number without a scene object
// updates nothing and presents the board as it stands.
class TFrameLoop {
 public:
  TFrameLoop(TKireloDraw& display, IFrameLoopHost& host) : display_(display), host_(host) {}

  // Scenes are owned by the main window; null leaves the number empty. A
  // switch to an empty number is undone (the game stays in its scene) and
  // reported once on stderr.
  void SetScene(int number, TLcfScene* scene) { scenes_.at(static_cast<size_t>(number)) = scene; }
  TLcfScene* Scene(int number) const {
    return number >= 0 && number < scene::Count ? scenes_[static_cast<size_t>(number)] : nullptr;
  }

  // The preparation step of every pass of the main routine.
  void PrepareRun();
  // The main routine (KireloDrawMain). Returns after closing the main window
  // when the game ends; a reset unwinds it with EKireloDrawReset.
  void Run();

 private:
  bool Running();
  void ReportMissingScene(int number);

  TKireloDraw& display_;
  IFrameLoopHost& host_;
  std::array<TLcfScene*, scene::Count> scenes_{};
  std::array<bool, scene::Count> missingReported_{};
};

}  // namespace quorin
