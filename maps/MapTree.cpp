/*
 * Reads and writes the map tree file and answers what a map takes from its ancestors. Parse fills
 * the entries, then the order, selection and start positions, and EncodeFile writes the same
 * sequence. The Inherited queries share Walk, which climbs the ParentID links to the first entry
 * whose mode isn't 0; each query then turns that mode into its own answer. Encounter and transfer
 * lookups don't climb: they use direct parent links only.
 */
#include "maps/MapTree.h"

#include "base/AssetLookup.h"
#include "maps/MapFiles.h"
#include "storage/DecodeBudget.h"
#include "storage/FileData.h"

namespace quorin {

namespace {
constexpr const char* kNotAMapTree = "not a map tree file";
}  // namespace

// The base class is initialized first, so the message is built from source before source is moved
// into the member.
EMapNotFoundError::EMapNotFoundError(std::string source, uint64_t offset, int32_t mapID)
    : ENotFoundError("Map " + std::to_string(mapID) + " not found (tree order of " +
                     (source.empty() ? std::string("the map tree") : source) + ", byte " +
                     std::to_string(offset) + ")."),
      source_(std::move(source)),
      offset_(offset) {}

// ---- start positions -------------------------------------------------------

void TLcfMapStartPosition::DescribeField(TFieldTable& t) {
  for (int i = 0; i < 4; ++i) {
    // Field numbers start at 1, 11, 21 and 31, so index 2 uses 21 for the map, 22 for x and 23 for
    // y.
    const int32_t base = i == 0 ? 1 : 10 * i + 1;
    t.Integer(base, MapID[static_cast<size_t>(i)], 0);
    t.Integer(base + 1, X[static_cast<size_t>(i)], 0);
    t.Integer(base + 2, Y[static_cast<size_t>(i)], 0);
  }
}

void TLcfMapStartPosition::SetStart(int index, int32_t mapID, int32_t x, int32_t y) {
  if (index < 0 || index >= 4) return;
  const auto i = static_cast<size_t>(index);
  MapID[i] = mapID;
  X[i] = x;
  Y[i] = y;
}

// ---- entries ---------------------------------------------------------------

void TLcfEncountItem::DescribeField(TFieldTable& t) {
  // Absent: troop 1; left out on writing only when 0.
  t.Integer(1, TroopID, 1, 0);
}

void TLcfMapTreeItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Integer(2, ParentID, 0);
  t.Integer(3, Unused3, 0);
  t.Fixed(4, EntryKind, uint8_t{0});
  t.Integer(5, Unused5, 0);
  t.Integer(6, Unused6, 0);
  t.Boolean(7, Unused7, false);
  t.Fixed(11, MusicMode, uint8_t{0});
  t.Object(12, Music);
  t.Fixed(21, BackdropMode, uint8_t{0});
  t.String(22, BackdropName);
  t.Fixed(31, TeleportMode, uint8_t{0});
  t.Fixed(32, EscapeMode, uint8_t{0});
  t.Fixed(33, SaveMode, uint8_t{0});
  t.Object(41, Encounters);
  t.Integer(44, EncounterSteps, 25);
  t.Fixed(51, AreaRect, uint32_t{0});
}

// The casts keep the bit pattern, so a negative edge comes back unchanged through AreaLeft and its
// siblings.
void TLcfMapTreeItem::SetAreaRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  AreaRect = {static_cast<uint32_t>(left), static_cast<uint32_t>(top), static_cast<uint32_t>(right),
              static_cast<uint32_t>(bottom)};
}

// Right and bottom are exclusive: an area from 2 to 5 covers columns 2, 3 and 4, and one with
// equal edges holds no square.
bool TLcfMapTreeItem::AreaContains(int32_t x, int32_t y) const {
  return AreaLeft() <= x && x < AreaRight() && AreaTop() <= y && y < AreaBottom();
}

// ---- the tree --------------------------------------------------------------

void TLcfMapTree::Reset() {
  Clear();
  TreeOrder.clear();
  SelectedMap = 0;
  StartPosition.Clear();
}

void TLcfMapTree::LoadMapTree() {
  // This must come before LoadFile, because parsing empties the tree and the old map IDs would be
  // gone.
  for (const TLcfMapTreeItem& entry : *this) DeleteTemporaryMapCopy(entry.ID);
  LoadFile(GameFilePath(kMapTreeFileName));
}

void TLcfMapTree::LoadFile(const std::string& path) {
  const TBytes bytes = ReadRecordFile(path, kMapSignature, kNotAMapTree, kMaxMapTreeFileBytes);
  Parse(bytes, path);
}

