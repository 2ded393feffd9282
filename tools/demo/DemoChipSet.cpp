/*
 * Paints the demo's tile picture pixel by pixel from a small set of colour ramps. MakeChipSet
 * registers the colours in the new picture's palette first, because the passes that follow write
 * palette numbers, then runs one pass each for water, animated tiles, terrain autotiles, lower
 * tiles and upper tiles. The passes cover separate areas, so their order among themselves is free,
 * but inside a tile later strokes overwrite earlier ones. Textures come from Hash with fixed seeds
 * and tile-local coordinates, so grass, sand and dirt painted by different passes have the same
 * grain.
 */
#include "tools/demo/DemoChipSet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorin::demo {
namespace {

// Colours of the tile set, created once per picture.
struct TChipColours {
  // Ramps run from a dark colour to a light one, so the drawing code takes low indices for shade
  // and high ones for light. The lengths given in the constructor limit which indices may be used.
  TRamp Grass, DarkGrass, Sand, Dirt, Stone, Wood, RoofRed, RoofBlue, Water, Sea, Deep, Foam,
      Leaves, Pine, Trunk, Snow, Farm, Fire, Gold, Glass;
  uint8_t Outline = 0, Red = 0, Yellow = 0, White = 0, Purple = 0, Shadow = 0;

  // Adds the colours to p in a fixed sequence and keeps the results. Shortening a ramp here means
  // checking the literal indices used further down, such as Grass[4] or Wood[4].
  explicit TChipColours(TPalette& p) {
    Grass = p.AddRamp({44, 96, 40}, {138, 204, 92}, 5);
    DarkGrass = p.AddRamp({22, 62, 30}, {66, 128, 52}, 4);
    Sand = p.AddRamp({176, 146, 88}, {244, 226, 166}, 4);
    Dirt = p.AddRamp({88, 58, 34}, {166, 124, 74}, 4);
    Stone = p.AddRamp({64, 64, 76}, {196, 196, 206}, 5);
    Wood = p.AddRamp({70, 40, 20}, {196, 138, 76}, 5);
    RoofRed = p.AddRamp({104, 28, 30}, {226, 96, 72}, 4);
    RoofBlue = p.AddRamp({30, 40, 100}, {96, 128, 214}, 4);
    Water = p.AddRamp({40, 112, 176}, {156, 214, 244}, 5);
    Sea = p.AddRamp({24, 80, 160}, {110, 170, 236}, 4);
    Deep = p.AddRamp({10, 30, 92}, {44, 86, 164}, 4);
    Foam = p.AddRamp({196, 228, 240}, {255, 255, 255}, 2);
    Leaves = p.AddRamp({18, 66, 30}, {110, 186, 74}, 5);
    Pine = p.AddRamp({12, 48, 36}, {64, 132, 80}, 4);
    Trunk = p.AddRamp({58, 34, 18}, {136, 90, 48}, 3);
    Snow = p.AddRamp({166, 178, 204}, {255, 255, 255}, 4);
    Farm = p.AddRamp({78, 48, 28}, {150, 102, 62}, 4);
    Fire = p.AddRamp({180, 40, 0}, {255, 244, 130}, 4);
    Gold = p.AddRamp({150, 110, 20}, {252, 224, 110}, 3);
    Glass = p.AddRamp({70, 110, 160}, {170, 210, 240}, 2);
    Outline = p.Add({24, 20, 28});
    Red = p.Add({222, 44, 56});
    Yellow = p.Add({250, 222, 64});
    White = p.Add({250, 250, 250});
    Purple = p.Add({164, 92, 206});
    Shadow = p.Add({30, 70, 34});
  }
};

constexpr int kLowerX = 192, kUpperX = 288;

// Lower tiles fill blocks six tiles wide and sixteen rows high, 96 tiles to a block. Tile 35 lands
// at x = 192 + 16 * 5 = 272, y = 16 * 5 = 80; tile 96 would start the next block at x = 288, y =
// 0.
int LowerTileX(int k) {
  return kLowerX + 96 * (k / 96) + 16 * (k % 6);
}
int LowerTileY(int k) {
  return 16 * ((k % 96) / 6);
}
// Upper tiles use the same block layout but start 48 places in, below the room for lower tiles 96
// to 143. Tile 0 is therefore at (288, 128), and tile 17 counts as place 65: x = 288 + 16 * 5 =
// 368, y = 16 * 10 = 160.
int UpperTileX(int k) {
  return kUpperX + 96 * ((k + 48) / 96) + 16 * ((k + 48) % 6);
}
int UpperTileY(int k) {
  return 16 * (((k + 48) % 96) / 6);
}

// Grass as it appears on every tile that shows grass, so edges match.
uint8_t GrassAt(const TChipColours& c, int x, int y) {
  // Masking with 15 repeats the pattern every 16 pixels, so a 48 x 64 autotile block gets the same
  // grass as a single tile. The test for 236 has to come before the one for 200, or the lightest
  // shade would never be chosen.
  uint32_t n = Hash(x & 15, y & 15, 11);
  if (n < 20) return c.Grass[1];
  if (n > 236) return c.Grass[4];
  if (n > 200) return c.Grass[3];
  return c.Grass[2];
}

// Overwrites the full 16 x 16 cell, so it has to run before any decoration of that cell.
void GrassTile(TIndexedImage& img, const TChipColours& c, int x, int y) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, GrassAt(c, i, j));
}

