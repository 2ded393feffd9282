#pragma once
// The field, title and game-over scenes on a headless display with a
// virtual clock, over a code-built game (or the demo game) written into a
// temporary folder. Keys are pressed on the harness's key state and reach
// the scenes through its input object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "graphics/SystemGraphic.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "platform/FontSource.h"
#include "platform/KeyState.h"
#include "scenes/FieldScene.h"
#include "scenes/FieldWorld.h"
#include "scenes/GameOverScene.h"
#include "scenes/TitleScene.h"
#include "tests/support/FrameHarness.h"
#include "tests/support/HeadlessServices.h"
#include "tests/support/MessageFixture.h"
#include "tests/support/WorldTestSetup.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/GameServices.h"
#include "world/Scripters.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

inline constexpr uint32_t kReturn = 0x0D, kEscape = 0x1B, kKeyDown = 0x28, kKeyUp = 0x26,
                          kKeyRight = 0x27, kKeyLeft = 0x25;

class TSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorldGlobals();
    Headless.Install();
    SceneRequests().Reset();
    GlobalRandom().Seed(1234);
    SetUpOneActorGame(Game);
    H.input.LoadDefaults();
  }
  void TearDown() override {
    SetScripterFactory({});
    World->Unlink();
    ResetWorldGlobals();
    // No event (nor its interpreter) of this test outlives it.
    SaveData().ResetAll();
    SceneRequests().Reset();
  }

  fixture::TMapBuilder& OpenMap(int32_t id, int32_t width = 20, int32_t height = 15) {
    return OpenGroundMap(Game, id, width, height);
  }

  // Loads the game of the folder and links every run-time object.
  void Load(const std::string& folder) {
    Globals().ProgramFolder = folder;
    DataBase().LoadDatabase();
    Tree.LoadFile(folder + "Quorin_RT.lmt");
    TWorldLinks& links = WorldLinks();
    LinkSaveData(links, Tree, MapFile);
    links.Input = &H.input;
    links.SystemGraphic = &SystemGraphic;
    World->Link(Field);
    SaveData().ResetAll();
    Windows.System = &SystemGraphic;
    Windows.Input = &H.input;
    Windows.Board = &H.draw->Board();
    Windows.State.Set(SaveData().System);
    Windows.Party.Set(SaveData().PartyInfo);
  }
  // Writes the code-built game and loads it.
  void Load() {
    Game.WriteTo(Dir.Path());
    Load(Dir.Path());
  }
  // Loads the game and starts a new one on the field.
  void StartField() {
    Load();
    System().SceneNumber = EScene::Field;
    World->StartNewGame();
  }

  // One frame of the current scene as the frame loop runs it.
  void Frame() {
    ++System().FrameCount;
    H.input.Poll();
    TLcfScene* scene = Current();
    const EScene before = System().SceneNumber;
    if (scene) scene->Update();
    if (scene && System().SceneNumber == before) scene->Draw();
    H.draw->Present();
    H.draw->WaitFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  TLcfScene* Current() {
    switch (System().SceneNumber) {
      case EScene::Field:
        return &Field;
      case EScene::Title:
        return &Title;
      case EScene::GameOver:
        return &GameOver;
      default:
        return nullptr;
    }
  }
  void Hold(uint32_t key, bool down = true) { H.keyState.SetKey(key, down); }
  // A key pressed for one frame.
  void Tap(uint32_t key) {
    Hold(key);
    Frame();
    Hold(key, false);
  }

  // The field shows messages in the real window, and events spoken to say
  // the text of their message commands (the map interpreter's stand-in).
  void UseMessageWindow() { Messages.Install(); }

  TLcfgSystem& System() { return SaveData().System; }
  TLcfgParty& Hero() { return World->Hero; }
  uint64_t FramesShown() const { return H.draw->CompletedFrames(); }

  THeadlessServices Headless;
  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TFrameHarness H;
  platform::THeadlessFontSource Fonts;
  TLcfSystemGraphic SystemGraphic{Fonts};
  TWindowContext Windows;
  TLcfMapTree Tree;
  TLcfMap MapFile;
  // The real message window; UseMessageWindow hands it over.
  TFieldMessages Messages{Windows};
  TLcfMessageWindow& MessageWindow = Messages.Window;
  TLcfMessagePool& MessagePool = Messages.Pool;
  TLcfFieldScene Field{*H.draw, H.input};
  std::unique_ptr<TFieldWorld> World = std::make_unique<TFieldWorld>();
  TLcfTitleScene Title{*H.draw, H.input, Windows, *World, Field};
  TLcfGameOverScene GameOver{*H.draw, H.input};
};

}  // namespace quorin::testing
