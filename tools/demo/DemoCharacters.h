#pragma once
// The demo game's character sheets (288 x 256, eight characters each, four
// directions of three walking frames) and face set (192 x 192, 48 x 48 cells).
#include "tools/demo/PixelArt.h"

namespace quorin::demo {

// Sheet "Heroes": 0 hero, 1-3 party members, 4-7 villagers.
// Sheet "Folk": 0-1 villagers, 2 cat, 3 dog, 4 chicken, 5 sheep.
// Sheet "Vehicles": 0 boat, 1 ship, 2 airship.
enum EHeroSheet : int { kHero = 0, kMage, kKnight, kThief, kElder, kMerchant, kGirl, kFisher };
enum EFolkSheet : int { kFarmer = 0, kGuard, kCat, kDog, kChicken, kSheep };
enum EVehicleSheet : int { kBoat = 0, kShip, kAirship };

TIndexedImage MakeHeroSheet();
TIndexedImage MakeFolkSheet();
TIndexedImage MakeVehicleSheet();
// Faces of the four party members in cells 0 to 3.
TIndexedImage MakeFaceSet();

}  // namespace quorin::demo
