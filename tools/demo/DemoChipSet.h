#pragma once
// The demo game's tile set picture (480 x 256) and the meaning of its tiles.
#include "tools/demo/PixelArt.h"

namespace quorin::demo {

// Map cell values: the three water blocks, autotile n, lower tile k, upper
// tile k.
inline constexpr int kWaterA = 0, kWaterB = 1000, kDeepWater = 2000;
constexpr int Auto(int n) {
  return 4000 + 50 * n;
}
constexpr int Lower(int k) {
  return 5000 + k;
}
constexpr int Upper(int k) {
  return 10000 + k;
}

// Lower-layer tiles (map cell value 5000 + k).
enum ELowerTile : int {
  kGrass = 0,
  kGrassTufts,
  kFlowersRed,
  kFlowersYellow,
  kFlowersWhite,
  kTallGrass,
  kDirt = 6,
  kDirtStones,
  kSand,
  kSandShells,
  kCobble,
  kWoodFloor,
  kWallWood = 12,
  kWallWoodWindow,
  kWallStone,
  kWallStoneWindow,
  kDoor,
  kWallWoodBase,
  kRoofRedTop = 18,
  kRoofRed,
  kRoofRedEave,
  kRoofBlueTop,
  kRoofBlue,
  kRoofBlueEave,
  kForest = 24,
  kForestEdge,
  kCliff,
  kCliffTop,
  kMountain,
  kMountainPeak,
  kBridgeH = 30,
  kBridgeV,
  kStairs,
  kWellBase,
  kStoneWallLow,
  kHedge,
  kLowerTileCount = 36
};

// Upper-layer tiles (map cell value 10000 + k); tile 0 is empty.
enum EUpperTile : int {
  kUpperNone = 0,
  kTreeTop,
  kTreeTrunk,
  kPineTop,
  kPineTrunk,
  kBush,
  kFenceH = 6,
  kFenceV,
  kFencePost,
  kSign,
  kChestClosed,
  kChestOpen,
  kBarrel = 12,
  kPot,
  kFlowerPot,
  kLampTop,
  kLampPost,
  kRock,
  kUpperTileCount = 18
};

// Terrain autotiles (map cell value 4000 + 50 * n + variant).
enum EAutoTile : int {
  kAutoSand = 0,
  kAutoPath,
  kAutoDarkGrass,
  kAutoCobble,
  kAutoFarmland,
  kAutoSnow,
  kAutoTileCount
};

// Animated tiles (map cell value 3000 + 50 * n).
enum EAnimatedTile : int { kAnimWaterfall = 0, kAnimFlowers, kAnimFire };

TIndexedImage MakeChipSet();

}  // namespace quorin::demo
