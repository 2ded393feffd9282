#pragma once
// Set-up shared by the tests that run the world over a code-built game: the
// program-wide objects cleared, a one-actor game, the run-time state root
// linked through WorldLinks() and the headless services handed over.
// TMapTest adds the map state, the hero and the vehicles of its own for the
// tests that drive the characters without the scenes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "database/DataBase.h"
#include "game/GameState.h"
#include "input/MultiInput.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "platform/KeyState.h"
#include "tests/support/HeadlessServices.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/GameServices.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

// Lower tiles of tile set 1: open ground and a wall.
inline constexpr uint16_t kGround = 5000, kBlock = 5001;

// Clears every program-wide object the world tests touch.
inline void ResetWorldGlobals() {
  WorldLinks().Reset();
  BattlerLinks().Reset();
  GameServices().Reset();
  Globals().Reset();
  DataBase().Reset();
  platform::KeyState().ReleaseAll();
}

// Actor 1 "Alex" alone in the starting party, kBlock a wall, silent steps
// on terrain 1.
inline void SetUpOneActorGame(fixture::TGameBuilder& game) {
  game.Actor(1).Name = "Alex";
  game.System().SetStartParty({1});
  game.ChipSet(1).LowerPassability[kBlock - 4982] = 0;
  game.Terrain(1).StepSound.FileName = "(OFF)";
}

// A map filled with open ground.
inline fixture::TMapBuilder& OpenGroundMap(fixture::TGameBuilder& game, int32_t id, int32_t width,
                                           int32_t height) {
  return game.Map(id, width, height).FillLower(kGround).FillUpper(10000);
}

// Points the links at the test's map tree and map file and at the run-time
// state root's objects (tests may then put their own in place of some).
inline void LinkSaveData(TWorldLinks& links, TLcfMapTree& tree, TLcfMap& mapFile) {
  SaveData().Link();
  links.MapTree = &tree;
  links.MapFile = &mapFile;
}

// The map state with the test's event list, the hero and the vehicles, over
// a game written to a temporary folder by Start().
template <class TEvents>
class TMapTest : public ::testing::Test {
 protected:
  // The common part of SetUp().
  void SetUpMapTest(uint32_t seed) {
    ResetWorldGlobals();
    Headless.Install();
    GlobalRandom().Seed(seed);
    SetUpOneActorGame(Game);
    Input.LoadDefaults();
  }
  void TearDown() override { ResetWorldGlobals(); }

  fixture::TMapBuilder& OpenMap(int32_t id, int32_t width = 20, int32_t height = 15) {
    return OpenGroundMap(Game, id, width, height);
  }

  // Writes the game, loads it and puts the hero on (map, x, y).
  void Start(int32_t map, int32_t x, int32_t y) {
    Game.WriteTo(Dir.Path());
    Globals().ProgramFolder = Dir.Path();
    DataBase().LoadDatabase();
    Tree.LoadFile(Dir.File("Quorin_RT.lmt"));
    SaveData().ResetAll();
    TWorldLinks& links = WorldLinks();
    LinkSaveData(links, Tree, MapFile);
    links.Map = &Map;
    links.Panorama = &Panorama;
    links.Hero = &Hero;
    links.Vehicles = {&Boat, &Ship, &Airship};
    links.Input = &Input;
    LinkEvents();
    Hero.Clear();
    Boat.Clear();
    Ship.Clear();
    Airship.Clear();
    Hero.MoveTo(map, x, y);
  }
  // Hands the event list to the map state.
  virtual void LinkEvents() { Map.SetEvents(&Events); }

  // One field frame of the characters.
  virtual void Frame() = 0;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  THeadlessServices Headless;
  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TLcfMapTree Tree;
  TLcfMap MapFile;
  TLcfgMap Map;
  TLcfgPanorama Panorama;
  TEvents Events;
  TLcfgParty Hero;
  TLcfgShip Boat{TLcfgShip::kBoat}, Ship{TLcfgShip::kShip}, Airship{TLcfgShip::kAirship};
  platform::TKeyState Keys;
  TMultiInput Input{Keys};
};

}  // namespace quorin::testing
