#pragma once
// The run-time state of the map the hero is on: the view, the settings that
// events may change (tile set, panorama, encounter steps, tile
// substitutions), the map's events, and the geometric questions of the
// world (tiles after substitution, passability, looping, the characters on
// the map). TLcfgPanorama is the parallax background of that map.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Sheet.h"
#include "storage/Catalog.h"

namespace quorin {

class TKireloBoard;
class TLcfChipSetItem;
class TLcfMap;
class TLcfgCharacter;

// The map's events at run time, provided by the event family. Every item of
// List() must derive from TLcfgCharacter; the list is saved as the map
// state's chunk 11 through its own LoadFromStream / SaveToStream (which may
// decide to keep the fresh events, see the save counters of the hero).
class IMapEvents {
 public:
  virtual ~IMapEvents() = default;
  virtual TCatalog& List() = 0;
  // Empties the list, then one reset event per event of the map file.
  virtual void Rebuild(TLcfMap& mapFile) = 0;
  // Every event re-chooses its page (after a change page conditions see).
  virtual void RefreshAll() = 0;
};

class TLcfgPanorama : public TCatalogBaseItem {
 public:
  // Image settings, applied by the map state.
  struct TSettings {
    bool Enabled = false;
    std::string Name;
    bool HScroll = false, VScroll = false, HAuto = false, VAuto = false;
    int32_t HSpeed = 0, VSpeed = 0;
  };

  TLcfgPanorama();
  void DescribeField(TFieldTable& t) override;

  void Apply(const TSettings& settings, bool loopsH, bool loopsV, int32_t mapWidth,
             int32_t mapHeight);
  // Loads the image of the settings (folder "Panorama") and recomputes the
  // fixed position.
  void Reload();
  // Positions in 1/32 pixel, wrapped into the image.
  void SetX(int64_t p);
  void SetY(int64_t p);
  // The view moved by amount (1/16 pixel) on one axis.
  void ScrollX(int32_t amount);
  void ScrollY(int32_t amount);
  void RecomputeFixed();
  void UpdateAutoScroll();
  // The 16 x 16 piece under screen cell (sx, sy) pixels; shake offset (ox, oy).
  void DrawPiece(TKireloBoard& board, int sx, int sy, int ox, int oy);

  int32_t X = 0, Y = 0;
  int32_t Width = 0, Height = 0;  // image, pixels
  TKireloSheet Sheet;
  TSettings Settings;
  bool LoopsH = false, LoopsV = false;
  int32_t MapWidth = 20, MapHeight = 15;
  // The view position the fixed position is computed from (1/16 pixel).
  int32_t ViewX = 0, ViewY = 0;

 protected:
  void AfterLoad(const TReader& reader) override;
};

class TLcfgMap : public TCatalogBaseItem {
 public:
  static constexpr int kSubstitutions = 144;
  static constexpr int32_t kScreenWidth = 5120;   // 20 tiles in 1/16 pixel
  static constexpr int32_t kScreenHeight = 3840;  // 15 tiles

  TLcfgMap();
  ~TLcfgMap() override;
  void DescribeField(TFieldTable& t) override;

  // The event family's list; without one the map uses plain standing
  // characters, one per map event.
  void SetEvents(IMapEvents* events) { events_ = events; }
  TCatalog& EventList();

  // --- Entering -----------------------------------------------------------
  void EnterMap(bool reset);
  // Music, permissions and battle background from the tree, walking up.
  void ApplyTreeInheritance();
  // The ID of the map entered last (0 before any).
  int32_t EnteredMapId() const { return enteredMap_; }

  // --- Geometry -----------------------------------------------------------
  int32_t Width() const;
  int32_t Height() const;
  bool LoopsHorizontally() const;
  bool LoopsVertically() const;
  int32_t LowerTileAt(int64_t x, int64_t y) const;
  int32_t UpperTileAt(int64_t x, int64_t y) const;
  int32_t LowerFlagsAt(int64_t x, int64_t y) const;
  int32_t UpperFlagsAt(int64_t x, int64_t y) const;
  bool InsideMap(int64_t x, int64_t y) const;
  int32_t WrapX(int64_t x) const;
  int32_t WrapY(int64_t y) const;
  // d: 0 down, 1 left, 2 right, 3 up, 4 none.
  bool IsPassable(int32_t x, int32_t y, int32_t excludedId, int d) const;
  // The upper tile at (x, y), or the tile of the event drawn there as one.
  int32_t EffectiveUpperTileAt(int32_t x, int32_t y, int32_t excludedId) const;
  int32_t EventIdAt(int32_t x, int32_t y);

  // Events in list order, the hero, then the vehicles on the hero's map.
  int CharacterCount();
  TLcfgCharacter& CharacterAt(int i);
  int EventCount() { return static_cast<int>(EventList().Count()); }
  TLcfgCharacter& EventAt(int i);
  // The field's frame: every mark cleared first, then every character
  // updated in the order above (a character may already have been updated
  // by one that walked into it).
  // Every map event re-chooses its page.
  void RefreshEvents();
  void ClearUpdateMarks();
  void UpdateCharacters();

  // --- View ---------------------------------------------------------------
  void SetViewX(int64_t v);
  void SetViewY(int64_t v);
  bool ScrollUp(int32_t amount);
  bool ScrollDown(int32_t amount);
  bool ScrollLeft(int32_t amount);
  bool ScrollRight(int32_t amount);

  // --- Settings -----------------------------------------------------------
  int32_t EncounterSteps() const;
  void SetEncounterSteps(int32_t value) { EncounterStepsOverride = value; }
  void ChangeChipset(int32_t id);
  const TLcfChipSetItem* ChipSet() const { return chipSet_; }
  // layer 0 lower, 1 upper.
  void SubstituteTile(int layer, int from, int to);
  void ChangePanorama(const std::string& name, bool hScroll, bool vScroll, bool hAuto,
                      int32_t hSpeed, bool vAuto, int32_t vSpeed);
  // Hands the effective settings to the panorama (no reload).
  void ApplyPanoramaSettings();

  // Saved fields.
  int32_t ViewX = 0, ViewY = 0;
  int32_t EncounterStepsOverride = -1;
  int32_t ChipSetOverride = 0;
  std::array<uint8_t, kSubstitutions> LowerSubstitution{};
  std::array<uint8_t, kSubstitutions> UpperSubstitution{};
  std::string PanoramaName;
  uint8_t PanoramaHScroll = 0, PanoramaVScroll = 0, PanoramaHAuto = 0, PanoramaVAuto = 0;
  int32_t PanoramaHSpeed = 0, PanoramaVSpeed = 0;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) override;
  void WriteCustomChunk(int32_t chunk, TWriter& writer) override;

 private:
  class TPlainEvents;
  void ResolveChipSet();
  void PrepareChipSetGraphic();
  TLcfMap* MapFile() const;

  const TLcfChipSetItem* chipSet_ = nullptr;
  IMapEvents* events_ = nullptr;
  std::unique_ptr<TPlainEvents> plainEvents_;
  int32_t enteredMap_ = 0;
};

// Every event of the linked map re-chooses its page (nothing without a map).
void RefreshMapEvents();

}  // namespace quorin
