#pragma once
// The current map's tile set picture (480 x 256) and the drawing of every
// tile of a map layer by its tile ID: animated water and autotiles built
// from 8 x 8 quarters, animated tiles, lower- and upper-layer tiles.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "database/TileSets.h"
#include "graphics/ChipSetTables.h"
#include "graphics/Sheet.h"

namespace quorin {

class TKireloBoard;

// Raised for a tile ID or block index outside the tile set (an internal
// error: map data never holds such IDs). The text names the source line.
class EChipSetError : public EQuorinError {
 public:
  explicit EChipSetError(int line);
};

class TLcfChipSetGraphic {
 public:
  static constexpr int kSheetWidth = 480;
  static constexpr int kSheetHeight = 256;
  static constexpr int kBlocks = 162;
  static constexpr int kUpperTiles = 144;

  struct TBlock {
    TPiece Origin;  // 8-pixel units
    int32_t LinkedAutotile = 0;
    bool Empty = false;
    bool Opaque = false;
  };
  struct TUpperTile {
    TPiece Origin;
    bool Empty = false;
  };

  TLcfChipSetGraphic();

  // Remembers the tile set (none: no picture) for its water motion and loads
  // its picture. The record must outlive its use here.
  void SetChipSet(const TLcfChipSetItem* record);
  const TLcfChipSetItem* ChipSet() const { return record_; }
  // Loads the picture of that name from the folder "ChipSet" unless it is
  // the one loaded; errors propagate.
  void LoadChipSet(const std::string& fileName);
  // Takes an already loaded 480 x 256 picture (tests, tools) and rebuilds
  // the block records.
  void AdoptSheet(const TKireloSheet& sheet, const std::string& name);

  // One tile with its top-left corner at (x, y), size x size pixels;
  // counter is the frame counter that drives water and animated tiles.
  void DrawTile(TKireloBoard& board, int x, int y, int size, int tileId, int counter);
  // A whole layer of width x height cells (row after row) drawn with the
  // cell (0, 0) at (x, y); cells outside the board are skipped. Empty upper
  // tiles draw nothing when the sheet is transparent.
  void DrawLayer(TKireloBoard& board, int x, int y, std::span<const uint16_t> cells, int width,
                 int height, int counter);

  bool IsTileOpaque(int tileId) const;
  int LinkedAutotile(int blockIndex) const;
  void SetTransparent(bool transparent) { sheet_.Transparent = transparent; }
  void SetTranslucentLevel(int level) { sheet_.Opacity = 255 - 30 * level; }

  TKireloSheet& Sheet() { return sheet_; }
  const std::string& LoadedName() const { return loadedName_; }
  const TBlock& Block(int index) const { return blocks_.at(index); }
  const TUpperTile& Upper(int index) const { return upper_.at(index); }

  // The quarters of a water tile at that counter, in pixels from (0, 0).
  TQuarterSet WaterQuarters(int tileId, int counter) const;

 private:
  void RebuildBlocks();
  // Draws four quarters (8-pixel units relative to origin in 8-pixel units).
  void DrawQuarters(TKireloBoard& board, int x, int y, int half, const TQuarterSet& quarters,
                    int originX, int originY);
  void DrawPiece(TKireloBoard& board, int x, int y, int size, int pieceX, int pieceY);

  TKireloSheet sheet_;
  const TLcfChipSetItem* record_ = nullptr;  // not owned
  std::string loadedName_;
  std::array<TBlock, kBlocks> blocks_{};
  std::array<TUpperTile, kUpperTiles> upper_{};
};

}  // namespace quorin
