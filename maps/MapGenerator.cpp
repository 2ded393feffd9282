/*
 * Fills a map's two layers at random from the generator settings stored with the map. Each layer
 * gets its own TGenerator, which first draws a shuffled list of points from events, start
 * positions, the hero and random squares. The lower layer is planned in a grid where 0 is wall and
 * other values are tile codes, then Finish paints it with autotile shaping; the upper layer
 * receives 2 x 2 objects in the open-field mode. Both layers share one random source, upper first,
 * so adding or moving a draw changes what a given random sequence produces.
 */
#include "maps/MapGenerator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "maps/Map.h"
#include "maps/MapTree.h"

namespace quorin {

TGeneratorSettings TGeneratorSettings::Of(const TLcfMap& map) {
  TGeneratorSettings s;
  s.Mode = map.GeneratorMode;
  s.RoomWidth = map.GeneratorValueA;
  s.RoomHeight = map.GeneratorValueB;
  s.PassageWidth = map.GeneratorValueC;
  s.EdgeWall = map.GeneratorFlag(1) != 0;
  s.HighWalls = map.GeneratorFlag(2) != 0;
  s.FloorVariant1 = map.GeneratorFlag(3) != 0;
  s.FloorVariant2 = map.GeneratorFlag(4) != 0;
  s.ObjectB = map.GeneratorFlag(5) != 0;
  s.ObjectC = map.GeneratorFlag(6) != 0;
  // Tiles 0 to 5 serve the lower layer: wall, two wall faces, floor and two floor variants. Tiles
  // 6 to 17 are three upper-layer objects of four tiles each.
  for (int i = 0; i < 18; ++i) s.Tiles[static_cast<size_t>(i)] = map.GeneratorTile(i);
  return s;
}

namespace {

struct TPoint {
  int32_t X = 0, Y = 0;
};

// One signed value per cell of the layer.
class TGrid {
 public:
  TGrid(int32_t width, int32_t height, int32_t fill)
      : width_(width), cells_(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
  int32_t& operator()(int32_t x, int32_t y) {
    // Row by row and without a bounds check; callers keep x and y inside.
    return cells_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  }

 private:
  int32_t width_;
  std::vector<int32_t> cells_;
};

// Marks of the rooms-and-corridors mode: untouched, or 30000 + a point's index.
constexpr int32_t kUntouched = -1;
constexpr int32_t kFirstMark = 30000;

// Clockwise order, so (r + 2) % 4 is the opposite direction; kDx and kDy follow it.
constexpr int kUp = 0, kRight = 1, kDown = 2, kLeft = 3;
constexpr int32_t kDx[4] = {0, 1, 0, -1};
constexpr int32_t kDy[4] = {-1, 0, 1, 0};

// Serves one run on one layer. It holds references, so layer, settings, links and random source
// must outlive it, and the layer must be at least 3 x 4.
class TGenerator {
 public:
  TGenerator(TLcfMapLayer& layer, const TGeneratorSettings& settings, const TAutotileLinks& links,
             TRandom& random)
      : layer_(layer),
        s_(settings),
        links_(links),
        random_(random),
        w_(layer.Width()),
        h_(layer.Height()),
        g_(w_, h_, 0) {}

  void Run(bool isUpper, const TGeneratorPlaces& places) {
    MakePoints(places);
    if (isUpper)
      Upper();
    else
      Lower();
  }

 private:
  uint16_t T(int i) const { return s_.Tiles[static_cast<size_t>(i)]; }
  // Callers rely on a result from 0 to n - 1, for example as an index into points_.
  int32_t Draw(int32_t n) { return random_.Next(static_cast<uint32_t>(n)); }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  int32_t WallRows() const { return s_.HighWalls ? 2 : 1; }

  void MakePoints(const TGeneratorPlaces& places) {
    const size_t events = places.Events ? places.Events->Count() : 0;
    // At least five points follow the events: one for the hero, three for start positions and one
    // that stays random. A 20 x 15 map without events has exactly five, as 35 / 100 is 0.
    const size_t n = events + static_cast<size_t>((w_ + h_) / 100) + 5;
    points_.assign(n, TPoint{});
    // Event squares keep off the map edge. Squares outside the map (bad
    // data) are brought onto it first.
    for (size_t i = 0; i < events; ++i) {
      const TLcfEventItem& event = places.Events->EventAt(i);
      points_[i] = {std::clamp(event.X, 1, w_ - 2), std::clamp(event.Y, 1, h_ - 2)};
    }
    // On a 20 x 15 map x falls in 1 to 18 and y in 2 to 13. The hero and start slots are drawn as
    // well and overwritten below when they apply.
    for (size_t i = events; i < n; ++i) {
      points_[i].X = Draw(w_ - 2) + 1;
      points_[i].Y = Draw(h_ - 3) + 2;
    }
    if (places.Tree && places.MapID > 0) {
      const TLcfMapStartPosition& start = places.Tree->StartPosition;
      for (int v = 1; v <= 3; ++v)
        if (start.StartMap(v) == places.MapID)
          points_[events + static_cast<size_t>(v)] = OnMap(start.StartX(v), start.StartY(v));
    }
    // A negative HeroX means no hero, and the slot keeps its random square.
    if (places.HeroX >= 0) points_[events] = OnMap(places.HeroX, places.HeroY);
    // Mixes the kinds of points, because passages and corridors join them in list order.
    for (size_t j = 0; j < n; ++j)
      std::swap(points_[j], points_[static_cast<size_t>(Draw(static_cast<int32_t>(n)))]);
  }

