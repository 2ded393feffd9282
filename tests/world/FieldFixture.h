#pragma once
// A code-built game on disk, loaded into the program-wide database and a
// map tree of the test's own, with the map state, the hero and the vehicles
// linked through WorldLinks(). Frame() runs the characters as the field
// does (marks cleared, input polled, events, hero, vehicles).
//
// Tile set 1: lower 5000 open (flags 15), 5001 wall (0), 5002 water (0,
// terrain 2); upper 10000 leaves the lower tile to decide (31 by default).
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
#include "world/Character.h"
#include "world/GameServices.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin::testing {

using namespace ::quorin::dir;

inline constexpr uint16_t kOpen = 5000, kWall = 5001, kWater = 5002;
// Table index of a plain lower tile code.
inline size_t LowerIndex(uint16_t code) {
  return static_cast<size_t>(code - 4982);
}

// A map event that only follows routes, with a page trigger of the test's
// choosing and a record of its starts.
class TProbeEvent : public TLcfgPlainCharacter {
 public:
  bool HasPage = true;
  int PageTrigger = kActionButton;
  int Starts = 0;
  bool LastByKey = false;
  bool Requested = false;
  bool HasActivePage() const override { return HasPage; }
  int Trigger() const override { return HasPage ? PageTrigger : kNoTrigger; }
  bool IsStartRequested() const override { return Requested; }
  bool Start(bool byKey) override {
    ++Starts;
    LastByKey = byKey;
    return true;
  }
};

class TProbeEvents : public IMapEvents {
 public:
  TCatalog& List() override { return list_; }
  void Rebuild(TLcfMap& mapFile) override {
    list_.Clear();
    for (const TLcfEventItem& e : mapFile.Events) list_.Require(e.ID).MoveTo(mapFile.ID, e.X, e.Y);
  }
  TProbeEvent& ById(int32_t id) { return list_.ByID(id); }

 private:
  TCatalogOf<TProbeEvent> list_{"Event"};
};

class TFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataBase().Reset();
    GameServices().Reset();
    Globals().Reset();
    WorldLinks().Reset();
    platform::KeyState().ReleaseAll();
    GlobalRandom().Seed(4242);
    Game.Actor(1).Name = "Alex";
    Game.System().SetStartParty({1});
    TLcfChipSetItem& chips = Game.ChipSet(1);
    chips.LowerPassability[LowerIndex(kWall)] = 0;
    chips.LowerPassability[LowerIndex(kWater)] = 0;
    chips.TerrainTable[LowerIndex(kWater)] = 2;
    TLcfGroundItem& water = Game.Terrain(2);
    water.BoatPassable = water.ShipPassable = 1;
    water.AirshipLanding = 0;
    Game.Terrain(1).StepSound.FileName = "(OFF)";
    water.StepSound.FileName = "(OFF)";
    Input.LoadDefaults();
  }
  void TearDown() override {
    WorldLinks().Reset();
    GameServices().Reset();
    Globals().Reset();
    DataBase().Reset();
    platform::KeyState().ReleaseAll();
  }

  // A map filled with open ground.
  fixture::TMapBuilder& OpenMap(int32_t id, int32_t width = 20, int32_t height = 15) {
    return Game.Map(id, width, height).FillLower(kOpen).FillUpper(10000);
  }

  // Writes the game, loads it and puts the hero on (map, x, y).
  void Start(int32_t map, int32_t x, int32_t y) {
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
    Hero.Clear();
    Boat.Clear();
    Ship.Clear();
    Airship.Clear();
    Hero.MoveTo(map, x, y);
  }

  void Press(uint32_t key) { Keys.SetKey(key, true); }
  void Release(uint32_t key) { Keys.SetKey(key, false); }

  // One field frame of the characters.
  void Frame() {
    Map.ClearUpdateMarks();
    Input.Poll();
    Map.UpdateCharacters();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  TProbeEvent& Event(int32_t id) { return Events.ById(id); }

  fixture::TGameBuilder Game;
  fixture::TTempDir Dir;
  TLcfMapTree Tree;
  TLcfMap MapFile;
  TLcfgMap Map;
  TLcfgPanorama Panorama;
  TProbeEvents Events;
  TLcfgParty Hero;
  TLcfgShip Boat{TLcfgShip::kBoat}, Ship{TLcfgShip::kShip}, Airship{TLcfgShip::kAirship};
  platform::TKeyState Keys;
  TMultiInput Input{Keys};
};

// The chunk IDs of an encoded record, in order.
inline std::vector<uint32_t> ChunkIds(const TBytes& record) {
  TReader r(record);
  std::vector<uint32_t> ids;
  for (uint32_t id; (id = r.ReadVarUInt()) != 0;) {
    ids.push_back(id);
    const uint32_t length = r.ReadVarUInt();
    r.Seek(r.Position() + length);
  }
  return ids;
}

// A route of plain codes.
inline TLcfMoveRoute RouteOf(std::vector<int32_t> codes, bool repeat = false,
                             bool skippable = false) {
  TLcfMoveRoute route;
  for (int32_t c : codes) {
    TLcfMoveRouteItem item;
    item.Code = c;
    route.Items.push_back(item);
  }
  route.RouteRepeat = repeat;
  route.RouteSkippable = skippable;
  route.EncodeItems();
  return route;
}

}  // namespace quorin::testing
