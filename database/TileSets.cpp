/*
 * Converts tile codes into positions in the terrain and passability tables, and describes those
 * tables as chunks. A lookup first turns the code into an index; a code in no known range gives
 * -1, which the lookups answer with 0. SkipOnWrite leaves out tables that still hold their
 * defaults.
 */
#include "database/TileSets.h"

#include <algorithm>

namespace quorin {

int LowerTableIndex(uint32_t code) {
  if (code < 3000) return static_cast<int>(code / 1000);             // water autotiles
  if (code < 3150) return 3 + static_cast<int>((code - 3000) / 50);  // animated tiles
  if (code < 4000) return -1;
  // Twelve groups of 50 codes take entries 6 to 17; code 4599 gives 6 + 11 = 17.
  if (code < 4600) return 6 + static_cast<int>((code - 4000) / 50);  // terrain autotiles
  if (code < 5000) return -1;
  // Entries 0 to 17 are used above, so 5000 gives 18 and 5143 gives 161, the last entry.
  if (code < 5144) return static_cast<int>(code - 4982);  // plain lower tiles
  return -1;
}

int UpperTableIndex(uint32_t code) {
  if (code >= 10000 && code < 10000 + kUpperTableSize) return static_cast<int>(code - 10000);
  return -1;
}

void TLcfChipSetItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, ChipSetFile);
  t.Fixed(3, TerrainTable, uint16_t{1});
  t.Fixed(4, LowerPassability, uint8_t{15});
  t.Fixed(5, UpperPassability, uint8_t{15});  // AfterClear sets entry 0
  t.Integer(11, WaterAnimation, 0);
  t.Integer(12, WaterSpeed, 0);
}

bool TLcfChipSetItem::SkipOnWrite(int32_t chunk) const {
  const auto all = [](auto first, auto last, int value) {
    return std::all_of(first, last, [value](auto v) { return v == value; });
  };
  switch (chunk) {
    case 3:
      return all(TerrainTable.begin(), TerrainTable.end(), 1);
    case 4:
      return all(LowerPassability.begin(), LowerPassability.end(), 15);
    case 5:
      // Entry 0 defaults to 31, so comparing it with 15 would make an untouched table look
      // changed.
      return all(UpperPassability.begin() + 1, UpperPassability.end(), 15);
    default:
      return false;
  }
}

int32_t TLcfChipSetItem::TerrainOfTile(uint32_t tileCode) const {
  const int i = LowerTableIndex(tileCode);
  return i < 0 ? 0 : TerrainTable[static_cast<size_t>(i)];
}

int32_t TLcfChipSetItem::LowerPassabilityOf(uint32_t tileCode) const {
  const int i = LowerTableIndex(tileCode);
  return i < 0 ? 0 : LowerPassability[static_cast<size_t>(i)];
}

int32_t TLcfChipSetItem::UpperPassabilityOf(uint32_t tileCode) const {
  const int i = UpperTableIndex(tileCode);
  return i < 0 ? 0 : UpperPassability[static_cast<size_t>(i)];
}

}  // namespace quorin