  // Unlike event squares, these may lie on the map edge, so code that looks around a point must
  // check Inside.
  TPoint OnMap(int32_t x, int32_t y) const {
    return {std::clamp(x, 0, w_ - 1), std::clamp(y, 0, h_ - 1)};
  }

  // --- Upper layer: objects of 2 x 2 tiles on the open field --------------------

  void Upper() {
    layer_.Fill();
    if (s_.Mode != kGenerateOpenField) return;
    // Points count as taken, which keeps objects off events and start positions.
    for (const TPoint& p : points_) g_(p.X, p.Y) = 1;
    bool place = false;  // kept from cell to cell
    // Stopping at w_ - 3 and h_ - 3 keeps the second column and row of an object off the right and
    // bottom edges.
    for (int32_t y = WallRows(); y <= h_ - 3; ++y)
      for (int32_t x = 1; x <= w_ - 3; ++x) {
        PlaceObject(x, y, 0, 32, place);
        if (s_.ObjectB) PlaceObject(x, y, 1, 64, place);
        if (s_.ObjectC) PlaceObject(x, y, 2, 128, place);
      }
  }

  void PlaceObject(int32_t x, int32_t y, int object, int32_t chance, bool& place) {
    const int first = 6 + 4 * object;
    if (Draw(chance) == 0) place = true;
    if (g_(x, y) != 0) place = false;
    // Which tile of the object asks for each of the other three cells to
    // be free: B asks with the tile that covers it, A and C with the one
    // before it.
    const int shift = object == 1 ? 1 : 0;
    const TPoint others[3] = {{x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (int i = 0; i < 3; ++i) {
      // An object tile that is the upper default makes no demand, so an object may overlap a taken
      // cell with an empty part.
      if (T(first + i + shift) != kUpperDefaultTile && g_(others[i].X, others[i].Y) != 0)
        place = false;
    }
    if (!place) return;
    // Same order as the object's tiles: upper left, upper right, lower left, lower right.
    const TPoint cells[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
    for (int i = 0; i < 4; ++i) {
      layer_.SetCell(cells[i].X, cells[i].Y, T(first + i));
      g_(cells[i].X, cells[i].Y) = T(first + i);
    }
  }

  // --- Lower layer --------------------------------------------------------------

  void Lower() {
    std::fill(layer_.Cells().begin(), layer_.Cells().end(), T(0));
    switch (s_.Mode) {
      case kGeneratePassages:
        Connect();
        break;
      case kGenerateRooms:
        RoomsAndCorridors();
        break;
      case kGenerateMaze:
        Maze();
        break;
      case kGenerateOpenField:
        // Leaves column 0 and the top one or two rows as wall. The right column and bottom row are
        // floor until EdgeWall closes them in Finish.
        for (int32_t y = WallRows(); y <= h_ - 1; ++y)
          for (int32_t x = 1; x <= w_ - 1; ++x) g_(x, y) = T(3);
        break;
      default:  // an unknown mode lays out nothing but the places
        break;
    }
    Finish();
  }

  void Ring(int32_t value) {
    for (int32_t x = 0; x < w_; ++x) g_(x, 0) = g_(x, h_ - 1) = value;
    for (int32_t y = 0; y < h_; ++y) g_(0, y) = g_(w_ - 1, y) = value;
  }

  // Passages through the points in order, each starting where the last left off.
  void Connect() {
    TPoint from = points_[0];
    for (size_t j = 0; j + 1 < points_.size(); ++j) from = Passage(from, points_[j + 1]);
  }

  // Floor from s to t along one row and one column; returns where the next
  // passage starts.
  TPoint Passage(TPoint s, TPoint t) {
    // The draw is skipped when the points share a row or column. From (2,3) to (6,8), straight
    // runs along row 3 and then column 6; otherwise the floor follows column 2 and row 8.
    const bool straight = s.X == t.X || s.Y == t.Y || Draw(2) == 0;
    const TPoint left = s.X < t.X ? s : t;
    const TPoint right = s.X < t.X ? t : s;
    TPoint next = t;
    const int32_t row = straight ? left.Y : right.Y;
    const int32_t column = straight ? right.X : left.X;
    for (int32_t x = left.X; x <= right.X; ++x) {
      g_(x, row) = T(3);
      // Lets the next passage branch off partway along the row. When several cells hit, the
      // rightmost wins.
      if (straight && Draw(16) == 15) next = {x, row};
    }
    for (int32_t y = std::min(s.Y, t.Y); y <= std::max(s.Y, t.Y); ++y) g_(column, y) = T(3);
    return next;
  }

  void RoomsAndCorridors() {
    // Marks tell a corridor's own cells from those of earlier ones, which floor codes in g_ could
    // not.
    TGrid marks(w_, h_, kUntouched);
    for (size_t j = 0; j + 1 < points_.size(); ++j) {
      const int32_t mark = kFirstMark + static_cast<int32_t>(j);
      const TPoint a = points_[j], b = points_[j + 1];
      auto corridor = [&](int32_t x, int32_t y) {
        const int32_t k = marks(x, y);
        // Meeting another corridor or room puts a room at the crossing. It carries this corridor's
        // mark, so the cells that follow inside it do not start further rooms.
        if (k != kUntouched && k != mark) Room(marks, {x, y}, mark);
        marks(x, y) = mark;
      };
      // Both loops stop short of their end. The corner belongs to the second loop, and b is
      // covered by the rooms placed below.
      for (int32_t x = a.X; x != b.X; x += a.X < b.X ? 1 : -1) corridor(x, a.Y);
      for (int32_t y = a.Y; y != b.Y; y += a.Y < b.Y ? 1 : -1) corridor(b.X, y);
    }
    for (size_t j = 0; j < points_.size(); ++j)
      Room(marks, points_[j], kFirstMark + static_cast<int32_t>(j));
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x) g_(x, y) = marks(x, y) != kUntouched ? T(3) : 0;
  }

  void Room(TGrid& marks, TPoint c, int32_t mark) {
    // Each side reaches half the size plus 0 or 1 from the centre: a width of 4 gives 5 to 7
    // columns. Clipping to the map also bounds the loops for huge sizes.
    const int64_t halfW = s_.RoomWidth / 2, halfH = s_.RoomHeight / 2;
    const int64_t left = std::max<int64_t>(0, c.X - Draw(2) - halfW);
    const int64_t top = std::max<int64_t>(0, c.Y - Draw(2) - halfH);
    const int64_t right = std::min<int64_t>(w_ - 1, c.X + Draw(2) + halfW);
    const int64_t bottom = std::min<int64_t>(h_ - 1, c.Y + Draw(2) + halfH);
    for (int64_t y = top; y <= bottom; ++y)
      for (int64_t x = left; x <= right; ++x)
        marks(static_cast<int32_t>(x), static_cast<int32_t>(y)) = mark;
  }

  void Maze() {
    // A temporary floor border: walkers stop at floor, so it keeps them off the map edge until the
    // last Ring turns it back into wall.
    Ring(T(3));
    const bool wide = s_.PassageWidth > 0;
    const int32_t rows = s_.HighWalls ? (wide ? 6 : 8) : (wide ? 5 : 6);
    // Without a floor tile nothing is carved and the ring would not hold
    // the walkers in.
    if (T(3) != 0) {
      // Walks start on a lattice with columns 4 apart and rows apart by the row step. With a width
      // of 20 the columns are 1, 5, 9, 13 and 17, and the leftward walks start at 17.
      for (int32_t y = 1; y < h_ - 1; y += rows) {
        Walk({1, y}, kRight, rows);
        Walk({(w_ - 2) / 4 * 4 + 1, y}, kLeft, rows);
      }
      for (int32_t x = 1; x < w_ - 1; x += 4) {
        Walk({x, 1}, kDown, rows);
        Walk({x, (h_ - 2) / rows * rows + 1}, kUp, rows);
      }
    }
    // Comes after the walks, since its floor would stop them early; it joins the points whatever
    // the walks left between them.
    Connect();
    Ring(0);
  }

  // Carves runs of rows rows or 4 columns until it meets floor.
  void Walk(TPoint at, int start, int32_t rows) {
    // The direction a run may not take, so a walk never turns back into cells it has just carved.
    int back = (start + 2) % 4;
    for (bool first = true;; first = false) {
      // Draws 4 to 7 also mean the start direction, which gives it 5 chances in 8. A first run in
      // another direction ends the walk before anything is carved.
      int r = Draw(8);
      if (r > 3) r = start;
      if (r == back) r = (r + 1) % 4;
      if (first && r != start) return;
      back = (r + 2) % 4;
      const int32_t length = r == kUp || r == kDown ? rows : 4;
      for (int32_t i = 0; i < length; ++i) {
        const int32_t x = at.X + kDx[r] * i, y = at.Y + kDy[r] * i;
        // Each step turns a fresh cell into floor, so the walk must end, either at the border or
        // where it joins existing floor.
        if (!Inside(x, y) || g_(x, y) != 0) return;
        g_(x, y) = T(3);
      }
      at = {at.X + kDx[r] * length, at.Y + kDy[r] * length};
    }
  }

  void Paint(int32_t x, int32_t y, int32_t code) {
    PaintTile(layer_, x, y, static_cast<uint16_t>(code), links_);
  }

  void Finish() {
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x) Paint(x, y, T(0));
    // Ascending order matters: each cell reads its neighbour before that one is changed, so floor
    // grows by exactly one cell. Going the other way would smear it across the whole row or
    // column.
    if (s_.PassageWidth > 0) {
      // Passages grow one cell left and one cell up.
      for (int32_t y = 1; y <= h_ - 1; ++y)
        for (int32_t x = 1; x <= w_ - 2; ++x)
          if (g_(x + 1, y) != 0) g_(x, y) = g_(x + 1, y);
      for (int32_t y = 1; y <= h_ - 2; ++y)
        for (int32_t x = 1; x <= w_ - 1; ++x)
          if (g_(x, y + 1) != 0) g_(x, y) = g_(x, y + 1);
    }
    for (const TPoint& p : points_)
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          if ((dx != 0 || dy != 0) && Inside(p.X + dx, p.Y + dy)) g_(p.X + dx, p.Y + dy) = T(3);
    if (s_.EdgeWall) Ring(0);
    // Set after the ring, so that a start or hero square on the map edge stays floor even with
    // EdgeWall.
    for (const TPoint& p : points_) g_(p.X, p.Y) = T(3);
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x) {
        if (g_(x, y) != T(3)) continue;
        // Drawn for each plain floor cell even when both variants are off. Variant 1 gets 3 cells
        // in 16 and variant 2 gets 1 in 16.
        const int32_t r = Draw(16);
        if (r >= 1 && r <= 3 && s_.FloorVariant1) g_(x, y) = T(4);
        if (r == 4 && s_.FloorVariant2) g_(x, y) = T(5);
      }
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x)
        if (g_(x, y) != 0) Paint(x, y, g_(x, y));
    // Has to follow the floor painting, because it paints over wall cells and reads the finished
    // grid.
    WallFaces();
  }

