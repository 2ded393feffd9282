/*
 * Turns a tile ID into copies from a single tile set picture. Loading or adopting a picture ends
 * in RebuildBlocks, which inspects the sheet once and records where the tiles lie and which are
 * empty or opaque, so drawing and opacity queries need not look at pixels again. DrawTile sorts
 * the ID into its range; water and autotiles go on to DrawQuarters, the other kinds to DrawPiece.
 * Sheet, records and loaded name must change together, and the water motion also depends on the
 * record kept by SetChipSet.
 */
#include "graphics/ChipSetGraphic.h"

#include "graphics/AssetImage.h"
#include "graphics/Board.h"

namespace quorin {
namespace {

// Exclusive upper ends of the ID ranges, tested in ascending order: water 0 to 2999, animated
// tiles 3000 to 3999, and so on.
constexpr int kWaterLimit = 3000, kAnimatedLimit = 4000, kAutotileLimit = 5000;
constexpr int kLowerLimit = 10000, kUpperLimit = 20000;
// Blocks 0 to 2 are water, 3 to 5 animated tiles, 6 to 17 autotiles; the 144 lower tiles fill 18
// to 161.
constexpr int kFirstLowerBlock = 18;

// Block origins of the water kinds, the animated tiles and the autotiles.
constexpr std::array<TPiece, kFirstLowerBlock> kBlockOrigins = {{
    {0, 0},
    {0, 0},
    {0, 0},
    {6, 8},
    {8, 8},
    {10, 8},
    {0, 16},
    {6, 16},
    {0, 24},
    {6, 24},
    {12, 0},
    {18, 0},
    {12, 8},
    {18, 8},
    {12, 16},
    {18, 16},
    {12, 24},
    {18, 24},
}};

// Deep-corner quarters replacing the four corners, for water A and B, and
// for deep water.
constexpr TQuarterSet kShallowCorners = {{{0, 10}, {1, 10}, {0, 11}, {1, 11}}};
constexpr TQuarterSet kDeepCorners = {{{0, 12}, {1, 12}, {0, 13}, {1, 13}}};

// Keeps the remainder in 0 to n - 1 for negative values too, since it indexes animation frames.
int Mod(int value, int n) {
  const int r = value % n;
  return r < 0 ? r + n : r;
}

// Tiles run six to a row and sixteen rows down, then continue 96 pixels to the right: k = 100
// gives x = 192 + 96 + 64 = 352, y = 0.
TPiece LowerTileOrigin(int k) {
  const int x = 192 + 96 * (k / 96) + 16 * (k % 6);
  const int y = 16 * ((k % 96) / 6);
  return TPiece{static_cast<uint8_t>(x / 8), static_cast<uint8_t>(y / 8)};
}

// The upper tiles start halfway down a 96-pixel column, hence the 48: k = 0 lies at (288, 128), k
// = 48 at (384, 0).
TPiece UpperTileOrigin(int k) {
  const int m = k + 48;
  const int x = 288 + 96 * (m / 96) + 16 * (m % 6);
  const int y = 16 * ((m % 96) / 6);
  return TPiece{static_cast<uint8_t>(x / 8), static_cast<uint8_t>(y / 8)};
}

}  // namespace

EChipSetError::EChipSetError(int line)
    : EQuorinError("Fall\xF3 al insertar (GR_ChipSet.cpp, line " + std::to_string(line) + ")") {}

TLcfChipSetGraphic::TLcfChipSetGraphic() {
  sheet_.SetSize(kSheetWidth, kSheetHeight);
  // Gives the block origins their values even before a picture is loaded.
  RebuildBlocks();
}

void TLcfChipSetGraphic::SetChipSet(const TLcfChipSetItem* record) {
  record_ = record;
  // Two records sharing a picture only swap the water motion here, because LoadChipSet returns
  // early for the name already loaded.
  LoadChipSet(record ? record->ChipSetFile : std::string());
}

void TLcfChipSetGraphic::LoadChipSet(const std::string& fileName) {
  if (fileName == loadedName_) return;
  sheet_.Clear();
  if (!fileName.empty()) {
    LoadAssetImage(sheet_, fileName, "ChipSet");
  }
  loadedName_ = fileName;
  RebuildBlocks();
}

void TLcfChipSetGraphic::AdoptSheet(const TKireloSheet& sheet, const std::string& name) {
  sheet_.Clear();
  sheet_.Draw(0, 0, sheet, sheet.GetRect());
  sheet_.Palette = sheet.Palette;
  sheet_.UpdateColors();
  loadedName_ = name;
  RebuildBlocks();
}

void TLcfChipSetGraphic::RebuildBlocks() {
  const bool waterOpaque =
      sheet_.IsRectFull(RectOf(0, 0, 96, 64)) && sheet_.IsRectFull(RectOf(0, 64, 48, 64));
  // Every origin must be set before the linking loop below, which compares each autotile with
  // blocks that come later in the array.
  for (int i = 0; i < kFirstLowerBlock; ++i) {
    blocks_[i] = TBlock{kBlockOrigins[i], 0, false, false};
  }
  for (int i = 0; i < 3; ++i) blocks_[i].Opaque = waterOpaque;
  for (int i = 0; i < 3; ++i)
    blocks_[3 + i].Opaque = sheet_.IsRectFull(RectOf(48 + 16 * i, 64, 16, 64));
  for (int i = 6; i < kFirstLowerBlock; ++i) {
    TBlock& block = blocks_[i];
    const int ox = block.Origin.X * 8, oy = block.Origin.Y * 8;
    block.LinkedAutotile = -1;
    for (int j = 6; j < kFirstLowerBlock; ++j) {
      const int jx = blocks_[j].Origin.X * 8, jy = blocks_[j].Origin.Y * 8;
      // Links the block to the first autotile whose top-left tile has the same picture as the
      // second tile of this block's top row; the search includes the block itself, and -1 remains
      // when nothing matches.
      if (sheet_.SameRect(RectOf(jx, jy, 16, 16), RectOf(ox + 16, oy, 16, 16))) {
        block.LinkedAutotile = j;
        break;
      }
    }
    block.Opaque = sheet_.IsRectFull(RectOf(ox, oy, 48, 64));
  }
  for (int i = kFirstLowerBlock; i < kBlocks; ++i) {
    const TPiece origin = LowerTileOrigin(i - kFirstLowerBlock);
    const TRect tile = RectOf(origin.X * 8, origin.Y * 8, 16, 16);
    blocks_[i] = TBlock{origin, 0, sheet_.IsRectEmpty(tile), sheet_.IsRectFull(tile)};
  }
  for (int k = 0; k < kUpperTiles; ++k) {
    const TPiece origin = UpperTileOrigin(k);
    upper_[k] = TUpperTile{origin, sheet_.IsRectEmpty(RectOf(origin.X * 8, origin.Y * 8, 16, 16))};
  }
}

// The ID must lie in 0 to 2999, as the kind indexes the table unchecked. ID 2137 is kind 2,
// variant 37, corner mask 137 / 50 = 2, so only the top-right quarter becomes a deep corner.
TQuarterSet TLcfChipSetGraphic::WaterQuarters(int tileId, int counter) const {
  const int kind = tileId / 1000;
  TQuarterSet quarters = kWaterQuarters[kind][tileId % 50];
  const int corners = (tileId % 1000) / 50;
  const TQuarterSet& deep = kind == 2 ? kDeepCorners : kShallowCorners;
  for (int q = 0; q < 4; ++q) {
    if (corners & (1 << q)) quarters[q] = deep[q];
  }
  const bool fast = record_ && record_->WaterSpeed != 0;
  const bool threeFrames = record_ && record_->WaterAnimation != 0;
  const int step = counter / (fast ? 12 : 24);
  static constexpr int kPingPong[4] = {0, 2, 4, 2};
  // Frames lie two pieces (16 pixels) apart. At counter 60, slow water is at step 2: offset 4 in
  // either mode. Fast water is at step 5: offset 2 when ping-ponging, 4 with three frames.
  const int offset = threeFrames ? Mod(step, 3) * 2 : kPingPong[Mod(step, 4)];
  for (TPiece& piece : quarters) piece.X = static_cast<uint8_t>(piece.X + offset);
  return quarters;
}

void TLcfChipSetGraphic::DrawTile(TKireloBoard& board, int x, int y, int size, int tileId,
                                  int counter) {
  const int half = size / 2;
  if (tileId < 0) return;  // not a tile; nothing to draw
  if (tileId < kWaterLimit) {
    DrawQuarters(board, x, y, half, WaterQuarters(tileId, counter), 0, 0);
  } else if (tileId < kAnimatedLimit) {
    const TPiece origin = blocks_[3 + (tileId - 3000) / 50].Origin;
    // The four frames are stacked downwards, six counts each: ID 3050 at counter 13 uses block 4,
    // frame 2, at pixel (64, 96).
    const int frame = Mod(counter / 6, 4);
    DrawPiece(board, x, y, size, origin.X * 8, (origin.Y + 2 * frame) * 8);
  } else if (tileId < kAutotileLimit) {
    const TPiece origin = blocks_[6 + (tileId - 4000) / 50].Origin;
    DrawQuarters(board, x, y, half, kAutotileQuarters[tileId % 50], origin.X, origin.Y);
  } else if (tileId < kLowerLimit) {
    const int index = tileId - 4982;
    if (index >= kBlocks) throw EChipSetError(__LINE__);
    const TBlock& block = blocks_[index];
    if (block.Empty && sheet_.Transparent) return;
    DrawPiece(board, x, y, size, block.Origin.X * 8, block.Origin.Y * 8);
  } else if (tileId < kUpperLimit) {
    int index = tileId - 10000;
    // Upper IDs past the last tile fall back to that tile, whereas lower IDs past the end throw.
    if (index >= kUpperTiles) index = kUpperTiles - 1;
    const TUpperTile& tile = upper_[index];
    if (tile.Empty && sheet_.Transparent) return;
    DrawPiece(board, x, y, size, tile.Origin.X * 8, tile.Origin.Y * 8);
  }
}

void TLcfChipSetGraphic::DrawLayer(TKireloBoard& board, int x, int y,
                                   std::span<const uint16_t> cells, int width, int height,
                                   int counter) {
  constexpr int kTile = 16;
  if (width <= 0 || height <= 0 || cells.size() < static_cast<size_t>(width) * height) return;
  const int boardW = board.Width(), boardH = board.Height();
  for (int row = 0; row < height; ++row) {
    const int ty = y + row * kTile;
    if (ty <= -kTile || ty >= boardH) continue;
    for (int col = 0; col < width; ++col) {
      const int tx = x + col * kTile;
      if (tx <= -kTile || tx >= boardW) continue;
      DrawTile(board, tx, ty, kTile, cells[static_cast<size_t>(row) * width + col], counter);
    }
  }
}

// Meant for lower-layer IDs: 5144 to 99999 throw, which includes the upper tiles, while negative
// IDs and those from 100000 give false.
bool TLcfChipSetGraphic::IsTileOpaque(int tileId) const {
  int index;
  if (tileId < 0) return false;
  if (tileId < kWaterLimit) {
    index = tileId / 1000;
  } else if (tileId < kAnimatedLimit) {
    index = 3 + (tileId - 3000) / 50;
  } else if (tileId < kAutotileLimit) {
    index = 6 + (tileId - 4000) / 50;
  } else if (tileId <= 99999) {
    index = tileId - 4982;
  } else {
    return false;
  }
  if (index >= kBlocks) throw EChipSetError(__LINE__);
  return blocks_[index].Opaque;
}

int TLcfChipSetGraphic::LinkedAutotile(int blockIndex) const {
  if (blockIndex < 0 || blockIndex >= kFirstLowerBlock) return -1;
  return blocks_[blockIndex].LinkedAutotile;
}

void TLcfChipSetGraphic::DrawQuarters(TKireloBoard& board, int x, int y, int half,
                                      const TQuarterSet& q, int originX, int originY) {
  const TPiece tl = q[0];
  // Quarters that already form one 16 x 16 square on the sheet, such as (2, 4), (3, 4), (2, 5),
  // (3, 5), need one copy instead of four.
  if (q[1] == TPiece{static_cast<uint8_t>(tl.X + 1), tl.Y} &&
      q[2] == TPiece{tl.X, static_cast<uint8_t>(tl.Y + 1)} &&
      q[3] == TPiece{static_cast<uint8_t>(tl.X + 1), static_cast<uint8_t>(tl.Y + 1)}) {
    DrawPiece(board, x, y, 2 * half, (originX + tl.X) * 8, (originY + tl.Y) * 8);
    return;
  }
  static constexpr int kDx[4] = {0, 1, 0, 1};
  static constexpr int kDy[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const TRect piece = RectOf((originX + q[i].X) * 8, (originY + q[i].Y) * 8, 8, 8);
    // The game's size: a plain copy (what the stretch would do), without its set-up.
    if (half == 8)
      board.Draw(x + kDx[i] * 8, y + kDy[i] * 8, sheet_, piece);
    else
      board.StretchDraw(RectOf(x + kDx[i] * half, y + kDy[i] * half, half, half), sheet_, piece);
  }
}

void TLcfChipSetGraphic::DrawPiece(TKireloBoard& board, int x, int y, int size, int pieceX,
                                   int pieceY) {
  // pieceX and pieceY are sheet pixels, so callers multiply TPiece units by 8 first.
  const TRect piece = RectOf(pieceX, pieceY, 16, 16);
  if (size == 16)
    board.Draw(x, y, sheet_, piece);
  else
    board.StretchDraw(RectOf(x, y, size, size), sheet_, piece);
}

}  // namespace quorin
