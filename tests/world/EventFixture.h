/*
 * Builds a small game in code, writes it to a temporary folder, loads it back and links the
 * characters, so that event tests run on real map and database data. A test first describes its
 * maps and database entries, then calls Start, and from then on changes keys or switches and
 * advances by frames. The links point to members of the fixture, so they are valid just for the
 * length of one test.
 */
#pragma once
// A code-built game with the event family in place: the map state keeps
// TLcfgEvent, the hero and vehicles are linked, the map file is loaded by
// Start(). Frame() runs the characters as the field does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/DataBase.h"
#include "input/MultiInput.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "platform/KeyState.h"
#include "save/SaveData.h"
#include "shell/ProgramGlobals.h"
#include "shell/Random.h"
#include "tools/fixture/GameBuilder.h"
#include "tools/fixture/TempDir.h"
#include "world/Event.h"
#include "world/GameServices.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

inline constexpr uint16_t kGround = 5000, kBlock = 5001;

class TEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    platform::KeyState().ReleaseAll();
    GlobalRandom().Seed(77);
    Game.Actor(1).Name = "Alex";
    Game.System().SetStartParty({1});
    // Lower chips from 5000 on start at entry 18 of the passability table, so kBlock is entry 19.
    // The value 0 opens it in no direction, while kGround keeps its default.
    Game.ChipSet(1).LowerPassability[kBlock - 4982] = 0;
    Game.Terrain(1).StepSound.FileName = "(OFF)";
    Input.LoadDefaults();
  }
  void TearDown() override {
    // The links and the refresh callback refer to this object and must be gone before it is
    // destroyed.
    WorldLinks().Reset();
    GameServices().Reset();
    Globals().Reset();
    DataBase().Reset();
    platform::KeyState().ReleaseAll();
  }

  fixture::TMapBuilder& OpenMap(int32_t id, int32_t width = 20, int32_t height = 15) {
    return Game.Map(id, width, height).FillLower(kGround).FillUpper(10000);
  }

  void Start(int32_t map, int32_t x, int32_t y) {
    // The game is written out here, so maps and entries have to be described before this call.
    Game.WriteTo(Dir.Path());
    Globals().ProgramFolder = Dir.Path();
    DataBase().LoadDatabase();
    Tree.LoadFile(Dir.File("Quorin_RT.lmt"));
    SaveData().ResetAll();
    TWorldLinks& links = WorldLinks();
    links.MapTree = &Tree;
    links.MapFile = &MapFile;
    links.System = &SaveData().System;
    links.PartyInfo = &SaveData().PartyInfo;
    links.Screen = &SaveData().Screen;
    links.Pictures = &SaveData().Pictures;
    links.Map = &Map;
    links.Panorama = &Panorama;
    links.Hero = &Hero;
    links.Vehicles = {&Boat, &Ship, &Airship};
    links.Input = &Input;
    Map.SetEvents(&Events);
    GameServices().RefreshAllEvents = [this] { Events.RefreshAll(); };
    Hero.Clear();
    Boat.Clear();
    Ship.Clear();
    Airship.Clear();
    // This comes last because placing the hero loads the map through the links set above.
    Hero.MoveTo(map, x, y);
  }

  void Frame() {
    // One character's update can bring about that of another. All marks are therefore cleared
    // before the first update; clearing them in the second loop could let a character run twice in
    // a frame.
    for (int i = 0; i < Map.CharacterCount(); ++i) Map.CharacterAt(i).UpdatedThisFrame = 0;
    Input.Poll();
    for (int i = 0; i < Map.CharacterCount(); ++i) Map.CharacterAt(i).Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  TLcfgEventItem& Event(int32_t id) { return Events.EventById(id); }
  TLcfgSystem& System() { return SaveData().System; }

  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TLcfMapTree Tree;
  TLcfMap MapFile;
  TLcfgMap Map;
  TLcfgPanorama Panorama;
  TLcfgEvent Events;
  TLcfgParty Hero;
  TLcfgShip Boat{TLcfgShip::kBoat}, Ship{TLcfgShip::kShip}, Airship{TLcfgShip::kAirship};
  platform::TKeyState Keys;
  // Input refers to Keys, so Keys has to be declared before it.
  TMultiInput Input{Keys};
};

// A page whose command list holds one message line (so it can start).
inline TLcfEventPageItem& WithCommands(TLcfEventPageItem& page) {
  fixture::TScript(page.Commands).Line(10110, {}, "Hi");
  return page;
}

}  // namespace quorin::testing