  // The wall rows directly above a floor show their face.
  void WallFaces() {
    for (int32_t y = 1; y <= h_ - 1; ++y)
      for (int32_t x = 0; x < w_; ++x) {
        if (g_(x, y) == 0 || g_(x, y - 1) != 0) continue;
        // A wall one row thick has no room for a face and is painted as floor. The grid stays as
        // it was, so later rows still see the wall.
        int32_t face = y >= 2 && g_(x, y - 2) != 0 ? T(3) : T(1);
        int32_t second = -1;
        // High walls need two rows: with floor at y = 5 and wall at 2 to 4, row 4 gets tile 1 and
        // row 3 tile 2. If row 2 is floor, both are painted as floor instead.
        if (s_.HighWalls && y >= 2 && g_(x, y - 2) == 0) {
          second = T(2);
          if (y >= 3 && g_(x, y - 3) != 0) second = face = T(3);
        }
        Paint(x, y - 1, face);
        if (second >= 0) Paint(x, y - 2, second);
      }
  }

  TLcfMapLayer& layer_;
  const TGeneratorSettings& s_;
  const TAutotileLinks& links_;
  TRandom& random_;
  // Declared before g_, whose constructor uses both; members are initialised in declaration order.
  const int32_t w_, h_;
  TGrid g_;
  std::vector<TPoint> points_;
};

}  // namespace

void GenerateLayer(TLcfMapLayer& layer, bool isUpper, const TGeneratorSettings& settings,
                   const TGeneratorPlaces& places, const TAutotileLinks& links, TRandom& random) {
  // Smaller layers stay untouched: the random points need w_ - 2 and h_ - 3 to be at least 1.
  if (layer.Width() < 3 || layer.Height() < 4) return;
  TGenerator(layer, settings, links, random).Run(isUpper, places);
}

void GenerateMapLayers(TLcfMap& map, const TLcfMapTree* tree, int32_t heroX, int32_t heroY,
                       const TAutotileLinks& links, TRandom& random) {
  const TGeneratorSettings settings = TGeneratorSettings::Of(map);
  // The hero's square is left at -1 for the upper layer and filled in for the lower one, so
  // objects may cover it.
  TGeneratorPlaces places{&map.Events, tree, map.ID, -1, -1};
  GenerateLayer(map.Upper, true, settings, places, links, random);
  places.HeroX = heroX;
  places.HeroY = heroY;
  GenerateLayer(map.Lower, false, settings, places, links, random);
}

}  // namespace quorin
