/*
 * Checks the variable-length integer format of TWriter and TReader in both directions, then how
 * reading fails. Numbers are stored as 7-bit groups, highest first, and a set high bit means
 * another group follows. Counted strings put such a number before their text, so an impossible
 * length must end in EReadError.
 */
#include <gtest/gtest.h>

#include <climits>

#include "storage/Stream.h"

namespace quorin {
namespace {

struct TVarIntCase {
  int32_t Value;
  TBytes Bytes;
};

TEST(VarInt, WritesAndReadsTheTable) {
  // 300 is 2 * 128 + 44, which gives 0x82 0x2C. Negative values are encoded as their unsigned
  // 32-bit pattern, so -1 needs five groups, the first holding just the top four bits (0x8F).
  const TVarIntCase cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {300, {0x82, 0x2C}},
      {16384, {0x81, 0x80, 0x00}},
      {-1, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {INT_MIN, {0x88, 0x80, 0x80, 0x80, 0x00}},
      {INT_MAX, {0x87, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    TWriter w;
    w.WriteVarInt(c.Value);
    EXPECT_EQ(w.Data(), c.Bytes) << c.Value;
    TReader r(c.Bytes);
    EXPECT_EQ(r.ReadVarInt(), c.Value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(VarInt, WithCountBytePrefixesTheLength) {
  TWriter w;
  w.WriteVarInt(int32_t{-1}, true);
  EXPECT_EQ(w.Data(), (TBytes{0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(VarInt, OverLongInputKeepsTheLow32Bits) {
  // Six groups: the top group (0x1F) is shifted out of 32 bits.
  const TBytes bytes = {0x9F, 0x80, 0x80, 0x80, 0x80, 0x05};
  TReader r(bytes);
  EXPECT_EQ(r.ReadVarUInt(), 5u);
  // Leading zero groups are not capped at five: all eight bytes are consumed.
  const TBytes zeros = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00};
  TReader z(zeros);
  EXPECT_EQ(z.ReadVarUInt(), 0u);
  EXPECT_TRUE(z.AtEnd());
}

TEST(VarInt, TruncatedInputIsAReadErrorWithItsOffset) {
  const TBytes bytes = {0x05, 0x81, 0x80};
  TReader r(bytes, "Quorin_RT.ldb");
  EXPECT_EQ(r.ReadVarUInt(), 5u);
  try {
    r.ReadVarUInt();
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Source(), "Quorin_RT.ldb");
    // The offset is where the failed number starts, not the end of the data at 3.
    EXPECT_EQ(e.Offset(), 1u);
    EXPECT_NE(std::string(e.what()).find("Quorin_RT.ldb"), std::string::npos);
  }
  EXPECT_EQ(r.Position(), 1u);  // a failed read does not move
}

TEST(Stream, CountedStringsAndLengthChecks) {
  TWriter w;
  w.WriteCountedString("LGMWOQBMHRM");
  // One length byte plus 11 characters.
  EXPECT_EQ(w.Data().size(), 12u);
  EXPECT_EQ(w.Data()[0], 11);
  TReader r(w.Data());
  EXPECT_EQ(r.ReadCountedString(), "LGMWOQBMHRM");

  // A length far beyond the data fails before anything is allocated.
  const TBytes huge = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'};
  TReader h(huge);
  EXPECT_THROW(h.ReadCountedString(), EReadError);
  TReader c(huge);
  EXPECT_THROW(c.ReadCount(2), EReadError);
}

}  // namespace
}  // namespace quorin
