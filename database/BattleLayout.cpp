/*
 * Describes the battle layout record and computes where actors and monsters stand when placed
 * automatically. Each X starts from Spread and each Y from SlopeY, which take their measures from
 * the terrain grid if there is one, otherwise from the formation. The tables are indexed by figure
 * count and figure index. The battle condition picks the table and decides whether the side is
 * mirrored.
 */
#include "database/BattleLayout.h"

#include <cmath>

#include "database/Terrain.h"

namespace quorin {

namespace {

constexpr int kMaxFigures = 8;

// Rows n = 1..8, entries k = 0..n-1, decimal fractions as stored.
constexpr double kSpread[kMaxFigures][kMaxFigures] = {
    {0.5},
    {0, 1},
    {0, 0.5, 1},
    {0, 0.33, 0.66, 1},
    {0, 0.25, 0.5, 0.75, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
constexpr double kStagger[kMaxFigures][kMaxFigures] = {
    {0.5},
    {0, 1},
    {0, 1, 0.5},
    {0, 0.75, 0.25, 1},
    {0, 0.5, 1, 0.25, 0.75},
    {0, 0.4, 0.8, 0.2, 0.6, 1},
    {0, 0.33, 0.66, 1, 0.25, 0.5, 1},
    {0, 0.28, 0.56, 0.84, 0.14, 0.42, 0.7, 0.98},
};
constexpr double kSplit[kMaxFigures][kMaxFigures] = {
    {0.5},
    {0.5, 0.5},
    {0, 0.5, 1},
    {0, 0, 1, 1},
    {0, 0.33, 0.5, 0.66, 1},
    {0, 0, 0.5, 0.5, 1, 1},
    {0, 0.25, 0.33, 0.5, 0.66, 0.75, 1},
    {0, 0, 0.33, 0.33, 0.66, 0.66, 1, 1},
};
// Extra X offset that splits monsters into columns: of five, the first three get 56 and the other
// two 8.
constexpr int kColumn[kMaxFigures][kMaxFigures] = {
    {0},
    {24, 0},
    {48, 48, 0},
    {48, 48, 0, 0},
    {56, 56, 56, 8, 8},
    {56, 56, 56, 8, 8, 0},
    {64, 64, 64, 64, 16, 16, 16},
    {64, 64, 64, 64, 16, 16, 16, 16},
};
// Both rows alternate by index; kSide tells the left figures from the right ones in surround and
// pincer.
constexpr int kRing[kMaxFigures] = {-1, 1, -1, 1, -1, 1, -1, 1};
constexpr int kSide[kMaxFigures] = {1, -1, 1, -1, 1, -1, 1, -1};

// Entry [n][k] of a table; 0 outside 1 <= n <= 8, 0 <= k < n.
template <class T>
T TableAt(const T (&table)[kMaxFigures][kMaxFigures], int n, int k) {
  // The unused tail of a row is zero-filled, and row n sits at n - 1.
  if (n < 1 || n > kMaxFigures || k < 0 || k >= n) return T{0};
  return table[n - 1][k];
}

template <class T>
T RowAt(const T (&row)[kMaxFigures], const TPlacement& p) {
  // The index is checked against the row's length, not the figure count, because one row serves
  // all counts.
  if (p.Count < 1 || p.Count > kMaxFigures || p.Index < 0 || p.Index >= kMaxFigures) return T{0};
  return row[p.Index];
}

// Horizontal spread W of the figure.
int Spread(const TPlacement& p) {
  double depth;
  if (p.Terrain)
    depth = p.Terrain->GridDepth;
  else
    depth = p.Formation == 2 ? 24000 : 16000;
  // With no terrain and formation 0, three figures get 16, 8 and 0: the fractions 0, 0.5 and 1 are
  // taken from 1 and scaled by 16000 / 1000. A failed lookup counts as 0 and so gives the full
  // depth.
  return static_cast<int>(std::trunc((1.0 - TableAt(kSpread, p.Count, p.Index)) * depth / 1000));
}

// Y0 + Trunc(sin(a / 1000) * 120 * r).
int SlopeY(const TPlacement& p, double r) {
  int top, angle;
  if (p.Terrain) {
    top = p.Terrain->GridTop;
    angle = p.Terrain->GridAngle;
  } else if (p.Formation == 2) {
    top = 132;
    angle = 196;
  } else {
    top = 112;
    angle = 392;
  }
  // The angle is in thousandths of a radian. For top 112 and angle 392, r = 1 adds 45 (45.8
  // truncated) and gives 157; r = 0 gives the top itself.
  return top + static_cast<int>(std::trunc(std::sin(angle / 1000.0) * 120 * r));
}

}  // namespace

const TLcfGroundItem* PlacementTerrain(const TLcfGround& terrains, int32_t terrainID) {
  if (terrainID < 1) return nullptr;
  return &terrains.ByID(terrainID);
}

void TLcfBattleCMDItem::DescribeField(TFieldTable& t) {
  t.String(1, Name, EEmpty::Write);
  t.Integer(2, CommandType, 0);
}

int32_t TLcfBattleCMD::SubsetSkillType(int32_t commandID) const {
  int32_t before = 0;
  for (const TLcfBattleCMDItem& command : *this) {
    // The test comes before the increment, so a command does not count itself. With types 0, 2, 3,
    // 2 the two subsets yield 4 and 5.
    if (command.ID == commandID) return command.CommandType == 2 ? 4 + before : -1;
    if (command.CommandType == 2) ++before;
  }
  return -1;
}

void TLcfBattle::DescribeField(TFieldTable& t) {
  t.Integer(2, AutoPlacement, 0);
  // Two numbers for one field: the later chunk wins, and a non-zero value
  // is written under both.
  t.Integer(4, DefeatHandling, 0);
  t.Integer(6, Unused6, 0);
  t.Integer(7, BattleType, 0);
  t.Boolean(9, Unused9, true);
  t.Object(10, BattleCommands, 1);
  t.Integer(15, DefeatHandling, 0);
  t.Integer(16, DefeatEvent, 1);
  t.Integer(20, SmallWindows, 0);
  t.Boolean(24, TransparentWindows, false);
  t.Boolean(25, DefeatTeleport, false);
  t.Integer(26, DefeatMap, 1);
  t.Integer(27, DefeatX, 0);
  t.Integer(28, DefeatY, 0);
  t.Integer(29, DefeatFacing, 0);
}

int TLcfBattle::ActorPlacementX(const TPlacement& p, int o) {
  const int w = Spread(p);
  switch (p.Condition) {
    case 2:
      return w + 48 - o;
    case 3:
      // Odd indexes take the mirror image across a width of 320: with w = 8 and o = 0, the right
      // side is 288 and the left 32.
      return RowAt(kSide, p) < 0 ? w + 24 + o : 296 - w - o;
    case 4:
      return 172 - o;
    default:
      return 296 - w - o;
  }
}

int TLcfBattle::ActorPlacementY(const TPlacement& p) {
  // In a surround, kSplit gives the two figures of a pair the same height on opposite sides: four
  // actors use 0, 0, 1, 1.
  const auto& table = p.Condition == 3 ? kSplit : kSpread;
  return SlopeY(p, TableAt(table, p.Count, p.Index));
}

int TLcfBattle::MonsterPlacementX(const TPlacement& p, int o) {
  const int w = Spread(p);
  switch (p.Condition) {
    case 2:
      // Mirror image of the default case across a width of 320.
      return 320 - (w + TableAt(kColumn, p.Count, p.Index) + o);
    case 3:
      // The spread and offset play no part here: even indexes stand at 144, odd ones at 176, and a
      // count out of range gives 160.
      return RowAt(kRing, p) * 16 + 160;
    case 4:
      return RowAt(kSide, p) < 0 ? w + 16 + o : 320 - (w + 16 + o);
    default:
      return w + TableAt(kColumn, p.Count, p.Index) + o;
  }
}

int TLcfBattle::MonsterPlacementY(const TPlacement& p) {
  const auto& table = p.Condition == 4 ? kSplit : kStagger;
  return SlopeY(p, TableAt(table, p.Count, p.Index));
}

int TLcfBattle::PlacementFacing(int condition, int index) {
  switch (condition) {
    case 1:
    case 2:
    case 3:
      return 1;
    case 4:
      // Even indexes give 1 and odd ones 0. Adding 2 before the second remainder keeps the result
      // from going negative for a negative index.
      return ((index + 1) % 2 + 2) % 2;
    default:
      return 0;
  }
}

}  // namespace quorin