// Reads one shade either side of base, so base must lie between 1 and the ramp's size minus 2.
// Stone with base 3 uses shades 2 to 4 of its five.
uint8_t RampTexture(const TRamp& r, int x, int y, uint32_t seed, int base) {
  uint32_t n = Hash(x & 15, y & 15, seed);
  if (n < 30) return r[base - 1];
  if (n > 225) return r[base + 1];
  return r[base];
}

// ---- water -----------------------------------------------------------------

// DeepCorners: shallow water with deep water in each outer corner;
// ShallowCorners: deep water with shallow water in each outer corner.
enum class EWaterShape { Outer, Vertical, Horizontal, Inner, Centre, DeepCorners, ShallowCorners };

// Distance in pixels from (i, j) of a 16 x 16 tile to the nearest land.
double LandDistance(EWaterShape shape, int i, int j) {
  // Distances are measured from pixel centres, which makes both sides symmetric: column 0 and
  // column 15 are each 0.5 from their own edge.
  double left = i + 0.5, right = 15.5 - i, top = j + 0.5, bottom = 15.5 - j;
  switch (shape) {
    case EWaterShape::Outer: {
      double h = i < 8 ? left : right, v = j < 8 ? top : bottom;
      return std::min(h, v);
    }
    case EWaterShape::Vertical:
      return i < 8 ? left : right;
    case EWaterShape::Horizontal:
      return j < 8 ? top : bottom;
    // Land touches just the tile's corners here, so the distance is taken to the nearest corner.
    // Subtracting 1 enlarges the land a little: pixel (1, 1) gives 2.12 - 1 = 1.12 and still
    // counts as bank.
    case EWaterShape::Inner: {
      double h = i < 8 ? left : right, v = j < 8 ? top : bottom;
      return std::sqrt(h * h + v * v) - 1.0;
    }
    // 99 lies beyond each shore threshold in WaterTile, so these shapes get no bank or foam.
    default:
      return 99.0;
  }
}

// Draws short wave crests on rows 0, 5, 10 and 15, each with a darker trough starting one pixel
// further left on the row below. The pattern repeats every 16 pixels across, so waves run on into
// the next tile.
uint8_t WaveAt(const TRamp& r, int i, int j, int frame) {
  int band = j / 5;
  // Each frame moves the crest 5 pixels left, and each band is offset by 7 so the crests don't
  // line up. Three frames cover 15 of the 16 pixels, so going back to frame 0 is a step of 6,
  // close to the others.
  bool crest = (j % 5 == 0) && ((i + frame * 5 + band * 7) % 16) < 5;
  bool trough = (j % 5 == 1) && ((i + frame * 5 + band * 7 + 1) % 16) < 4;
  int mid = r.Size() / 2;
  if (crest) return r[r.Size() - 1];
  if (trough) return r[mid - 1];
  return r[mid];
}

// Along a straight side the distances are 0.5, 1.5, 2.5 and so on, so the thresholds give one
// pixel of bank, one of foam, one of light water and then waves. The two corner shapes take their
// colours from c directly and ignore the water and sandy arguments.
void WaterTile(TIndexedImage& img, const TChipColours& c, int x, int y, EWaterShape shape,
               const TRamp& water, bool sandy, int frame) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      double d = LandDistance(shape, i, j);
      uint8_t v = WaveAt(water, i, j, frame);
      if (shape == EWaterShape::DeepCorners || shape == EWaterShape::ShallowCorners) {
        // Folds the four quarters onto one, so a single test cuts a triangle in each corner. On
        // the outermost row it covers folded columns 0 to 6.
        int ci = i < 8 ? i : 15 - i, cj = j < 8 ? j : 15 - j;
        bool corner = ci + cj < 7;
        // True for the corners of DeepCorners and for the middle of ShallowCorners, so one
        // comparison serves both shapes.
        bool deep = (shape == EWaterShape::DeepCorners) == corner;
        v = WaveAt(deep ? c.Deep : c.Water, i, j, frame);
      } else if (d < 1.5) {
        v = sandy ? c.Sand[2 + ((i + j) & 1)] : c.Grass[1];
      } else if (d < 2.5) {
        // The two foam shades form a checkerboard that flips from one frame to the next, which
        // makes the shoreline flicker.
        v = c.Foam[(frame + i + j) % 2];
      } else if (d < 3.5) {
        v = water[water.Size() - 2];
      }
      img.Set(x + i, y + j, v);
    }
}

