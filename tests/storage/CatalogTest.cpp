#include <gtest/gtest.h>

#include "storage/Catalog.h"

namespace quorin {
namespace {

class TThing : public TCatalogItem {
 public:
  std::string Name;
  int32_t Power = 0;
  TThing() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.String(1, Name);
    t.Integer(2, Power, 10);
  }
};

class TThings : public TCatalogOf<TThing> {
 public:
  TThings() : TCatalogOf("Thing") {}
};

std::vector<int32_t> Ids(const TThings& list) {
  std::vector<int32_t> ids;
  for (const TThing& t : list) ids.push_back(t.ID);
  return ids;
}

TEST(Catalog, FindRequireDeleteOnSparseIds) {
  TThings list;
  list.Require(1).Name = "a";
  list.Require(2).Name = "b";
  list.Require(5).Name = "e";
  ASSERT_NE(list.Find(5), nullptr);
  EXPECT_EQ(list.Find(5)->Name, "e");
  EXPECT_EQ(list.Find(3), nullptr);
  EXPECT_EQ(list.Find(6), nullptr);
  EXPECT_EQ(list.Find(0), nullptr);

  TThing& three = list.Require(3);
  EXPECT_EQ(three.Power, 10);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3, 5}));
  EXPECT_EQ(&list.Require(3), &three);  // an existing item is returned

  list.Delete(2);  // later IDs move down by one
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(&list.ByID(2), &three);
  EXPECT_EQ(list.ByID(4).Name, "e");
  list.Delete(9);  // absent: nothing happens
  EXPECT_EQ(list.Count(), 3u);

  EXPECT_EQ(list.Append().ID, 5);
  EXPECT_THROW(list.ByID(3), ENotFoundError);
  EXPECT_THROW(list.ByIndex(4), ENotFoundError);
  try {
    list.ByID(77);
    ADD_FAILURE() << "no error raised";
  } catch (const ENotFoundError& e) {
    EXPECT_STREQ(e.what(), "Thing 77 not found.");
  }
  list.SetCount(3);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.ByIndex(0).Name, "");
  // Already 1..3: the same items, back to their Clear values.
  list.ByID(2).Name = "x";
  list.ByID(2).Power = 3;
  list.SetCount(3);
  EXPECT_EQ(list.ByID(2).Name, "");
  EXPECT_EQ(list.ByID(2).Power, 10);
}

TEST(Catalog, EncodingAndRoundTrip) {
  TThings list;
  EXPECT_EQ(list.Encode(), TBytes{0});
  list.Require(1).Name = "a";
  list.Require(300).Power = 0;
  const TBytes bytes = list.Encode();
  EXPECT_EQ(bytes, (TBytes{2, 1, 1, 1, 'a', 0, 0x82, 0x2C, 2, 1, 0, 0}));
  TThings copy;
  copy.Decode(bytes);
  EXPECT_EQ(Ids(copy), (std::vector<int32_t>{1, 300}));
  EXPECT_EQ(copy.ByID(300).Power, 0);
  EXPECT_EQ(copy.ByID(300).Name, "");

  TThings assigned;
  assigned.Require(9);
  assigned.Assign(list);
  EXPECT_EQ(assigned.Encode(), bytes);
}

TEST(Catalog, UnorderedAndRepeatedIdsAreSortedLastWins) {
  // IDs 3, 1, 3: the second item 3 replaces the first entirely.
  const TBytes bytes = {3, 3, 1, 1, 'x', 2, 1, 7, 0, 1, 0, 3, 1, 1, 'y', 0};
  TThings list;
  list.Decode(bytes);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(list.ByID(3).Name, "y");
  EXPECT_EQ(list.ByID(3).Power, 10);
}

TEST(Catalog, HostileCatalogsFailQuicklyAndLeaveTheListEmpty) {
  const TBytes cases[] = {
      {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0},             // four billion items in 2 bytes
      {3, 1, 0, 2, 0},                                  // count 3, two items
      {1, 1, 1, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0},  // item text of 4 GB
      {1, 1, 2, 1},                                     // item cut inside a chunk
  };
  for (const auto& data : cases) {
    TThings list;
    list.SetCount(2);
    EXPECT_THROW(list.Decode(data), EReadError) << ::testing::PrintToString(data);
    EXPECT_EQ(list.Count(), 0u);
  }
}

// Count, then that many empty items numbered 1..count.
TBytes EmptyItems(uint32_t count) {
  TWriter w;
  w.WriteVarInt(count);
  for (uint32_t id = 1; id <= count; ++id) {
    w.WriteVarInt(id);
    w.WriteByte(0);
  }
  return w.Take();
}

TEST(Catalog, CountAboveTheListLimitFailsBeforeBuildingItems) {
  TThings list;
  list.SetMaxCount(3);
  list.Decode(EmptyItems(3));  // at the limit: loads
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.ByID(2).Power, 10);

  // 300 takes two bytes (82 2C) and fits in the bytes left; the error points
  // at the count, the first byte after the five leading ones.
  TBytes data = {9, 9, 9, 9, 9};
  const TBytes items = EmptyItems(300);
  data.insert(data.end(), items.begin(), items.end());
  TReader reader(data, "Things");
  reader.Seek(5);
  try {
    list.LoadFromStream(reader);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Offset(), 5u);
    EXPECT_EQ(e.Reason(), "count 300 is above the limit of 3 for the Thing list");
  }
  EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
}  // namespace quorin
