/*
 * Builds the demo map in passes that overwrite each other, then adds its events. TWorldBuilder
 * keeps lower base codes in a TLayerShaper and upper tiles in a plain array; its passes run in a
 * fixed order, because later ones test what earlier ones laid and use positions they stored.
 * Shaping follows the last pass, when the neighbours of each cell are final. MakeWorldMap runs the
 * builder once and places people and animals at fixed coordinates.
 */
#include "tools/demo/DemoWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/demo/DemoChipSet.h"
#include "tools/demo/DemoShaping.h"
#include "tools/demo/PixelArt.h"

namespace quorin::demo {
namespace {

constexpr int kWidth = 64, kHeight = 48;

// The island: inside where the value is positive.
double Island(int x, int y) {
  // An ellipse centred on (33, 23) with radii 27 and 19.5; the wobble of at most 0.17 either way
  // roughens the coast. Being a pure formula, it also answers for cells outside the map.
  double dx = (x - 33.0) / 27.0, dy = (y - 23.0) / 19.5;
  double wobble =
      0.07 * std::sin(x * 0.45) + 0.06 * std::cos(y * 0.5 + 1.0) + 0.04 * std::sin((x + y) * 0.9);
  return 1.0 - (dx * dx + dy * dy) + wobble;
}

// Left column of the two-cell river, between 40 and 44 for the map's rows. It shifts by at most
// one column from row to row, so neighbouring rows share a water column.
int RiverX(int y) {
  return 42 + static_cast<int>(std::lround(2.5 * std::sin(y / 4.0)));
}

class TWorldBuilder {
 public:
  TWorldBuilder()
      : shaper_(kWidth, kHeight, /*loopX=*/true, /*loopY=*/true),
        upper_(kWidth * kHeight, Upper(kUpperNone)) {}

  TDemoMap Build() {
    // River sets bridgeY_, which Forest and Scenery read. Scenery fills only plain grass with a
    // free upper cell, so the other passes must have laid their tiles first.
    Terrain();
    River();
    Mountains();
    Forest();
    Village();
    Farm();
    Scenery();
    TDemoMap map;
    map.Width = kWidth;
    map.Height = kHeight;
    map.Lower = shaper_.Shape(DemoChipSetLinks());
    map.Upper.assign(upper_.begin(), upper_.end());
    map.Events = std::move(events_);
    map.StartX = 17;
    map.StartY = 33;
    map.BoatX = bridgeX_ + 1;
    map.BoatY = bridgeY_ + 2;
    map.ShipX = pierX_;
    map.ShipY = pierEnd_ + 1;
    map.AirshipX = 24;
    map.AirshipY = 17;
    return map;
  }

 private:
  bool Land(int x, int y) const { return Island(x, y) > 0.0; }
  // Searches growing squares, so a diagonal step counts as one; 5 means no sea within 4 cells.
  // Cells beyond the map edge are judged by the formula, not wrapped.
  int SeaDistance(int x, int y) const {
    for (int d = 1; d <= 4; ++d)
      for (int j = -d; j <= d; ++j)
        for (int i = -d; i <= d; ++i)
          if (!Land(x + i, y + j)) return d;
    return 5;
  }
  int LandDistance(int x, int y) const {
    for (int d = 1; d <= 4; ++d)
      for (int j = -d; j <= d; ++j)
        for (int i = -d; i <= d; ++i)
          if (Land(x + i, y + j)) return d;
    return 5;
  }
  // Inside the class this name hides the free function demo::Lower, so tile constants need the
  // qualified call to become codes.
  void Lower(int x, int y, int code) { shaper_.Set(x, y, code); }
  void Put(int x, int y, int tile) {
    if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
      upper_[static_cast<size_t>(y * kWidth + x)] = static_cast<int16_t>(tile);
  }
  int LowerAt(int x, int y) const { return shaper_.Get(x, y); }
  // Dark grass, flowers and forest edges don't count, so passes that ask for grass leave those
  // alone.
  bool IsGrass(int x, int y) const {
    int c = LowerAt(x, y);
    return c == demo::Lower(kGrass) || c == demo::Lower(kGrassTufts);
  }

