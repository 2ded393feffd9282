#pragma once
// The random map generator as map entering calls it: both layers of a map
// whose generated flag is set, from its own settings, the vehicles the map
// tree starts on it, the hero's square, the links of the map's tile set
// picture and the program's random generator.
#include <cstdint>

#include "world/FieldSeams.h"

namespace quorin {

class TMapLayerGenerator final : public IMapLayerGenerator {
 public:
  // The tile set graphic must hold the map's tile set (map entering
  // prepares it first); without one linked no autotile links to another.
  void GenerateLayers(TLcfMap& map, int32_t heroX, int32_t heroY) override;
};

}  // namespace quorin
