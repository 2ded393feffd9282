// The Clear value of every chunk of the map tree's and the map file's
// records, one table per class, from their chunk tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "maps/Map.h"
#include "maps/MapTree.h"
#include "tests/support/RecordDefaults.h"

namespace quorin {
namespace {

using testing::ExpectClearValues;
using testing::kCustom;
using testing::kNested;
using testing::Repeat;
using testing::TClearValue;
using testing::TItems;
using testing::TOmit;

TEST(MapDefaults, MapTreeEntry) {
  TLcfMapTreeItem entry;
  ExpectClearValues(entry, {{1, ""},
                            {2, 0},
                            {3, 0},
                            {4, 0},
                            {5, 0},
                            {6, 0},
                            {7, 0},
                            {11, 0},
                            {12, kNested},
                            {21, 0},
                            {22, ""},
                            {31, 0},
                            {32, 0},
                            {33, 0},
                            {41, TItems{0}},
                            {44, 25},
                            {51, Repeat(4, 0)}});
  TLcfEncountItem encounter;
  ExpectClearValues(encounter, {{1, 1, TOmit{0}}});
}

TEST(MapDefaults, StartPositions) {
  TLcfMapStartPosition start;
  std::vector<TClearValue> want;
  // The wanted ids are base + k, so the loops list 1 to 3, 11 to 13, 21 to 23 and 31 to 33: twelve
  // chunks that all clear to 0.
  for (int base : {0, 10, 20, 30})
    for (int k = 1; k <= 3; ++k) want.push_back({base + k, 0});
  ExpectClearValues(start, want);
}

TEST(MapDefaults, Map) {
  TLcfMap map;
  std::vector<TClearValue> want = {
      {1, 1},
      {2, 20},
      {3, 15},
      {11, 0},
      {31, 0},
      {32, ""},
      {33, 0},
      {34, 0},
      {35, 0},
      {36, 0},
      {37, 0},
      {38, 0},
      {40, 0},
      {41, 0},
      {42, 0},
      {48, 0},
      {49, 4},
      {50, 2, TOmit{1}},
      {60, Repeat(36, 0)},
      {61, Repeat(36, 0)},
      {62, Repeat(18, 0)},
      {71, kCustom},
      {72, kCustom},
      {81, TItems{0}},
      {91, 0},
  };
  // These two runs complete the table, 43 to 47 clearing to 0 and 51 to 56 to 1, and must be added
  // before want is handed over.
  for (int chunk = 43; chunk <= 47; ++chunk) want.push_back({chunk, 0});
  for (int chunk = 51; chunk <= 56; ++chunk) want.push_back({chunk, 1});
  // Both layers get sizes and cell values unlike the defaults first, so the checks at the end can
  // pass only if ExpectClearValues has reset this very map. A layer left alone would still measure
  // 5 x 4 or 3 x 3.
  map.Lower.Resize(5, 4);
  map.Lower.SetCell(0, 0, 7);
  map.Upper.Resize(3, 3);
  map.Upper.SetCell(1, 1, 7);
  ExpectClearValues(map, want);
  // The layers: 20 x 15, all 0 below and all 10000 above.
  ASSERT_EQ(map.Lower.Width(), 20);
  ASSERT_EQ(map.Lower.Height(), 15);
  ASSERT_EQ(map.Upper.Width(), 20);
  ASSERT_EQ(map.Upper.Height(), 15);
  const auto lower = map.Lower.Cells(), upper = map.Upper.Cells();
  // 300 is 20 x 15, so each count has to cover a whole layer. The 7s set above must be gone: one
  // leftover cell would bring the count down to 299.
  EXPECT_EQ(std::count(lower.begin(), lower.end(), 0), 300);
  EXPECT_EQ(std::count(upper.begin(), upper.end(), 10000), 300);
}

}  // namespace
}  // namespace quorin