void TLcfMapTree::Parse(std::span<const uint8_t> bytes, std::string_view source) {
  Reset();
  try {
    TDecodeBudget budget(DecodeBudgetFor(bytes.size()));
    TReader reader(bytes, source);
    if (reader.ReadCountedString() != kMapSignature)
      throw EInvalidFileError(std::string(source), 0, kNotAMapTree);
    // Entries have to be loaded before the order list, since each ID in that list is looked up
    // among them.
    TCatalogOf::LoadFromStream(reader);
    const uint32_t count = reader.ReadCount(1);
    for (uint32_t i = 0; i < count; ++i) {
      // Taken before the read, so the error points at the first byte of the ID rather than past
      // it.
      const uint64_t at = reader.Position();
      const int32_t id = reader.ReadVarInt();
      if (Find(id) == nullptr) throw EMapNotFoundError(reader.Source(), reader.Origin() + at, id);
      TreeOrder.push_back(id);
    }
    SelectedMap = reader.ReadVarInt();
    StartPosition.LoadFromStream(reader);
  } catch (...) {
    Reset();
    throw;
  }
}

// The sequence must match Parse step by step. Every ID in TreeOrder needs an entry, or the result
// can't be loaded again.
TBytes TLcfMapTree::EncodeFile() {
  TWriter writer;
  writer.WriteCountedString(kMapSignature);
  TCatalogOf::SaveToStream(writer);
  writer.WriteVarInt(static_cast<uint32_t>(TreeOrder.size()));
  for (int32_t id : TreeOrder) writer.WriteVarInt(id);
  writer.WriteVarInt(SelectedMap);
  StartPosition.SaveToStream(writer);
  return writer.Take();
}

void TLcfMapTree::SaveFile(const std::string& path) {
  WriteFileBytes(path, EncodeFile());
}

// The step limit ends parent cycles: with two entries that name each other as parent, both are
// tried once and the result is nullptr. A chain without a cycle can't be longer than the entry
// count, so the limit never cuts one short.
template <class Pick>
const TLcfMapTreeItem* TLcfMapTree::Walk(int32_t mapID, Pick pick) const {
  int32_t id = mapID;
  for (size_t steps = 0; steps < Count() && id != 0; ++steps) {
    const TLcfMapTreeItem* entry = Find(id);
    if (entry == nullptr) return nullptr;
    if (pick(*entry)) return entry;
    id = entry->ParentID;
  }
  return nullptr;
}

const TLcfMusic* TLcfMapTree::InheritedMusic(int32_t mapID) const {
  const TLcfMapTreeItem* entry =
      Walk(mapID, [](const TLcfMapTreeItem& e) { return e.MusicMode != kTreeFromParent; });
  // Mode 1 ends the walk without giving music, so a map can shut out its parent's music and still
  // leave the current music playing.
  if (entry == nullptr || entry->MusicMode != 2) return nullptr;
  return &entry->Music;
}

std::optional<bool> TLcfMapTree::InheritedPermission(int32_t mapID, ETreePermission which) const {
  auto mode = [which](const TLcfMapTreeItem& e) {
    switch (which) {
      case ETreePermission::Teleport:
        return e.TeleportMode;
      case ETreePermission::Escape:
        return e.EscapeMode;
      case ETreePermission::Save:
        return e.SaveMode;
    }
    // Reached only for a value outside the enumeration; 0 then counts as "from parent" on every
    // entry and the query ends with no answer.
    return uint8_t{0};
  };
  const TLcfMapTreeItem* entry =
      Walk(mapID, [&](const TLcfMapTreeItem& e) { return mode(e) != kTreeFromParent; });
  if (entry == nullptr) return std::nullopt;
  // Any deciding mode other than 1 counts as forbidden, not just 2.
  return mode(*entry) == 1;
}

std::optional<std::string> TLcfMapTree::InheritedBackdrop(int32_t mapID) const {
  const TLcfMapTreeItem* entry =
      Walk(mapID, [](const TLcfMapTreeItem& e) { return e.BackdropMode != kTreeFromParent; });
  if (entry == nullptr) return std::nullopt;
  // An empty string is a decision to clear the backdrop, so callers must keep it apart from
  // nullopt, which means no entry decided.
  return entry->BackdropMode == 2 ? entry->BackdropName : std::string();
}

// Troops listed both by the map and by a matching area, or by overlapping areas, appear once for
// each listing. An ID without an entry gives an empty list, even if areas name it as their parent.
std::vector<int32_t> TLcfMapTree::EncounterTroops(int32_t mapID, int32_t x, int32_t y) const {
  std::vector<int32_t> troops;
  const TLcfMapTreeItem* map = Find(mapID);
  if (map == nullptr) return troops;
  for (const TLcfEncountItem& e : map->Encounters) troops.push_back(e.TroopID);
  for (const TLcfMapTreeItem& area : *this) {
    if (!area.IsArea() || area.ParentID != mapID || !area.AreaContains(x, y)) continue;
    for (const TLcfEncountItem& e : area.Encounters) troops.push_back(e.TroopID);
  }
  return troops;
}

// Goes up one level only, and returns an unknown ID unchanged.
int32_t TLcfMapTree::TransferMapID(int32_t mapID) const {
  const TLcfMapTreeItem* entry = Find(mapID);
  return entry != nullptr && entry->IsArea() ? entry->ParentID : mapID;
}

}  // namespace quorin
