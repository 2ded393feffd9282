#pragma once
// The demo game's world map, laid out in code: an island with a seaside
// village, a beach, a river with a bridge, a forest, mountains and the three
// vehicles, with villagers and animals that walk by different move types.
#include <cstdint>
#include <string>
#include <vector>

namespace quorin::demo {

// One step of a custom move route (the move-route command codes).
enum EMoveCode : int {
  kMoveUp = 0,
  kMoveRight = 1,
  kMoveDown = 2,
  kMoveLeft = 3,
  kMoveRandom = 8,
  kFaceUp = 12,
  kFaceRight = 13,
  kFaceDown = 14,
  kFaceLeft = 15,
  kWait = 23
};

struct TDemoEvent {
  std::string Name;
  int X = 0, Y = 0;
  std::string CharSet;  // character sheet name
  int CharIndex = 0;
  int Direction = 2;  // 0 up, 1 right, 2 down, 3 left
  int MoveType = 0;   // 0 fixed, 1 random, 2 up and down, 3 left and right, 6 route
  int Frequency = 3;
  int Speed = 3;
  int AnimationType = 0;             // 1 keeps stepping in place
  std::vector<int> Route;            // custom route, repeated
  std::vector<std::string> Message;  // shown on the action button
};

struct TDemoMap {
  int Width = 0, Height = 0;
  std::vector<int16_t> Lower, Upper;
  std::vector<TDemoEvent> Events;
  int StartX = 0, StartY = 0;
  int BoatX = 0, BoatY = 0, ShipX = 0, ShipY = 0, AirshipX = 0, AirshipY = 0;
};

TDemoMap MakeWorldMap();

}  // namespace quorin::demo
