#pragma once
// The map tree file: every map and area of the game with the settings that a
// map can take from its parent (music, battle background, teleport, escape
// and save permissions), random-encounter troops, area rectangles, and where
// a new game and the three vehicles start.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "database/Music.h"
#include "storage/Catalog.h"

namespace quorin {

inline constexpr const char* kMapTreeFileName = "Quorin_RT.lmt";
inline constexpr const char* kMapSignature = "LGMWOQBMHR";  // map tree and map files
// The largest map tree file read: tens of thousands of entries take a few
// megabytes.
inline constexpr uint64_t kMaxMapTreeFileBytes = uint64_t{64} << 20;

// A map ID the tree does not hold, met while reading the tree file itself
// (its tree order); keeps where in the file.
class EMapNotFoundError : public ENotFoundError {
 public:
  EMapNotFoundError(std::string source, uint64_t offset, int32_t mapID);
  const std::string& Source() const { return source_; }
  uint64_t Offset() const { return offset_; }

 private:
  std::string source_;
  uint64_t offset_;
};

// Where a new game starts (index 0) and where vehicles 1 to 3 stand (1..3).
class TLcfMapStartPosition : public TCatalogBaseItem {
 public:
  // Per index: map ID (0: none), x, y.
  std::array<int32_t, 4> MapID{};
  std::array<int32_t, 4> X{};
  std::array<int32_t, 4> Y{};

  TLcfMapStartPosition() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Index 0 party, 1..3 vehicles; 0 for any other index.
  int32_t StartMap(int index) const { return At(MapID, index); }
  int32_t StartX(int index) const { return At(X, index); }
  int32_t StartY(int index) const { return At(Y, index); }
  void SetStart(int index, int32_t mapID, int32_t x, int32_t y);

 private:
  static int32_t At(const std::array<int32_t, 4>& a, int index) {
    return index >= 0 && index < 4 ? a[static_cast<size_t>(index)] : 0;
  }
};

// A troop that can be met on a map or in an area.
class TLcfEncountItem : public TCatalogItem {
 public:
  int32_t TroopID = 1;

  TLcfEncountItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfEncount : public TCatalogOf<TLcfEncountItem> {
 public:
  TLcfEncount() : TCatalogOf("Encounter") {}
};

// Inheritance modes of the tree entries: 0 takes the parent's setting.
enum : uint8_t { kTreeFromParent = 0 };
inline constexpr uint8_t kEntryKindArea = 2;

// One map or area; the item ID is the map ID.
class TLcfMapTreeItem : public TCatalogItem {
 public:
  std::string Name;
  int32_t ParentID = 0;
  int32_t Unused3 = 0;    // carried, not used by the player
  uint8_t EntryKind = 0;  // 2: an area of the parent map
  int32_t Unused5 = 0;    // carried, not used by the player
  int32_t Unused6 = 0;    // carried, not used by the player
  uint8_t Unused7 = 0;    // carried, not used by the player
  uint8_t MusicMode = 0;  // 0 parent, 1 leave as it is, 2 play Music
  TLcfMusic Music;
  uint8_t BackdropMode = 0;  // 0 parent, 1 clear, 2 BackdropName
  std::string BackdropName;
  uint8_t TeleportMode = 0;  // 0 parent, 1 allowed, 2 forbidden
  uint8_t EscapeMode = 0;
  uint8_t SaveMode = 0;
  TLcfEncount Encounters;
  int32_t EncounterSteps = 25;
  // Areas: left, top, right, bottom in tiles of the parent map.
  std::array<uint32_t, 4> AreaRect{};

  TLcfMapTreeItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  bool IsArea() const { return EntryKind == kEntryKindArea; }
  int32_t AreaLeft() const { return static_cast<int32_t>(AreaRect[0]); }
  int32_t AreaTop() const { return static_cast<int32_t>(AreaRect[1]); }
  int32_t AreaRight() const { return static_cast<int32_t>(AreaRect[2]); }
  int32_t AreaBottom() const { return static_cast<int32_t>(AreaRect[3]); }
  void SetAreaRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // left <= x < right and top <= y < bottom.
  bool AreaContains(int32_t x, int32_t y) const;
};

// The permissions a map takes from the tree.
enum class ETreePermission { Teleport, Escape, Save };

// The map tree: entries keyed by map ID, the editor's tree order and
// selection (kept, not used), and the start positions.
class TLcfMapTree : public TCatalogOf<TLcfMapTreeItem> {
 public:
  std::vector<int32_t> TreeOrder;
  int32_t SelectedMap = 0;
  TLcfMapStartPosition StartPosition;

  TLcfMapTree() : TCatalogOf("Map") {}

  // Empties the tree (entries, order, selection, start positions).
  void Reset();
  // ProgramFolder + "Quorin_RT.lmt": deletes the temporary copies of the maps
  // the tree held before, then reads the file.
  void LoadMapTree();
  void LoadFile(const std::string& path);
  // The whole file from memory (signature first). On any error the tree is
  // left empty and the error continues.
  void Parse(std::span<const uint8_t> bytes, std::string_view source = {});
  // The file's bytes (signature, entries, order, selection, start positions).
  TBytes EncodeFile();
  void SaveFile(const std::string& path);

  // Raise ENotFoundError ("Map 7 not found.") when absent.
  TLcfMapTreeItem& EntryAt(size_t index) { return ByIndex(index); }
  const TLcfMapTreeItem& EntryAt(size_t index) const { return ByIndex(index); }
  TLcfMapTreeItem& EntryByID(int32_t id) { return ByID(id); }
  const TLcfMapTreeItem& EntryByID(int32_t id) const { return ByID(id); }

  // Inheritance walks from a map up through its parents. A walk stops at ID
  // 0, at an ID the tree does not hold, or after as many steps as the tree has
  // entries (a parent cycle counts as reaching the top).
  //
  // The music to play on arriving: nullptr leaves the music as it is.
  const TLcfMusic* InheritedMusic(int32_t mapID) const;
  // Allowed or forbidden; nothing when no entry on the way decides.
  std::optional<bool> InheritedPermission(int32_t mapID, ETreePermission which) const;
  // Nothing: leave the battle background; empty text: clear it; else the
  // image name.
  std::optional<std::string> InheritedBackdrop(int32_t mapID) const;

  // Troops that can be met on square (x, y) of the map: the map's own list,
  // then those of every area of that map whose rectangle holds the square.
  std::vector<int32_t> EncounterTroops(int32_t mapID, int32_t x, int32_t y) const;
  // The map a transfer to this ID goes to: an area's parent, else the ID.
  int32_t TransferMapID(int32_t mapID) const;

 private:
  // The first entry on the walk for which pick returns true, or nullptr.
  template <class Pick>
  const TLcfMapTreeItem* Walk(int32_t mapID, Pick pick) const;
};

}  // namespace quorin
