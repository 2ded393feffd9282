#pragma once
// The message window with its pool over the program-wide run-time state, and
// the map interpreter's stand-in that shows the messages of events spoken
// to, as the main window builds and hands them over.
#include "game/GameState.h"
#include "scenes/MessageOnlyScripter.h"
#include "windows/MessageGameState.h"
#include "windows/MessagePool.h"
#include "windows/MessageWindow.h"
#include "world/GameServices.h"
#include "world/ResultSlots.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

struct TFieldMessages {
  explicit TFieldMessages(TWindowContext& context)
      : Game(SaveData().System, SaveData().PartyInfo, SaveData().Players, SaveData().Hero,
             ResultSlots),
        Window(context, Game),
        Scripter(Pool, Window) {}

  // Hands the pool, the window and the stand-in interpreter over.
  void Install() {
    GameServices().Messages.Set(Pool);
    WorldLinks().MessageWindow.Set(Window);
    WorldLinks().MapScripter.Set(Scripter);
  }

  TResultSlots ResultSlots;
  TMessageGameState Game;
  TLcfMessagePool Pool;
  TLcfMessageWindow Window;
  TMessageOnlyMapScripter Scripter;
};

}  // namespace quorin::testing
