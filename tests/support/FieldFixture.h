#pragma once
// A code-built game on disk, loaded into the program-wide database and a
// map tree of the test's own, with the map state, the hero and the vehicles
// linked through WorldLinks(). Frame() runs the characters as the field
// does (marks cleared, input polled, events, hero, vehicles).
//
// Tile set 1: lower 5000 open (flags 15), 5001 wall (0), 5002 water (0,
// terrain 2); upper 10000 leaves the lower tile to decide (31 by default).
#include <vector>

#include "tests/support/WorldTestSetup.h"
#include "world/Character.h"

namespace quorin::testing {

using namespace ::quorin::dir;

inline constexpr uint16_t kOpen = kGround, kWall = kBlock, kWater = 5002;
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
  // Probe events have no pages: a refresh is only counted.
  void RefreshAll() override { ++Refreshes; }
  int Refreshes = 0;

 private:
  TCatalogOf<TProbeEvent> list_{"Event"};
};

class TFieldTest : public TMapTest<TProbeEvents> {
 protected:
  void SetUp() override {
    SetUpMapTest(4242);
    TLcfChipSetItem& chips = Game.ChipSet(1);
    chips.LowerPassability[LowerIndex(kWater)] = 0;
    chips.TerrainTable[LowerIndex(kWater)] = 2;
    TLcfGroundItem& water = Game.Terrain(2);
    water.BoatPassable = water.ShipPassable = 1;
    water.AirshipLanding = 0;
    water.StepSound.FileName = "(OFF)";
  }

  void Press(uint32_t key) { Keys.SetKey(key, true); }
  void Release(uint32_t key) { Keys.SetKey(key, false); }

  void Frame() override {
    Map.ClearUpdateMarks();
    Input.Poll();
    Map.UpdateCharacters();
  }
  TProbeEvent& Event(int32_t id) { return Events.ById(id); }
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