// Frames lie side by side, 16 pixels apart. Water A takes x 0 to 47 and water B x 48 to 95; from y
// = 64 down just the left half is used here, since DrawAnimated fills the right half.
void DrawWater(TIndexedImage& img, const TChipColours& c) {
  const EWaterShape edges[] = {EWaterShape::Outer, EWaterShape::Vertical, EWaterShape::Horizontal,
                               EWaterShape::Inner};
  for (int f = 0; f < 3; ++f) {
    int ax = 16 * f, bx = 48 + 16 * f;
    for (int row = 0; row < 4; ++row) {
      WaterTile(img, c, ax, 16 * row, edges[row], c.Water, false, f);  // water A: grassy bank
      WaterTile(img, c, bx, 16 * row, edges[row], c.Sea, true, f);     // water B: sandy shore
    }
    WaterTile(img, c, ax, 64, EWaterShape::Centre, c.Water, false, f);
    WaterTile(img, c, ax, 80, EWaterShape::DeepCorners, c.Water, false, f);
    WaterTile(img, c, ax, 96, EWaterShape::ShallowCorners, c.Deep, false, f);
    WaterTile(img, c, ax, 112, EWaterShape::Centre, c.Deep, false, f);
  }
}

// ---- animated tiles ----------------------------------------------------------

void DrawAnimated(TIndexedImage& img, const TChipColours& c) {
  // The four frames of an animated tile are stacked downwards from y = 64, with the three tiles
  // next to each other at x = 48, 64 and 80.
  for (int f = 0; f < 4; ++f) {
    int y = 64 + 16 * f;
    // Waterfall: streaks that fall 4 pixels a frame.
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        // Adding 16 keeps the left side of the remainder positive, as 4 * f reaches 12. Streaks
        // repeat every 8 rows, so frames 0 and 2 are alike, as are 1 and 3, and the fall loops
        // without a jump.
        bool streak = ((j + 16 - 4 * f) % 8) < 3 && ((i * 5) % 7) < 3;
        uint8_t v = streak ? c.Foam[1] : c.Water[1 + (i % 3 == 0)];
        // Comes after the streak colour so that the rock edges stay still while the water moves.
        if (i == 0 || i == 15) v = c.Stone[1];
        img.Set(48 + i, y + j, v);
      }
    // Flowers swaying one pixel left and right.
    GrassTile(img, c, 64, y);
    // The sequence 0, 1, 0, -1 passes through the middle between the extremes, so the loop has no
    // sudden jump.
    int sway = (f == 1) ? 1 : (f == 3 ? -1 : 0);
    // Positions leave room for petal and sway: the leftmost flower at 2, swayed to 1, puts its
    // petal in column 0, still inside the tile. Keep that margin when moving flowers.
    const int fx[] = {3, 10, 6, 12, 2}, fy[] = {3, 4, 9, 11, 12};
    for (int k = 0; k < 5; ++k) {
      int px = 64 + fx[k] + sway, py = y + fy[k];
      img.Set(px, py + 2, c.Grass[0]);
      img.Set(px, py + 1, c.Grass[0]);
      uint8_t petal = (k % 2) ? c.Red : c.Purple;
      img.Set(px - 1, py, petal);
      img.Set(px + 1, py, petal);
      img.Set(px, py - 1, petal);
      img.Set(px, py, c.Yellow);
    }
    // Camp fire: logs with a flickering flame.
    GrassTile(img, c, 80, y);
    img.Fill(80 + 3, y + 12, 10, 2, c.Trunk[1]);
    img.Fill(80 + 5, y + 11, 6, 1, c.Trunk[2]);
    // Gives flame heights of 7, 9, 6 and 9 pixels for the four frames.
    int height = 7 + (f % 2) * 2 - (f == 2);
    for (int j = 0; j < height; ++j) {
      // The flame narrows upwards, and every third row loses a pixel on both sides. Adding f moves
      // those notches from frame to frame; the lower bound keeps at least the middle pixel.
      int half = std::max(0, (height - j) / 2 - ((j + f) % 3 == 0));
      for (int i = -half; i <= half; ++i) {
        // Palest in the middle and redder towards the sides and the upper half. At the widest row
        // i reaches 4, which would give -1, so the index is held at 0 below.
        int shade = 3 - std::abs(i) - (j > height / 2);
        img.Set(80 + 8 + i, y + 11 - j, c.Fire[std::max(0, shade)]);
      }
    }
  }
}

// ---- terrain autotiles ---------------------------------------------------------

struct TTerrain {
  // Points into the caller's TChipColours, which must outlive the drawing call.
  const TRamp* Ramp;
  uint32_t Seed;
  // Main shade of the terrain. RampTexture also reads the shades next to it, and the rim is drawn
  // two shades darker.
  int Base;
};

// Top left corners of the 48 x 64 autotile blocks. The first four sit below the water and animated
// tiles; the other eight fill the two columns from x = 96, ending at x = 192 where the lower tiles
// begin.
constexpr int kAutoOriginX[12] = {0, 48, 0, 48, 96, 144, 96, 144, 96, 144, 96, 144};
constexpr int kAutoOriginY[12] = {128, 128, 192, 192, 0, 0, 64, 64, 128, 128, 192, 192};

