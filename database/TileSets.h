#pragma once
// Tile sets: the chip set image and the per-tile terrain and passability
// tables, indexed by the tile-set table index of a tile code.
#include <array>
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

constexpr int kLowerTableSize = 162;
constexpr int kUpperTableSize = 144;

// Table index 0..161 of a lower-layer tile code, -1 for any other code.
int LowerTableIndex(uint32_t tileCode);
// Table index 0..143 of an upper-layer tile code, -1 for any other code.
int UpperTableIndex(uint32_t tileCode);

class TLcfChipSetItem : public TCatalogItem {
 public:
  std::string Name;
  std::string ChipSetFile;
  std::array<uint16_t, kLowerTableSize> TerrainTable{};     // Clear: all 1
  std::array<uint8_t, kLowerTableSize> LowerPassability{};  // Clear: all 15
  std::array<uint8_t, kUpperTableSize> UpperPassability{};  // Clear: entry 0 31, others 15
  int32_t WaterAnimation = 0;
  int32_t WaterSpeed = 0;

  TLcfChipSetItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Table entries of a tile code; 0 for a code outside the table.
  int32_t TerrainOfTile(uint32_t tileCode) const;
  int32_t LowerPassabilityOf(uint32_t tileCode) const;
  int32_t UpperPassabilityOf(uint32_t tileCode) const;

 protected:
  void AfterClear() override { UpperPassability[0] = 31; }
  // A table is written only when it differs from its uniform default.
  bool SkipOnWrite(int32_t chunk) const override;
};

class TLcfChipSet : public TCatalogOf<TLcfChipSetItem> {
 public:
  TLcfChipSet() : TCatalogOf("Tile set") {}
};

}  // namespace quorin
