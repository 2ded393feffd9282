/*
 * Checks byte tables with IDs from 1, where an entry exists only up to the smaller of count and
 * buffer length, and little-endian entries indexed from 0, which read as 0 unless all their bytes
 * are present.
 */
#include <gtest/gtest.h>

#include "storage/ByteSet.h"

namespace quorin {
namespace {

TEST(ByteSet, IdInsideOnlyUpToTheSmallerOfCountAndLength) {
  const TBytes set = {1, 0, 1, 1};
  struct TCase {
    int64_t Count;
    int64_t Id;
    bool Inside;
    bool Contains;
  };
  const TCase cases[] = {
      {4, 1, true, true},   {4, 2, true, false},   {4, 4, true, true},
      {4, 5, false, false},                        // beyond the buffer
      {3, 4, false, false},                        // beyond the count chunk
      {9, 4, true, true},   {9, 5, false, false},  // count larger than the buffer
      {4, 0, false, false}, {4, -3, false, false}, {-1, 1, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ByteSetHasEntry(set, c.Count, c.Id), c.Inside) << c.Count << " " << c.Id;
    EXPECT_EQ(ByteSetContains(set, c.Count, c.Id), c.Contains) << c.Count << " " << c.Id;
  }
  // ID 2 exists, so its stored 0 is returned; ID 6 does not, so the fallback 7 is.
  EXPECT_EQ(ByteSetValue(set, 4, 2, 7), 0);
  EXPECT_EQ(ByteSetValue(set, 4, 6, 7), 7);
}

TEST(ByteSet, PutGrowsWithTheFillByte) {
  TBytes set;
  ByteSetPut(set, 3, 5, 2);
  EXPECT_EQ(set, (TBytes{2, 2, 5}));
  // IDs start at 1, so ID 0 must not add an entry.
  ByteSetPut(set, 0, 9);
  EXPECT_EQ(set.size(), 3u);
}

TEST(ByteSet, LittleEndianEntries) {
  const TBytes bytes = {0x34, 0x12, 0xFF, 0xFF, 0x01};
  EXPECT_EQ(LittleU16At(bytes, 0), 0x1234);
  EXPECT_EQ(LittleU16At(bytes, 1), 0xFFFF);
  EXPECT_EQ(LittleU16At(bytes, 2), 0);  // half an entry
  EXPECT_EQ(LittleU16At(bytes, -1), 0);
  EXPECT_EQ(LittleU32At(bytes, 0), 0xFFFF1234u);
  // Entry 1 would need bytes 4 to 7, but only byte 4 exists.
  EXPECT_EQ(LittleU32At(bytes, 1), 0u);
  TBytes out;
  SetLittleU16(out, 1, 0xABCD);
  EXPECT_EQ(out, (TBytes{0, 0, 0xCD, 0xAB}));
}

}  // namespace
}  // namespace quorin
