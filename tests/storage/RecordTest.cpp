#include <gtest/gtest.h>

#include <array>

#include "storage/Catalog.h"

namespace quorin {
namespace {

// A record with one member of every kind.
class TSample : public TCatalogBaseItem {
 public:
  int32_t Count = 0;
  int32_t Level = 0;
  uint16_t Small = 0;
  std::string Name;
  std::string File;
  uint8_t Flag = 0;
  uint8_t Kind = 0;
  std::array<uint8_t, 3> Triple{};
  uint16_t Mask = 0;
  TBytes Data;
  double Rate = 0;

  TSample() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.Integer(1, Count, 0);
    t.Integer(2, Level, 1, 0);  // Clear 1, left out at 0
    t.Integer(3, Small, 7);
    t.String(4, Name);
    t.String(5, File, EEmpty::Write, "(OFF)");
    t.Boolean(6, Flag, true);
    t.Fixed(7, Kind, 5);
    t.Fixed(8, Triple, 9);
    t.Fixed(9, Mask, uint16_t{0});
    t.Buffer(10, Data, {1, 0});
    t.Double(11, Rate, 1.5);
  }
};

// Only the chunks that cannot be left out: fixed, buffer and always-written text.
const TBytes kDefaultTail = {5, 5, '(', 'O', 'F', 'F', ')', 7,  1, 5, 8, 3,
                             9, 9, 9,   9,   2,   0,   0,   10, 2, 1, 0};

TEST(Record, ClearComesFromTheTable) {
  TSample s;
  s.Count = 4;
  s.Name = "x";
  s.Clear();
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Level, 1);
  EXPECT_EQ(s.Small, 7);
  EXPECT_EQ(s.Name, "");
  EXPECT_EQ(s.File, "(OFF)");
  EXPECT_EQ(s.Flag, 1);
  EXPECT_EQ(s.Kind, 5);
  EXPECT_EQ(s.Triple, (std::array<uint8_t, 3>{9, 9, 9}));
  EXPECT_EQ(s.Data, (TBytes{1, 0}));
  EXPECT_EQ(s.Rate, 1.5);
}

TEST(Record, OmissionFollowsTheWriteDefault) {
  TSample s;
  // Level keeps its Clear value 1, which differs from its omission default 0:
  // it is written. Every other omittable field is at its default.
  TBytes expected = {2, 1, 1};
  expected.insert(expected.end(), kDefaultTail.begin(), kDefaultTail.end());
  expected.push_back(0);
  EXPECT_EQ(s.Encode(), expected);

  s.Level = 0;  // equal to the omission default: left out
  s.Count = -1;
  expected = {1, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F};
  expected.insert(expected.end(), kDefaultTail.begin(), kDefaultTail.end());
  expected.push_back(0);
  EXPECT_EQ(s.Encode(), expected);
}

class TOnlyOmittable : public TCatalogBaseItem {
 public:
  int32_t A = 0;
  std::string B;
  uint8_t C = 0;
  TOnlyOmittable() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.Integer(1, A, 3);
    t.String(2, B);
    t.Boolean(3, C, false);
  }
};

TEST(Record, AllDefaultRecordIsTheEndMarkerAlone) {
  TOnlyOmittable r;
  EXPECT_EQ(r.Encode(), TBytes{0});
  r.A = 0;  // 0 is not this field's default: written as ID, 01, 00
  EXPECT_EQ(r.Encode(), (TBytes{1, 1, 0, 0}));
}