  void Terrain() {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (Land(x, y)) {
          bool beach = SeaDistance(x, y) <= (y > 30 ? 2 : 1);
          int grass = Hash(x, y, 3) > 200 ? kGrassTufts : kGrass;
          Lower(x, y, beach ? Auto(kAutoSand) : demo::Lower(grass));
        } else {
          Lower(x, y, LandDistance(x, y) <= 3 ? kWaterB : kDeepWater);
        }
      }
  }

  void River() {
    // From a spring below the mountains down to the south coast.
    for (int y = 9; y < kHeight; ++y) {
      int x = RiverX(y);
      if (!Land(x, y) && !Land(x + 1, y)) break;
      for (int i = 0; i < 2; ++i) Lower(x + i, y, kWaterA);
      if (y > 9 && RiverX(y - 1) != x)
        Lower(RiverX(y - 1) + (RiverX(y - 1) < x ? 2 : -1), y, kWaterA);
    }
    // A wooden bridge carries the road across.
    bridgeY_ = 26;
    // In row 26 the river fills columns 43 and 44, so the four bridge cells from 42 to 45 rest one
    // cell on each bank.
    bridgeX_ = RiverX(bridgeY_) - 1;
    for (int i = 0; i < 4; ++i) Lower(bridgeX_ + i, bridgeY_, demo::Lower(kBridgeH));
    // The road from the village to the bridge and on to the forest.
    for (int x = 14; x < bridgeX_; ++x) Lower(x, bridgeY_, Auto(kAutoPath));
    for (int x = bridgeX_ + 4; x < 52; ++x) Lower(x, bridgeY_, Auto(kAutoPath));
    for (int y = bridgeY_; y < 32; ++y) Lower(14, y, Auto(kAutoPath));
  }

  void Mountains() {
    for (int y = 4; y < 12; ++y)
      for (int x = 12; x < 56; ++x) {
        if (!Land(x, y) || SeaDistance(x, y) < 2) continue;
        // Falls by one per row southward: where the sine is 0, rows 4 to 11 are mountain and peaks
        // can appear in rows 4 to 7. The test against RiverX keeps a gap along the river's course,
        // even above its spring.
        double ridge = 7.5 + 1.5 * std::sin(x * 0.35) - (y - 4);
        if (ridge > 0.0 && std::abs(x - RiverX(y)) > 2)
          Lower(x, y, demo::Lower(ridge > 4.0 && Hash(x, y, 9) > 100 ? kMountainPeak : kMountain));
      }
  }