// 0 inside the terrain, 1 on its rim, 2 outside (grass).
int AutoZone(int px, int py) {
  auto rounded = [](int x, int y, int x0, int y0, int x1, int y1, int inset) {
    // dx and dy say how far the point lies outside the rectangle shrunk by inset, and are 0 within
    // it. For the 16 pixel patch, column 0 is grass, columns 1 and 2 are rim and 3 to 12 are
    // interior. At the corner, (1, 1) gives 4 + 4 = 8, more than 4, so it is cut off, while (2, 2)
    // gives 2 and stays rim.
    int dx = std::max({x0 + inset - x, 0, x - (x1 - 1 - inset)});
    int dy = std::max({y0 + inset - y, 0, y - (y1 - 1 - inset)});
    int d2 = dx * dx + dy * dy;
    if (x < x0 + inset - 2 || x > x1 - 1 - inset + 2 || y < y0 + inset - 2 ||
        y > y1 - 1 - inset + 2 || d2 > 4)
      return 2;
    return (dx > 0 || dy > 0) ? 1 : 0;
  };
  if (py < 16) {
    if (px < 16) return rounded(px, py, 0, 0, 16, 16, 3);  // isolated patch
    if (px < 32) return 0;                                 // plain centre
    int lx = (px - 32) & 15, ly = py & 15;                 // inner corners
    int cx = lx < 8 ? lx : 15 - lx, cy = ly < 8 ? ly : 15 - ly;
    // Squared distance to the nearest corner of the tile: (1, 1) gives 2 and is grass, (2, 2)
    // gives 8 and is rim, (3, 1) gives 10 and is terrain.
    int d2 = cx * cx + cy * cy;
    return d2 < 5 ? 2 : (d2 < 10 ? 1 : 0);
  }
  return rounded(px, py - 16, 0, 0, 48, 48, 3);
}

// Writes every pixel of block n, so decoration has to come afterwards. Grass outside the rim comes
// from GrassAt, which lets the block meet plain grass tiles. n must be below 12, the length of the
// origin tables.
void DrawAutoTile(TIndexedImage& img, const TChipColours& c, int n, const TTerrain& t) {
  int ox = kAutoOriginX[n], oy = kAutoOriginY[n];
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 48; ++px) {
      int zone = AutoZone(px, py);
      uint8_t v;
      if (zone == 2)
        v = GrassAt(c, px, py);
      else if (zone == 1)
        v = (*t.Ramp)[std::max(0, t.Base - 2)];
      else
        v = RampTexture(*t.Ramp, px, py, t.Seed, t.Base);
      img.Set(ox + px, oy + py, v);
    }
}

// Draws the joints between stones: a vertical line every 8 pixels, and every 6 rows a horizontal
// one under alternate stones. On row 6, columns 0 to 7 get a line and 8 to 15 don't. Testing the
// zone keeps the joints off the rim and the grass.
void DecorateCobbles(TIndexedImage& img, const TChipColours& c, int ox, int oy) {
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 48; ++px)
      if (AutoZone(px, py) == 0 && ((px % 8 == 0) || ((py % 6 == 0) && (px / 8 + py / 6) % 2)))
        img.Set(ox + px, oy + py, c.Stone[1]);
}

// Dark furrows every 4 rows with sprouts midway between them. Both spacings divide 16, so the rows
// continue from tile to tile.
void DecorateFarmland(TIndexedImage& img, const TChipColours& c, int ox, int oy) {
  for (int py = 0; py < 64; ++py)
    for (int px = 0; px < 48; ++px)
      if (AutoZone(px, py) == 0) {
        if (py % 4 == 0)
          img.Set(ox + px, oy + py, c.Farm[0]);
        else if (py % 4 == 2 && px % 4 == 1)
          img.Set(ox + px, oy + py, c.Grass[3]);
      }
}

// Sand, dirt and stone use the same seed and base as the plain tiles in DrawLowerTiles, so their
// grain agrees. Change the numbers in both places together.
void DrawAutoTiles(TIndexedImage& img, const TChipColours& c) {
  DrawAutoTile(img, c, kAutoSand, {&c.Sand, 21, 2});
  DrawAutoTile(img, c, kAutoPath, {&c.Dirt, 22, 2});
  DrawAutoTile(img, c, kAutoDarkGrass, {&c.DarkGrass, 23, 2});
  DrawAutoTile(img, c, kAutoCobble, {&c.Stone, 24, 3});
  DecorateCobbles(img, c, kAutoOriginX[kAutoCobble], kAutoOriginY[kAutoCobble]);
  DrawAutoTile(img, c, kAutoFarmland, {&c.Farm, 25, 2});
  DecorateFarmland(img, c, kAutoOriginX[kAutoFarmland], kAutoOriginY[kAutoFarmland]);
  DrawAutoTile(img, c, kAutoSnow, {&c.Snow, 26, 2});
}

// ---- lower tiles ------------------------------------------------------------------

void Flowers(TIndexedImage& img, const TChipColours& c, int x, int y, uint8_t petal) {
  GrassTile(img, c, x, y);
  const int fx[] = {3, 11, 7, 2, 13}, fy[] = {3, 2, 8, 12, 11};
  for (int k = 0; k < 5; ++k) {
    int px = x + fx[k], py = y + fy[k];
    img.Set(px - 1, py, petal);
    img.Set(px + 1, py, petal);
    img.Set(px, py - 1, petal);
    img.Set(px, py + 1, petal);
    img.Set(px, py, c.Yellow);
  }
}