TEST(Record, RoundTripKeepsEveryKind) {
  TSample s;
  s.Count = 300;
  s.Level = -5;
  s.Small = 65535;
  s.Name = "\x83\x41\x83\x8b";  // Shift-JIS bytes stay as they are
  s.File = "";
  s.Flag = 2;  // raw byte kept
  s.Kind = 200;
  s.Triple = {1, 2, 3};
  s.Mask = 0x1234;
  s.Data = {9, 8, 7, 6, 5};
  s.Rate = -0.25;
  const TBytes bytes = s.Encode();
  TSample t;
  t.Decode(bytes);
  EXPECT_EQ(t.Count, 300);
  EXPECT_EQ(t.Level, -5);
  EXPECT_EQ(t.Small, 65535);
  EXPECT_EQ(t.Name, s.Name);
  EXPECT_EQ(t.File, "");
  EXPECT_EQ(t.Flag, 2);
  EXPECT_EQ(t.Kind, 200);
  EXPECT_EQ(t.Triple, s.Triple);
  EXPECT_EQ(t.Mask, 0x1234);
  EXPECT_EQ(t.Data, s.Data);
  EXPECT_EQ(t.Rate, -0.25);
  EXPECT_EQ(t.Encode(), bytes);

  TSample u;
  u.Assign(s);
  EXPECT_EQ(u.Encode(), bytes);
}

TEST(Record, FixedChunkIsLittleEndian) {
  TSample s;
  s.Mask = 0x0102;
  const TBytes bytes = s.Encode();
  const TBytes chunk = {9, 2, 0x02, 0x01};
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), chunk.begin(), chunk.end()), bytes.end());
}

TEST(Record, UnknownAndWrongLengthChunksAreSkipped) {
  TBytes data = {
      1,    1,    42,                   // Count = 42
      3,    3,    0x05, 0xEE, 0xEE,     // integer chunk longer than its number: 5, rest skipped
      4,    2,    'h',  'i',            // Name
      6,    2,    0,    0,              // boolean of length 2: skipped, keeps true
      7,    2,    1,    2,              // one-byte fixed chunk of length 2: skipped, keeps 5
      8,    3,    4,    5,    6,        // Triple
      12,   3,    1,    2,    3,        // unknown chunk
      0x83, 0x74, 2,    0xAA, 0xBB,     // unknown chunk 500
      9,    1,    0x7F,                 // two-byte fixed chunk of length 1: skipped
      11,   4,    0,    0,    0,    0,  // double of length 4: skipped
      0,
      0x55,  // after the end marker: not part of the record
  };

  TReader r(data);
  TSample s;
  s.LoadFromStream(r);
  EXPECT_EQ(r.Position(), data.size() - 1);
  EXPECT_EQ(s.Count, 42);
  EXPECT_EQ(s.Small, 5);
  EXPECT_EQ(s.Name, "hi");
  EXPECT_EQ(s.Flag, 1);
  EXPECT_EQ(s.Kind, 5);
  EXPECT_EQ(s.Triple, (std::array<uint8_t, 3>{4, 5, 6}));
  EXPECT_EQ(s.Mask, 0);
  EXPECT_EQ(s.Rate, 1.5);
}

TEST(Record, IntegerThatDoesNotEndInItsChunkKeepsItsDefault) {
  // Chunk 1 says one byte but its number continues (0x81): the following
  // chunk must not be taken as part of it.
  const TBytes data = {1, 1, 0x81, 2, 1, 9, 0};
  TSample s;
  s.Decode(data);
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Level, 9);
  // An empty integer chunk keeps the default too.
  TSample e;
  e.Decode(TBytes{2, 0, 0});
  EXPECT_EQ(e.Level, 1);
}

TEST(Record, HostileRecordsRaiseReadErrors) {
  const TBytes cases[] = {
      {},                                       // no end marker
      {1, 1, 5},                                // ends after a chunk
      {4, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},   // text length 4 GB
      {10, 0x84, 0x00, 1, 2},                   // buffer runs past the end
      {12, 0x8F, 0xFF, 0xFF, 0xFF, 0x70, 0},    // skip far beyond the end
      {1, 0x81},                                // length cut off
      {1, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 5, 0},  // integer chunk longer than the data
  };
  for (const auto& data : cases) {
    TSample s;
    EXPECT_THROW(s.Decode(data), EReadError) << ::testing::PrintToString(data);
  }
}

