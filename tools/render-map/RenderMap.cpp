/*
 * Draws a complete map, tiles and events, into a picture file. RenderMapFile points the program's
 * globals at the game folder, loads the database and the map, and sizes a board to fit. RenderMap
 * then paints the board, and the result is written as a PNG. The folder is global state, so a call
 * changes it for the rest of the process.
 */
#include "tools/render-map/RenderMap.h"

#include <fstream>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "graphics/MapGraphicAssets.h"
#include "graphics/images/Png.h"

namespace quorin::tools {
namespace {

constexpr int kTile = 16;

// The first page's graphic of every event on the wanted side of the upper
// layer (layer 0 is below the hero).
void DrawEvents(TKireloBoard& board, const TLcfMap& map, TLcfChipSetGraphic& chips,
                TLcfCharSetGraphic& chars, int frame, bool below) {
  for (const TLcfEventItem& event : map.Events) {
    if (event.Pages.Count() == 0) continue;
    const TLcfEventPageItem& page = event.Pages.PageAt(0);
    if ((page.Layer == 0) != below) continue;
    const int left = event.X * kTile, top = event.Y * kTile;
    if (page.CharsetName.empty()) {
      // Without a charset name the graphic is a chipset tile, chosen by the same index.
      chips.DrawTile(board, left, top, kTile, 10000 + page.CharsetIndex, frame);
      continue;
    }
    const int sheet = chars.Acquire(page.CharsetName);
    chars.TranslucentLevel = page.Translucent ? 3 : 0;
    // The point passed is the middle of the tile's bottom edge: an event at 3, 2 has left 48 and
    // top 32, giving 56, 48.
    chars.DrawCharacter(board, left + kTile / 2, top + kTile, sheet, page.CharsetIndex,
                        page.Direction, page.Pattern, 0);
  }
  // The level belongs to the shared chars object, so the last event's value must not carry over
  // into later drawing.
  chars.TranslucentLevel = 0;
}

}  // namespace

void RenderMap(TKireloBoard& board, const TLcfMap& map, TLcfChipSetGraphic& chips,
               TLcfCharSetGraphic& chars, int frame) {
  chips.SetTransparent(true);
  chars.Transparent = true;
  // Painted from back to front: lower tiles, events below the hero, upper tiles, remaining events.
  chips.DrawLayer(board, 0, 0, map.Lower.Cells(), map.Lower.Width(), map.Lower.Height(), frame);
  DrawEvents(board, map, chips, chars, frame, true);
  chips.DrawLayer(board, 0, 0, map.Upper.Cells(), map.Upper.Width(), map.Upper.Height(), frame);
  DrawEvents(board, map, chips, chars, frame, false);
}

void RenderMapFile(const std::string& gameFolder, int mapID, const std::string& outPath,
                   int frame) {
  // Set before the lookups below, which are given a file name or map ID without the folder.
  Globals().ProgramFolder = WithBackslash(gameFolder);
  InvalidateAssetCache();
  TLcfDataBase db;
  db.LoadFile(GameFilePath(std::string(kDataBaseFileName)));
  TLcfChipSetGraphic chips;
  TLcfCharSetGraphic chars;
  TMapGraphicAssets assets(db.ChipSet, chips, chars);
  TLcfMap map;
  assets.LoadMap(map, mapID);
  // Dividing the limit avoids an overflow in Width * kTile, and the test precedes the board's
  // allocation.
  if (map.Width > kMaxRenderSide / kTile || map.Height > kMaxRenderSide / kTile) {
    throw EQuorinError("Map " + std::to_string(mapID) + " is too large to render");
  }
  TKireloBoard board(map.Width * kTile, map.Height * kTile);
  RenderMap(board, map, chips, chars, frame);

  const std::vector<uint8_t> png = WritePng(BoardToBitmap(board));
  std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffer, so the test after it also catches a failed last write.
  out.close();
  if (!out) throw EQuorinError("Cannot write \"" + outPath + "\"");
}

}  // namespace quorin::tools