// Boards are 4 pixels wide, with a light first line and a dark seam on the last. The vertical flag
// just swaps the two axes, so one pattern serves floors and walls.
void Planks(TIndexedImage& img, const TRamp& wood, int x, int y, bool vertical) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      int along = vertical ? j : i, across = vertical ? i : j;
      uint8_t v = wood[2 + (Hash(across / 4, along, 31) > 200)];
      if (across % 4 == 3)
        v = wood[0];
      else if (across % 4 == 0)
        v = wood[3];
      // Puts the end joint of boards 0 to 3 at 0, 5, 10 and 15, so neighbouring boards break at
      // different places.
      if (along == (across / 4 * 5) % 16) v = wood[1];
      img.Set(x + i, y + j, v);
    }
}

// Bricks take 8 x 4 pixels including mortar, and odd rows are shifted by half a brick. Hashing the
// brick number instead of the pixel gives each brick a single shade.
void Bricks(TIndexedImage& img, const TRamp& stone, int x, int y) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      int row = j / 4, shift = (row % 2) * 4;
      bool mortar = (j % 4 == 3) || ((i + shift) % 8 == 7);
      img.Set(x + i, y + j, mortar ? stone[1] : stone[3 - (Hash((i + shift) / 8, row, 7) > 180)]);
    }
}

// Covers just the middle of the cell, so the wall has to be painted first. Frame, glass, glint and
// bars go on in that order, with the bars last so they cross the glint.
void Window(TIndexedImage& img, const TChipColours& c, int x, int y) {
  img.Fill(x + 3, y + 3, 10, 8, c.Wood[0]);
  img.Fill(x + 4, y + 4, 8, 6, c.Glass[0]);
  img.Fill(x + 4, y + 4, 3, 2, c.Glass[1]);
  img.Fill(x + 7, y + 4, 1, 6, c.Wood[1]);
  img.Fill(x + 4, y + 6, 8, 1, c.Wood[1]);
}

// part 0 is the ridge row, 1 the plain middle and 2 the eave. The bands for ridge and eave come
// last so they cover the shingle pattern.
void Roof(TIndexedImage& img, const TRamp& r, int x, int y, int part) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      int row = j / 4, shift = (row % 2) * 3;
      uint8_t v = r[2];
      if (j % 4 == 3)
        v = r[0];
      else if (j % 4 == 0)
        v = r[3];
      if ((i + shift) % 6 == 5 && j % 4 != 3) v = r[1];
      if (part == 0 && j < 4) v = (j == 3) ? r[0] : r[1];     // ridge
      if (part == 2 && j >= 12) v = (j >= 14) ? r[0] : r[1];  // eave shadow
      img.Set(x + i, y + j, v);
    }
}

// Fills the cell with the darkest leaf shade, then lays round clumps of radius 5 over it, leaving
// dark gaps between them.
void Canopy(TIndexedImage& img, const TChipColours& c, int x, int y) {
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, c.Leaves[0]);
  // Clumps centred on an edge appear again on the opposite edge, such as (0, 8) and (16, 8), so a
  // clump cut off by one tile is completed by the next.
  const int cx[] = {4, 12, 0, 8, 16, 4, 12}, cy[] = {0, 0, 8, 8, 8, 16, 16};
  for (int k = 0; k < 7; ++k)
    for (int j = -5; j <= 5; ++j)
      for (int i = -5; i <= 5; ++i) {
        int px = cx[k] + i, py = cy[k] + j;
        if (px < 0 || py < 0 || px > 15 || py > 15 || i * i + j * j > 25) continue;
        // Lights each clump from the upper left: i + j = -7 gives shade 3, while 7 gives 0 and is
        // raised to 1, which keeps shade 0 for the gaps.
        int shade = 3 - (i + j + 5) / 4;
        img.Set(x + px, y + py, c.Leaves[std::clamp(shade, 1, 4)]);
      }
}

// Widens row by row, lit on the left half. On row 7, half is 3 + 1 = 4, so columns 4 to 11 are
// filled. Specks are set after the snow and can therefore show through the cap.
void Mound(TIndexedImage& img, const TChipColours& c, int x, int y, bool peak) {
  GrassTile(img, c, x, y);
  for (int j = 0; j < 16; ++j) {
    int half = (j * 8) / 15 + (j > 2);
    for (int i = 8 - half; i < 8 + half; ++i) {
      bool lit = i < 8;
      uint8_t v = c.Dirt[lit ? 2 : 1];
      if (peak && j < 6) v = c.Snow[lit ? 3 : 1];
      if (Hash(i, j, 41) > 230) v = c.Dirt[0];
      img.Set(x + i, y + j, v);
    }
  }
}