TEST(Record, ErrorNamesTheFileAndOffset) {
  const TBytes data = {1, 1, 5, 4, 9, 'a'};
  TSample s;
  try {
    s.Decode(data, "Map0001.lmu");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Source(), "Map0001.lmu");
    EXPECT_EQ(e.Offset(), 5u);  // where the 9-byte text should start
  }
  // A chunk of any kind that claims more bytes than the file holds is
  // reported where its data starts, not past the end of the file.
  for (const TBytes& bad : {TBytes{1, 1, 5, 7, 0x7F, 1, 2}, TBytes{99, 0x7F, 1, 2}}) {
    try {
      s.Decode(bad, "Map0001.lmu");
      FAIL();
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Offset(), bad.size() - 2);
      EXPECT_NE(std::string(e.what()).find("chunk longer than the data left"), std::string::npos);
    }
  }
}

// Nested record and custom chunk hooks.
class TOuter : public TCatalogBaseItem {
 public:
  TOnlyOmittable Inner;
  int32_t Width = 0;
  std::vector<uint8_t> Cells;
  TOuter() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.Integer(1, Width, 2);
    t.Object(2, Inner);
    t.Custom(3);
  }

 protected:
  void AfterClear() override { Cells.assign(static_cast<size_t>(Width), 0); }
  void ReadCustomChunk(int32_t, TReader& r, uint32_t length) override {
    if (length != static_cast<uint32_t>(Width)) return;  // size comes from Width
    r.ReadBytes(length, Cells);
  }
  void WriteCustomChunk(int32_t chunk, TWriter& w) override {
    w.WriteVarInt(chunk);
    w.WriteVarInt(static_cast<uint32_t>(Cells.size()));
    w.WriteBytes(Cells);
  }
};

TEST(Record, NestedRecordsAndCustomChunks) {
  TOuter o;
  EXPECT_EQ(o.Encode(), (TBytes{2, 1, 0, 3, 2, 0, 0, 0}));
  o.Width = 3;
  o.Cells = {7, 8, 9};
  o.Inner.B = "z";
  const TBytes bytes = o.Encode();
  EXPECT_EQ(bytes, (TBytes{1, 1, 3, 2, 4, 2, 1, 'z', 0, 3, 3, 7, 8, 9, 0}));
  TOuter p;
  p.Decode(bytes);
  EXPECT_EQ(p.Inner.B, "z");
  EXPECT_EQ(p.Cells, (std::vector<uint8_t>{7, 8, 9}));
  // A nested record that stops early: the rest of its chunk is skipped.
  TOuter q;
  q.Decode(TBytes{2, 4, 0, 0xEE, 0xEE, 0xEE, 1, 1, 4, 0});
  EXPECT_EQ(q.Width, 4);
}

// What lies inside a chunk is read within the chunk: a nested record whose
// data runs past its chunk's length is a read error where the chunk ends,
// rather than reading on into the chunks that follow.
TEST(Record, NestedRecordCannotReadPastItsChunk) {
  const struct {
    TBytes Data;
    uint64_t Offset;
  } cases[] = {
      {{2, 2, 2, 1, 'z', 0, 0}, 4},  // its text's byte lies after the chunk
      {{2, 3, 2, 1, 'z', 0}, 5},     // its end marker lies after the chunk
      {{2, 1, 1, 1, 9, 0}, 3},       // its integer chunk's length lies after it
  };
  for (const auto& c : cases) {
    TOuter o;
    try {
      o.Decode(c.Data);
      ADD_FAILURE() << ::testing::PrintToString(c.Data);
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Offset(), c.Offset) << ::testing::PrintToString(c.Data);
    }
  }
  TOuter o;
  o.Decode(TBytes{2, 4, 2, 1, 'z', 0, 0});  // exactly its chunk
  EXPECT_EQ(o.Inner.B, "z");
}

}  // namespace
}  // namespace quorin
