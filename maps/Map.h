#pragma once
// A map file: size, tile set, looping, panorama and generator settings, the
// two tile layers and the map's events.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "database/EventPage.h"
#include "maps/MapAssets.h"
#include "maps/MapLayer.h"
#include "storage/Catalog.h"

namespace quorin {

// A record that lives in a file of its own; the item ID is the map ID.
class TLcfBaseMapUnit : public TCatalogItem {
 public:
  uint8_t Modified = 0;
  virtual void LoadFromFile(const std::string& path) = 0;
  virtual void SaveToFile(const std::string& path) = 0;
};

// The largest map file read: both layers of the largest map take 64 MiB,
// which leaves 192 MiB for its events and their command lists.
inline constexpr uint64_t kMaxMapFileBytes = uint64_t{256} << 20;

enum : uint8_t {
  kScrollNone = 0,
  kScrollVertical = 1,
  kScrollHorizontal = 2,
  kScrollBoth = 3,
};

class TLcfMap : public TLcfBaseMapUnit {
 public:
  int32_t ChipSetID = 1;
  int32_t Width = 20;
  int32_t Height = 15;
  uint8_t ScrollType = kScrollNone;
  uint8_t PanoramaEnabled = 0;
  std::string PanoramaName;
  uint8_t PanoramaHScroll = 0;
  uint8_t PanoramaVScroll = 0;
  uint8_t PanoramaHAuto = 0;
  int32_t PanoramaHSpeed = 0;
  uint8_t PanoramaVAuto = 0;
  int32_t PanoramaVSpeed = 0;
  uint8_t Generated = 0;
  int32_t GeneratorMode = 0;
  uint8_t Unused42 = 0;                   // carried, not read by the player
  std::array<int32_t, 5> Unused43to47{};  // carried, not read by the player
  int32_t GeneratorValueC = 0;
  int32_t GeneratorValueA = 4;
  int32_t GeneratorValueB = 2;
  std::array<uint8_t, 6> GeneratorFlags{};  // chunks 51..56, Clear 1
  std::array<uint8_t, 36> Unused60{};       // carried, not read by the player
  std::array<uint8_t, 36> Unused61{};       // carried, not read by the player
  std::array<uint16_t, 18> GeneratorTiles{};
  TLcfMapLayer Lower{kLowerDefaultTile};
  TLcfMapLayer Upper{kUpperDefaultTile};
  TLcfEvent Events;
  int32_t SaveCount = 0;

  // Set by the owner to have the tile set prepared and character images
  // preloaded after each load; may stay empty.
  IMapAssets* Assets = nullptr;

  TLcfMap() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Reads the game folder's "Map%.4d.lmu" and takes the map ID as item ID.
  void LoadMap(int32_t mapID);
  // Clear, read the file, apply the scroll type, then the asset steps.
  void LoadFromFile(const std::string& path) override;
  // The whole file from memory (signature first), without the asset steps.
  // A size below 1 x 1 or above 2^24 cells is an invalid file. On any error
  // the map is left cleared and the error continues.
  void Parse(std::span<const uint8_t> bytes, std::string_view source = {});
  // The file's bytes as they stand.
  TBytes EncodeFile();
  // Adds 1 to SaveCount, writes the file and clears Modified.
  void SaveToFile(const std::string& path) override;
  // Deletes the map's temporary copy (no error when absent) and takes the ID.
  void DeleteTemporaryCopy(int32_t mapID);

  bool LoopsHorizontally() const {
    return ScrollType == kScrollHorizontal || ScrollType == kScrollBoth;
  }
  bool LoopsVertically() const {
    return ScrollType == kScrollVertical || ScrollType == kScrollBoth;
  }
  // Sets the scroll type and both layers' loop flags.
  void SetScrollType(uint8_t scrollType);
  // Both layers to Width x Height (keeping the cells that fit).
  void ResizeLayers();
  // Entry i (0..17) of GeneratorTiles; 0 outside.
  uint16_t GeneratorTile(int i) const;
  uint8_t GeneratorFlag(int i) const;  // 1..6; 0 outside

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;
  void ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) override;
  void WriteCustomChunk(int32_t chunk, TWriter& writer) override;

 private:
  // Width x Height must make a valid layer, else the file is invalid.
  void CheckSize(const TReader& reader) const;
  // Counts the cells a resize of the layer to the map's size allocates
  // against the decode budget.
  void SpendOnLayer(const TLcfMapLayer& layer, const TReader& reader) const;
  void ApplyAssetSteps();
};

}  // namespace quorin