void DrawLowerTiles(TIndexedImage& img, const TChipColours& c) {
  auto at = [&](int k) { return std::pair<int, int>{LowerTileX(k), LowerTileY(k)}; };
  auto [gx, gy] = at(kGrass);
  GrassTile(img, c, gx, gy);
  {
    auto [x, y] = at(kGrassTufts);
    GrassTile(img, c, x, y);
    const int tx[] = {3, 10, 6, 12}, ty[] = {4, 3, 11, 12};
    for (int k = 0; k < 4; ++k) {
      img.Set(x + tx[k], y + ty[k], c.Grass[0]);
      img.Set(x + tx[k] - 1, y + ty[k] - 1, c.Grass[1]);
      img.Set(x + tx[k] + 1, y + ty[k] - 1, c.Grass[1]);
    }
  }
  {
    auto [x, y] = at(kFlowersRed);
    Flowers(img, c, x, y, c.Red);
  }
  {
    auto [x, y] = at(kFlowersYellow);
    Flowers(img, c, x, y, c.Yellow);
  }
  {
    auto [x, y] = at(kFlowersWhite);
    Flowers(img, c, x, y, c.White);
  }
  {
    auto [x, y] = at(kTallGrass);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        // Picks every fourth column and moves one pixel right every 4 rows: columns 0, 4, 8, 12
        // first, then 1, 5, 9, 13. After 16 rows the shift is back at 0, so tiles stacked
        // vertically join up.
        int blade = (i * 3 + (j / 4) * 5) % 4;
        img.Set(x + i, y + j, blade == 0 ? c.DarkGrass[0] : c.DarkGrass[1 + (j % 4 < 2)]);
      }
  }
  // Fills a whole cell, so stones and shells have to be added after it.
  auto textured = [&](int k, const TRamp& r, uint32_t seed, int base) {
    auto [x, y] = at(k);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, RampTexture(r, i, j, seed, base));
  };
  textured(kDirt, c.Dirt, 22, 2);
  textured(kDirtStones, c.Dirt, 22, 2);
  {
    auto [x, y] = at(kDirtStones);
    img.ShadedEllipse(x + 4, y + 5, 2, 1, c.Stone);
    img.ShadedEllipse(x + 11, y + 11, 2, 2, c.Stone);
  }
  textured(kSand, c.Sand, 21, 2);
  textured(kSandShells, c.Sand, 21, 2);
  {
    auto [x, y] = at(kSandShells);
    img.Set(x + 4, y + 4, c.White);
    img.Set(x + 5, y + 4, c.Foam[0]);
    img.Set(x + 11, y + 10, c.Red);
    img.Set(x + 12, y + 10, c.White);
  }
  {
    auto [x, y] = at(kCobble);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        bool gap = (i % 8 == 0) || ((j % 6 == 0) && (i / 8 + j / 6) % 2);
        img.Set(x + i, y + j, gap ? c.Stone[1] : RampTexture(c.Stone, i, j, 24, 3));
      }
  }
  {
    auto [x, y] = at(kWoodFloor);
    Planks(img, c.Wood, x, y, false);
  }
  {
    auto [x, y] = at(kWallWood);
    Planks(img, c.Wood, x, y, true);
  }
  {
    auto [x, y] = at(kWallWoodWindow);
    Planks(img, c.Wood, x, y, true);
    Window(img, c, x, y);
  }
  {
    auto [x, y] = at(kWallStone);
    Bricks(img, c.Stone, x, y);
  }
  {
    auto [x, y] = at(kWallStoneWindow);
    Bricks(img, c.Stone, x, y);
    Window(img, c, x, y);
  }
  {
    auto [x, y] = at(kDoor);
    Planks(img, c.Wood, x, y, true);
    // The door leaf painted next starts one pixel further in, which leaves an outline at the left,
    // right and top but none at the threshold.
    img.Fill(x + 2, y + 1, 12, 15, c.Outline);
    for (int j = 2; j < 16; ++j)
      for (int i = 3; i < 13; ++i)
        img.Set(x + i, y + j, (i == 7 || i == 8) ? c.Trunk[0] : c.Trunk[1 + (i % 3 == 0)]);
    img.Set(x + 10, y + 9, c.Gold[2]);
  }
  {
    auto [x, y] = at(kWallWoodBase);
    Planks(img, c.Wood, x, y, true);
    for (int j = 10; j < 16; ++j)
      for (int i = 0; i < 16; ++i)
        img.Set(x + i, y + j, (j == 10 || (i + (j / 3) * 4) % 8 == 0) ? c.Stone[0] : c.Stone[2]);
  }
  {
    auto [x, y] = at(kRoofRedTop);
    Roof(img, c.RoofRed, x, y, 0);
  }
  {
    auto [x, y] = at(kRoofRed);
    Roof(img, c.RoofRed, x, y, 1);
  }
  {
    auto [x, y] = at(kRoofRedEave);
    Roof(img, c.RoofRed, x, y, 2);
  }
  {
    auto [x, y] = at(kRoofBlueTop);
    Roof(img, c.RoofBlue, x, y, 0);
  }
  {
    auto [x, y] = at(kRoofBlue);
    Roof(img, c.RoofBlue, x, y, 1);
  }
  {
    auto [x, y] = at(kRoofBlueEave);
    Roof(img, c.RoofBlue, x, y, 2);
  }
  {
    auto [x, y] = at(kForest);
    Canopy(img, c, x, y);
  }
  {
    auto [x, y] = at(kForestEdge);
    GrassTile(img, c, x, y);
    Canopy(img, c, x, y);
    for (int j = 9; j < 16; ++j)
      for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, GrassAt(c, i, j));
    // Covers row 9 of the grass just laid, giving the crown a flat lower edge. The trunks start on
    // that same row so they join the leaves.
    for (int j = 6; j < 10; ++j)
      for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, c.Leaves[1]);
    for (int t : {3, 11}) img.Fill(x + t, y + 9, 2, 5, c.Trunk[1]);
    img.Fill(x + 1, y + 14, 14, 1, c.Shadow);
  }
  {
    auto [x, y] = at(kCliff);
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        uint8_t v = c.Stone[2 - (i % 5 == 0) + (j % 7 == 1)];
        if (Hash(i, j / 2, 51) > 236) v = c.Stone[0];
        img.Set(x + i, y + j, v);
      }
  }
  {
    auto [x, y] = at(kCliffTop);
    GrassTile(img, c, x, y);
    // Uses the same darker column every 5 pixels as the cliff tile, so the lines carry on when a
    // cliff is placed below.
    for (int j = 9; j < 16; ++j)
      for (int i = 0; i < 16; ++i) img.Set(x + i, y + j, c.Stone[2 - (i % 5 == 0)]);
    img.Fill(x, y + 8, 16, 1, c.Grass[0]);
  }
  {
    auto [x, y] = at(kMountain);
    Mound(img, c, x, y, false);
  }
  {
    auto [x, y] = at(kMountainPeak);
    Mound(img, c, x, y, true);
  }
  {
    auto [x, y] = at(kBridgeH);
    // Boards lie across the direction of travel, hence vertical boards for the horizontal bridge
    // and the reverse for kBridgeV.
    Planks(img, c.Wood, x, y, true);
    img.Fill(x, y, 16, 2, c.Trunk[0]);
    img.Fill(x, y + 14, 16, 2, c.Trunk[0]);
  }
  {
    auto [x, y] = at(kBridgeV);
    Planks(img, c.Wood, x, y, false);
    img.Fill(x, y, 2, 16, c.Trunk[0]);
    img.Fill(x + 14, y, 2, 16, c.Trunk[0]);
  }
  {
    auto [x, y] = at(kStairs);
    // Each step is 4 rows: two light, one medium and one dark for its edge.
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i)
        img.Set(x + i, y + j, c.Stone[(j % 4 == 3) ? 0 : 3 - (j % 4) / 2]);
  }
  {
    auto [x, y] = at(kWellBase);
    GrassTile(img, c, x, y);
    img.ShadedEllipse(x + 8, y + 8, 7, 7, c.Stone);
    img.Ellipse(x + 8, y + 8, 4, 4, c.Deep[1]);
    img.Set(x + 7, y + 6, c.Water[3]);
  }
  {
    auto [x, y] = at(kStoneWallLow);
    Bricks(img, c.Stone, x, y);
  }
  {
    auto [x, y] = at(kHedge);
    GrassTile(img, c, x, y);
    for (int k = 0; k < 3; ++k) img.ShadedEllipse(x + 3 + 5 * k, y + 8, 4, 6, c.Leaves);
  }
}

