#pragma once
// The graphics side of loading a map: the map's tile set picture is
// prepared and the character sheets of all its event pages are cached, so
// nothing is loaded in the middle of play.
#include <cstdint>
#include <string>

#include "database/TileSets.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"
#include "maps/Map.h"
#include "maps/MapAssets.h"

namespace quorin {

class TMapGraphicAssets final : public IMapAssets {
 public:
  TMapGraphicAssets(const TLcfChipSet& chipSets, TLcfChipSetGraphic& chips,
                    TLcfCharSetGraphic& chars)
      : chipSets_(chipSets), chips_(chips), chars_(chars) {}

  // The tile set record by ID (an absent ID raises the list's error).
  void PrepareChipSet(int32_t chipSetID) override;
  void PreloadCharset(const std::string& name) override;

  // Loads map mapID with these assets: the character cache's used marks are
  // cleared first and the cache is purged afterwards, so the sheets of the
  // new map stay and old ones go once more than 20 are cached.
  void LoadMap(TLcfMap& map, int32_t mapID);

 private:
  const TLcfChipSet& chipSets_;
  TLcfChipSetGraphic& chips_;
  TLcfCharSetGraphic& chars_;
};

}  // namespace quorin