  void Forest() {
    for (int y = 13; y < 36; ++y)
      for (int x = 49; x < 62; ++x) {
        // Leaves the coast, the road row and the row below it open. Columns start at 49, past the
        // river's last column 45, so no water check is needed.
        if (!Land(x, y) || SeaDistance(x, y) < 3 || y == bridgeY_ || y == bridgeY_ + 1) continue;
        double edge = 0.5 * std::sin(y * 0.7) + 0.5 * std::cos(x * 0.9);
        if (x > 50 + edge * 2) Lower(x, y, demo::Lower(kForest));
      }
    // A clearing in the forest with a treasure chest.
    for (int y = 19; y < 23; ++y)
      for (int x = 53; x < 57; ++x) Lower(x, y, Auto(kAutoDarkGrass));
    for (int x = 52; x < 54; ++x) Lower(x, bridgeY_ - 1, Auto(kAutoPath));
    for (int y = 21; y < bridgeY_; ++y) Lower(53, y, Auto(kAutoPath));
    Put(55, 20, Upper(kChestClosed));
    // Forest edges: the canopy opens onto grass.
    for (int y = 1; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (LowerAt(x, y) == demo::Lower(kForest) && IsGrass(x, y + 1))
          Lower(x, y, demo::Lower(kForestEdge));
    // Scattered trees around the forest.
    for (int y = 12; y < 38; ++y)
      for (int x = 44; x < 60; ++x)
        if (IsGrass(x, y) && IsGrass(x, y - 1) && Hash(x, y, 17) > 215 && y != bridgeY_ + 1 &&
            upper_[static_cast<size_t>(y * kWidth + x)] == Upper(kUpperNone)) {
          Put(x, y, Upper(kTreeTrunk));
          Put(x, y - 1, Upper(kTreeTop));
        }
  }

  void House(int x, int y, bool red) {
    int top = red ? kRoofRedTop : kRoofBlueTop, mid = red ? kRoofRed : kRoofBlue,
        eave = red ? kRoofRedEave : kRoofBlueEave;
    for (int i = 0; i < 5; ++i) {
      Lower(x + i, y, demo::Lower(top));
      Lower(x + i, y + 1, demo::Lower(mid));
      Lower(x + i, y + 2, demo::Lower(eave));
      int wall = (i == 2) ? kDoor : ((i == 1 || i == 3) ? kWallWoodWindow : kWallWood);
      Lower(x + i, y + 3, demo::Lower(wall));
    }
    // The house covers 5 x 4 cells; this path cell lies just below the door in the middle column.
    Lower(x + 2, y + 4, Auto(kAutoPath));
  }

  void Village() {
    // Houses around a cobbled square with a well.
    House(8, 27, true);
    House(20, 27, false);
    House(9, 20, false);
    House(18, 20, true);
    for (int y = 31; y < 35; ++y)
      for (int x = 11; x < 23; ++x) Lower(x, y, Auto(kAutoCobble));
    // Links the door of the first house, at (10, 30), to the square and replaces the path cell
    // House laid at (10, 31).
    for (int x = 10; x < 13; ++x) Lower(x, 31, Auto(kAutoCobble));
    for (int y = 25; y < 31; ++y) Lower(15, y, Auto(kAutoCobble));
    for (int x = 11; x < 22; ++x) Lower(x, 25, Auto(kAutoPath));
    Lower(16, 32, demo::Lower(kWellBase));
    Put(13, 31, Upper(kSign));
    for (int x : {11, 21}) {
      Put(x, 33, Upper(kLampPost));
      Put(x, 32, Upper(kLampTop));
    }
    Put(7, 30, Upper(kBarrel));
    Put(13, 30, Upper(kBarrel));
    Put(26, 30, Upper(kPot));
    Put(19, 30, Upper(kFlowerPot));
    // Picks columns 9, 16 and 23, whose remainders by 3 are 0, 1 and 2, so each gets a different
    // tile offset.
    for (int x = 7; x < 27; ++x)
      if (x % 7 == 2) Lower(x, 35, demo::Lower(kFlowersRed + (x % 3)));
    // A pier from the beach into the sea, where the ship waits.
    pierX_ = 17;
    int y = 35;
    // Walks down the beach to the first sea cell, row 40 here. The planks take rows 40 to 42, so
    // pierEnd_ is 42 and the ship starts at row 43.
    while (y < kHeight && Land(pierX_, y)) {
      Lower(pierX_, y, Auto(kAutoSand));
      ++y;
    }
    for (int i = 0; i < 3; ++i) Lower(pierX_, y + i, demo::Lower(kBridgeV));
    pierEnd_ = y + 2;
    for (int j = 0; j < 3; ++j)
      for (int i = -1; i <= 1; ++i)
        if (!Land(pierX_ + i, pierEnd_ + 1 + j)) Lower(pierX_ + i, pierEnd_ + 1 + j, kWaterB);
  }

  void Farm() {
    for (int y = 13; y < 17; ++y)
      for (int x = 28; x < 35; ++x) Lower(x, y, Auto(kAutoFarmland));
    for (int x = 27; x < 36; ++x) {
      Put(x, 12, Upper(kFenceH));
      Put(x, 17, Upper(kFenceH));
    }
    for (int y = 13; y < 17; ++y) {
      Put(27, y, Upper(kFenceV));
      Put(35, y, Upper(kFenceV));
    }
    // Has to follow the fence loops, which would close the gap again.
    Put(31, 17, Upper(kUpperNone));  // the gate
  }

  void Scenery() {
    for (int y = 1; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (!IsGrass(x, y) || upper_[static_cast<size_t>(y * kWidth + x)] != Upper(kUpperNone))
          continue;
        uint32_t n = Hash(x, y, 23);
        bool nearVillage = x > 5 && x < 28 && y > 18 && y < 36;
        // The order of the tests matters: away from the village, values above 248 become flowers,
        // so pines get only 241 to 248 there.
        if (n > 248 && !nearVillage)
          Lower(x, y, demo::Lower(kFlowersYellow + (x + y) % 3 - 1));
        else if (n < 4 && !nearVillage && y != bridgeY_ && y != bridgeY_ + 1)
          Put(x, y, Upper(kRock));
        else if (n > 240 && x < 12 && y < 20 && IsGrass(x, y - 1)) {
          Put(x, y, Upper(kPineTrunk));
          Put(x, y - 1, Upper(kPineTop));
        }
      }
    // Dark grass meadows where the airship rests.
    for (int y = 15; y < 19; ++y)
      for (int x = 22; x < 27; ++x) Lower(x, y, Auto(kAutoDarkGrass));
  }

  TLayerShaper shaper_;
  std::vector<int16_t> upper_;
  std::vector<TDemoEvent> events_;
  int bridgeX_ = 0, bridgeY_ = 0, pierX_ = 0, pierEnd_ = 0;

  friend TDemoMap demo::MakeWorldMap();
};

TDemoEvent Person(std::string name, int x, int y, std::string sheet, int index, int moveType,
                  std::vector<std::string> message) {
  TDemoEvent e;
  e.Name = std::move(name);
  e.X = x;
  e.Y = y;
  e.CharSet = std::move(sheet);
  e.CharIndex = index;
  e.MoveType = moveType;
  e.Message = std::move(message);
  return e;
}

}  // namespace

TDemoMap MakeWorldMap() {
  TWorldBuilder builder;
  TDemoMap map = builder.Build();
  auto& ev = map.Events;
  ev.push_back(
      Person("Elder", 16, 30, "Heroes", 4, 0,
             {"Welcome to Lantern Shore, traveller.", "The lighthouse keeps our boats safe."}));
  ev.push_back(Person("Merchant", 21, 32, "Heroes", 5, 3,
                      {"Fresh fish! Fine nets!", "Come back when the shop is open."}));
  ev.push_back(
      Person("Girl", 12, 34, "Heroes", 6, 1, {"The boat by the bridge can sail the river."}));
  ev.push_back(Person("Fisher", 18, 36, "Heroes", 7, 2,
                      {"My ship waits at the end of the pier.", "She can cross the open sea."}));
  ev.push_back(Person("Farmer", 31, 18, "Folk", 0, 1,
                      {"The airship rests on the meadow.", "Press the decision key to board it."}));
  TDemoEvent guard = Person("Guard", 26, 26, "Folk", 1, 6, {"The road east leads to the forest."});
  // Four steps right and four left take the guard along the road from column 26 to 30 and back, so
  // a full round ends where it began.
  guard.Route = {kMoveRight, kMoveRight, kMoveRight, kMoveRight, kWait, kFaceDown, kWait,
                 kMoveLeft,  kMoveLeft,  kMoveLeft,  kMoveLeft,  kWait, kFaceDown, kWait};
  guard.Frequency = 4;
  ev.push_back(guard);
  TDemoEvent cat = Person("Cat", 14, 29, "Folk", 2, 1, {"Meow."});
  cat.Speed = 4;
  cat.Frequency = 5;
  ev.push_back(cat);
  TDemoEvent dog = Person("Dog", 23, 33, "Folk", 3, 1, {"Woof! Woof!"});
  dog.Speed = 4;
  dog.Frequency = 6;
  ev.push_back(dog);
  for (int i = 0; i < 3; ++i) {
    // Gives (29, 14), (31, 15) and (33, 16), all inside the farm's fence.
    TDemoEvent hen = Person("Chicken", 29 + 2 * i, 14 + i, "Folk", 4, 1, {"Cluck?"});
    hen.Frequency = 6;
    ev.push_back(hen);
  }
  TDemoEvent sheep = Person("Sheep", 33, 15, "Folk", 5, 3, {"Baa."});
  sheep.Frequency = 2;
  sheep.Speed = 2;
  ev.push_back(sheep);
  return map;
}

}  // namespace quorin::demo
