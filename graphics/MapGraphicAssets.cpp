/*
 * Connects a map's loading to the tile set and character graphics, lending itself to the map for
 * that one load.
 */
#include "graphics/MapGraphicAssets.h"

namespace quorin {

void TMapGraphicAssets::PrepareChipSet(int32_t chipSetID) {
  chips_.SetChipSet(&chipSets_.ByID(chipSetID));
}

void TMapGraphicAssets::PreloadCharset(const std::string& name) {
  chars_.Acquire(name);
}

void TMapGraphicAssets::LoadMap(TLcfMap& map, int32_t mapID) {
  IMapAssets* previous = map.Assets;
  map.Assets = this;
  chars_.ClearUsedMarks();
  try {
    map.LoadMap(mapID);
  } catch (...) {
    map.Assets = previous;
    throw;
  }
  // Restored on failure too, but the purge follows only a successful load.
  map.Assets = previous;
  chars_.Purge();
}

}  // namespace quorin
