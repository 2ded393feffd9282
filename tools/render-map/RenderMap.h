#pragma once
// Renders a whole map through the real tile and character drawing: both
// layers (water, animated tiles and autotiles at one animation frame) and
// the graphic of each event's first page.
#include <string>

#include "graphics/Board.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"
#include "maps/Map.h"

namespace quorin::tools {

// The largest picture rendered, in pixels per side.
inline constexpr int kMaxRenderSide = 16384;

// Draws the map onto a board of (width x 16) by (height x 16) pixels with
// the tile set graphic and character cache already prepared: the lower
// layer, events below the hero, the upper layer, then the other events.
// frame is the animation counter.
void RenderMap(TKireloBoard& board, const TLcfMap& map, TLcfChipSetGraphic& chips,
               TLcfCharSetGraphic& chars, int frame);

// Loads the game folder's database and map mapID, renders it and writes
// the picture as PNG. Errors raise EQuorinError.
void RenderMapFile(const std::string& gameFolder, int mapID, const std::string& outPath, int frame);

}  // namespace quorin::tools