// ---- upper tiles ------------------------------------------------------------------

void DrawUpperTiles(TIndexedImage& img, const TChipColours& c) {
  auto at = [&](int k) { return std::pair<int, int>{UpperTileX(k), UpperTileY(k)}; };
  // Trees are two tiles tall: the top of the crown stands above the hero.
  {
    // Drawn whole on a scratch picture because its halves end up side by side in the tile set, at
    // x = 304 and 320, and not one above the other. The crown crosses row 16, where the picture is
    // cut. Colour numbers come from the tile set's palette.
    TIndexedImage tree(16, 32);
    tree.ShadedEllipse(8, 14, 7, 10, c.Leaves);
    tree.Fill(6, 24, 4, 7, c.Trunk[1]);
    tree.Fill(6, 24, 1, 7, c.Trunk[2]);
    tree.Fill(3, 31, 10, 1, c.Shadow);
    auto [tx, ty] = at(kTreeTop);
    img.Blit(tree, 0, 0, 16, 16, tx, ty);
    auto [bx, by] = at(kTreeTrunk);
    img.Blit(tree, 0, 16, 16, 16, bx, by);
  }
  {
    TIndexedImage pine(16, 32);
    // Layers start at rows 3, 10 and 17 and are 10 rows high, so each covers the last 3 rows of
    // the one above. The top layer is one pixel narrower per side and starts as a single pixel.
    for (int layer = 0; layer < 3; ++layer)
      for (int j = 0; j < 10; ++j) {
        int half = j * 7 / 9 + 1 - (2 - layer) / 2;
        for (int i = -half; i <= half; ++i)
          pine.Set(8 + i, 3 + layer * 7 + j, c.Pine[i < 0 ? 3 : (i == 0 ? 2 : 1)]);
      }
    pine.Fill(7, 28, 2, 4, c.Trunk[0]);
    auto [tx, ty] = at(kPineTop);
    img.Blit(pine, 0, 0, 16, 16, tx, ty);
    auto [bx, by] = at(kPineTrunk);
    img.Blit(pine, 0, 16, 16, 16, bx, by);
  }
  {
    auto [x, y] = at(kBush);
    img.ShadedEllipse(x + 8, y + 9, 7, 6, c.Leaves);
  }
  {
    auto [x, y] = at(kFenceH);
    // Rails run the full width so that neighbouring fence tiles connect; the posts come after them
    // and stand in front.
    img.Fill(x, y + 6, 16, 2, c.Wood[3]);
    img.Fill(x, y + 11, 16, 2, c.Wood[2]);
    img.Fill(x + 2, y + 4, 2, 12, c.Wood[1]);
    img.Fill(x + 12, y + 4, 2, 12, c.Wood[1]);
  }
  {
    auto [x, y] = at(kFenceV);
    img.Fill(x + 7, y, 2, 16, c.Wood[2]);
    img.Fill(x + 9, y, 1, 16, c.Wood[0]);
  }
  {
    auto [x, y] = at(kFencePost);
    img.Fill(x + 6, y + 4, 4, 12, c.Wood[2]);
    img.Fill(x + 6, y + 4, 4, 1, c.Wood[4]);
  }
  {
    auto [x, y] = at(kSign);
    img.Fill(x + 7, y + 8, 2, 8, c.Wood[1]);
    img.Fill(x + 2, y + 2, 12, 7, c.Wood[3]);
    img.Fill(x + 2, y + 8, 12, 1, c.Wood[0]);
    for (int i = 4; i < 12; i += 2) img.Set(x + i, y + 5, c.Outline);
  }
  // Both states share the same body, so it stays in place when one tile replaces the other. The
  // closed lid hides the gold band on row 6; the open one ends on row 5 and leaves it visible.
  auto chest = [&](int k, bool open) {
    auto [x, y] = at(k);
    img.Fill(x + 2, y + 6, 12, 9, c.Wood[1]);
    img.Fill(x + 2, y + 6, 12, 1, c.Gold[1]);
    img.Fill(x + 2, y + 14, 12, 1, c.Outline);
    if (open) {
      img.Fill(x + 2, y + 2, 12, 4, c.Wood[0]);
      img.Fill(x + 3, y + 7, 10, 3, c.Gold[2]);
    } else {
      img.Fill(x + 2, y + 3, 12, 4, c.Wood[3]);
      img.Fill(x + 7, y + 6, 2, 3, c.Gold[2]);
    }
  };
  chest(kChestClosed, false);
  chest(kChestOpen, true);
  {
    auto [x, y] = at(kBarrel);
    img.ShadedEllipse(x + 8, y + 9, 6, 6, c.Wood);
    img.Fill(x + 2, y + 6, 12, 1, c.Stone[1]);
    img.Fill(x + 2, y + 12, 12, 1, c.Stone[1]);
  }
  {
    auto [x, y] = at(kPot);
    img.ShadedEllipse(x + 8, y + 10, 5, 5, c.Farm);
    img.Fill(x + 6, y + 4, 4, 2, c.Farm[1]);
  }
  {
    auto [x, y] = at(kFlowerPot);
    img.Fill(x + 4, y + 10, 8, 5, c.Farm[2]);
    img.ShadedEllipse(x + 8, y + 7, 5, 3, c.Leaves);
    img.Set(x + 6, y + 6, c.Red);
    img.Set(x + 9, y + 5, c.Yellow);
  }
  {
    auto [x, y] = at(kLampTop);
    img.Fill(x + 5, y + 6, 6, 8, c.Outline);
    img.Fill(x + 6, y + 7, 4, 6, c.Fire[3]);
    img.Fill(x + 4, y + 5, 8, 1, c.Outline);
    // This stub uses the same two columns as kLampPost, whose post starts at row 0, so the two
    // tiles join when stacked.
    img.Fill(x + 7, y + 14, 2, 2, c.Outline);
  }
  {
    auto [x, y] = at(kLampPost);
    img.Fill(x + 7, y, 2, 15, c.Outline);
    img.Fill(x + 5, y + 14, 6, 2, c.Stone[1]);
  }
  {
    auto [x, y] = at(kRock);
    img.ShadedEllipse(x + 8, y + 10, 6, 5, c.Stone);
  }
}

}  // namespace

// Colours go into the picture's own palette, so the returned image carries the palette its pixels
// refer to.
TIndexedImage MakeChipSet() {
  TIndexedImage img(480, 256);
  TChipColours colours(img.Palette());
  DrawWater(img, colours);
  DrawAnimated(img, colours);
  DrawAutoTiles(img, colours);
  DrawLowerTiles(img, colours);
  DrawUpperTiles(img, colours);
  return img;
}

}  // namespace quorin::demo
