#pragma once
// What loading a map asks of the graphics side: prepare the map's tile set and
// preload the character images its event pages use, so nothing is loaded in
// the middle of play. Maps and their tests work without one.
#include <cstdint>
#include <string>

namespace quorin {

class IMapAssets {
 public:
  virtual ~IMapAssets() = default;
  // Looks the tile set up in the database (an absent ID raises the tile-set
  // list's ENotFoundError) and prepares its graphic.
  virtual void PrepareChipSet(int32_t chipSetID) = 0;
  // Called once per non-empty character image name of every page.
  virtual void PreloadCharset(const std::string& name) = 0;
};

}  // namespace quorin
