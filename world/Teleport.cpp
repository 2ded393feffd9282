/*
 * Keeps a catalog of destinations keyed by map ID, with item 0 held back for the escape target,
 * and sends the hero to one of them. Reset and LoadFromStream both finish by restoring item 0,
 * because the header's TargetCount and TargetAt skip the first item without checking that it is
 * there. UseTarget resolves a target through the map tree before it moves the hero.
 */
#include "world/Teleport.h"

#include "maps/MapTree.h"
#include "world/Character.h"
#include "world/MapState.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

void TLcfgTeleportItem::DescribeField(TFieldTable& t) {
  t.Integer(1, MapID, 0);
  t.Integer(2, X, 0);
  t.Integer(3, Y, 0);
  t.Boolean(4, TurnSwitchOn, false);
  t.Integer(5, SwitchID, 0);
}

void TLcfgTeleport::Reset() {
  Clear();
  EnsureEscapeTarget();
}

void TLcfgTeleport::LoadFromStream(TReader& reader) {
  TCatalogOf::LoadFromStream(reader);
  EnsureEscapeTarget();
}

void TLcfgTeleport::EnsureEscapeTarget() {
  if (!Find(0)) Require(0);
}

TLcfgTeleportItem& TLcfgTeleport::EscapeTarget() {
  EnsureEscapeTarget();
  return Require(0);
}

namespace {

void Fill(TLcfgTeleportItem& item, int32_t mapId, int32_t x, int32_t y, bool switchOn,
          int32_t switchId) {
  item.MapID = mapId;
  item.X = x;
  item.Y = y;
  item.TurnSwitchOn = switchOn ? 1 : 0;
  item.SwitchID = switchId;
}

}  // namespace

void TLcfgTeleport::SetEscapeTarget(int32_t mapId, int32_t x, int32_t y, bool switchOn,
                                    int32_t switchId) {
  Fill(EscapeTarget(), mapId, x, y, switchOn, switchId);
}

void TLcfgTeleport::AddTeleportTarget(int32_t mapId, int32_t x, int32_t y, bool switchOn,
                                      int32_t switchId) {
  if (mapId <= 0) return;
  // Every field is rewritten, so adding a map again leaves nothing behind from its earlier target.
  Fill(Require(mapId), mapId, x, y, switchOn, switchId);
}

void TLcfgTeleport::RemoveTeleportTarget(int32_t mapId) {
  if (mapId <= 0) return;
  if (Find(mapId)) Delete(mapId);
}

TTeleportDestination TLcfgTeleport::Destination(const TLcfgTeleportItem& item,
                                                const TLcfMapTree* tree) {
  TTeleportDestination d{item.MapID, item.X, item.Y};
  if (!tree) return d;
  // Walk up through nested areas to the map that holds them.
  for (int guard = 0; guard < 64; ++guard) {
    const auto* entry = static_cast<const TLcfMapTreeItem*>(tree->Find(d.MapID));
    if (!entry || !entry->IsArea() || entry->ParentID == d.MapID) break;
    d.MapID = entry->ParentID;
  }
  return d;
}

void TLcfgTeleport::UseTarget(const TLcfgTeleportItem& item, TLcfgCharacter& hero,
                              const std::function<void()>& leaveVehicle) {
  if (leaveVehicle) leaveVehicle();
  const TTeleportDestination d = Destination(item, WorldLinks().MapTree);
  hero.MoveTo(d.MapID, d.X, d.Y);
  hero.Direction = dir::kDown;
  hero.Facing = dir::kDown;
  // The switch is set before the refresh so that events choose their pages with its new value.
  if (item.TurnSwitchOn && WorldLinks().System) WorldLinks().System->SetSwitch(item.SwitchID, true);
  RefreshMapEvents();
}

}  // namespace quorin
