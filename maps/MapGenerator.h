#pragma once
// The random map generator: lays out walls, floors, passages and rooms on a
// working grid and paints them into a layer with automatic shaping. A map
// whose Generated flag is set is rebuilt this way each time it is entered,
// so every visit shows a new layout.
#include <array>
#include <cstdint>

#include "base/Random.h"
#include "maps/AutotileShaping.h"
#include "maps/MapLayer.h"

namespace quorin {

class TLcfEvent;
class TLcfMap;
class TLcfMapTree;

enum EGeneratorMode : int32_t {
  kGeneratePassages = 0,
  kGenerateRooms = 1,
  kGenerateMaze = 2,
  kGenerateOpenField = 3,
};

// The generator settings of a map file.
struct TGeneratorSettings {
  int32_t Mode = kGeneratePassages;
  int32_t RoomWidth = 4;     // value A
  int32_t RoomHeight = 2;    // value B
  int32_t PassageWidth = 0;  // value C: 0 one cell, above 0 two cells
  bool EdgeWall = true;      // flag 1: a wall around the map edge
  bool HighWalls = true;     // flag 2: walls two tiles high
  bool FloorVariant1 = true;
  bool FloorVariant2 = true;
  bool ObjectB = true;  // flag 5: upper-layer object B
  bool ObjectC = true;  // flag 6: upper-layer object C
  // T0 wall, T1 wall face, T2 second wall-face row, T3 floor, T4 and T5
  // floor variants, T6..T9, T10..T13 and T14..T17 the upper objects A, B
  // and C (top-left, top-right, bottom-left, bottom-right).
  std::array<uint16_t, 18> Tiles{};

  static TGeneratorSettings Of(const TLcfMap& map);
};

// What the point list is made from: the map's events, the vehicles whose
// start map is this one, and the hero's square (x below 0 for none).
struct TGeneratorPlaces {
  const TLcfEvent* Events = nullptr;
  const TLcfMapTree* Tree = nullptr;
  int32_t MapID = 0;
  int32_t HeroX = -1;
  int32_t HeroY = -1;
};

// Rebuilds one layer. Maps narrower than 3 or lower than 4 cells have no
// room for the random points and are left as they are.
void GenerateLayer(TLcfMapLayer& layer, bool isUpper, const TGeneratorSettings& settings,
                   const TGeneratorPlaces& places, const TAutotileLinks& links, TRandom& random);

// The map entering's call: the upper layer without the hero, then the lower
// layer with the hero's square, both from the map's own settings.
void GenerateMapLayers(TLcfMap& map, const TLcfMapTree* tree, int32_t heroX, int32_t heroY,
                       const TAutotileLinks& links, TRandom& random);

}  // namespace quorin
