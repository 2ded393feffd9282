/*
 * Collects the tile set picture's autotile links, the map tree, the hero's square and the global
 * random generator, and passes them with the map to GenerateMapLayers, which fills in the layers.
 */
#include "world/MapLayerGenerator.h"

#include "base/Random.h"
#include "graphics/ChipSetGraphic.h"
#include "maps/Map.h"
#include "maps/MapGenerator.h"
#include "world/WorldLinks.h"

namespace quorin {

void TMapLayerGenerator::GenerateLayers(TLcfMap& map, int32_t heroX, int32_t heroY) {
  const TWorldLinks& links = WorldLinks();
  TAutotileLinks autotiles;
  if (const TLcfChipSetGraphic* chips = links.ChipSet) {
    for (int block = 0; block < TAutotileLinks::kBlocks; ++block)
      autotiles.Linked[static_cast<size_t>(block)] = chips->LinkedAutotile(block);
  }
  GenerateMapLayers(map, links.MapTree, heroX, heroY, autotiles, GlobalRandom());
}

}  // namespace quorin
