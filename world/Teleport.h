#pragma once
// The escape target and the teleport targets that the escape and teleport
// skills use. Item 0 is the escape target and always exists; every other
// item's ID is the map ID of its target.
#include <cstdint>
#include <functional>

#include "storage/Catalog.h"

namespace quorin {

class TLcfMapTree;
class TLcfgCharacter;

class TLcfgTeleportItem : public TCatalogItem {
 public:
  int32_t MapID = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t TurnSwitchOn = 0;
  int32_t SwitchID = 0;

  TLcfgTeleportItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

// Where a target puts the hero: an area of the map tree stands for its
// parent map.
struct TTeleportDestination {
  int32_t MapID = 0;
  int32_t X = 0;
  int32_t Y = 0;
};

class TLcfgTeleport : public TCatalogOf<TLcfgTeleportItem> {
 public:
  TLcfgTeleport() : TCatalogOf("Teleport target") { Reset(); }

  // New game: only the (empty) escape target.
  void Reset();
  void LoadFromStream(TReader& reader) override;

  TLcfgTeleportItem& EscapeTarget();
  void SetEscapeTarget(int32_t mapId, int32_t x, int32_t y, bool switchOn, int32_t switchId);
  // Creates or overwrites the target of that map; map IDs <= 0 are ignored
  // (they would overwrite the escape target).
  void AddTeleportTarget(int32_t mapId, int32_t x, int32_t y, bool switchOn, int32_t switchId);
  // Map IDs <= 0 are ignored (the escape target stays).
  void RemoveTeleportTarget(int32_t mapId);
  // The teleport targets in ID order, the escape target left out.
  int TargetCount() const { return static_cast<int>(Count()) - 1; }
  TLcfgTeleportItem& TargetAt(int index) { return ByIndex(static_cast<size_t>(index) + 1); }

  static TTeleportDestination Destination(const TLcfgTeleportItem& item, const TLcfMapTree* tree);
  // Moves the hero to the item's destination facing down, turns the item's
  // switch on when it asks for that and lets every map event re-choose its
  // page. leaveVehicle runs first (the hero steps off whatever it rides).
  static void UseTarget(const TLcfgTeleportItem& item, TLcfgCharacter& hero,
                        const std::function<void()>& leaveVehicle = {});

 private:
  void EnsureEscapeTarget();
};

}  // namespace quorin
