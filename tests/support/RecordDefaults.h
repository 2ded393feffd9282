#pragma once
// Checks a record's Clear values, chunk by chunk, against a table of literal
// expected values. The record's fields are first scrambled through its own
// chunk table, so a field that Clear leaves alone shows up; every chunk of the
// table needs an expected value and every expected chunk must be in the table.
//
//   TLcfMusic music;
//   ExpectClearValues(music, {{1, "(OFF)", kWrittenEmpty}, {2, 0}, {3, 100},
//                             {4, 100}, {5, 50}});
//
// Integer and boolean rows are also checked for the value that leaves them out
// on write: the Clear value unless an Omit is given (kAlways: never left out).
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Catalog.h"

namespace quorin::testing {

struct TOmit {
  int32_t Value;
};
// An integer whose write-omission default is the largest 32-bit integer.
inline constexpr TOmit kAlways{INT32_MAX};
// An integer written whatever it holds (its omission default follows it).
struct TNeverOmitted {};
inline constexpr TNeverOmitted kNeverOmitted{};

// Strings: written even when empty, or either way (the table leaves it open).
struct TWrittenEmpty {};
inline constexpr TWrittenEmpty kWrittenEmpty{};
struct TEitherWay {};
inline constexpr TEitherWay kEitherWay{};

// A nested record (checked by its own table) and a chunk read by the class.
struct TNested {};
inline constexpr TNested kNested{};
struct TCustom {};
inline constexpr TCustom kCustom{};

// A nested catalog holding items 1..Count.
struct TItems {
  uint32_t Count;
};

// The elements of a buffer (bytes) or of a fixed-size chunk (its element type).
struct TElements {
  std::vector<uint32_t> Values;
};
inline TElements Elements(std::initializer_list<uint32_t> values) {
  return {std::vector<uint32_t>(values)};
}
inline TElements Repeat(size_t count, uint32_t value) {
  return {std::vector<uint32_t>(count, value)};
}
// A fixed-size chunk of that many elements whose Clear values the table
// leaves to the implementation.
struct TAnyElements {
  size_t Count;
};
inline TElements operator+(TElements a, const TElements& b) {
  a.Values.insert(a.Values.end(), b.Values.begin(), b.Values.end());
  return a;
}

// The expected Clear value of one chunk.
struct TClearValue {
  enum class EKind {
    Integer,
    Real,
    Text,
    Elements,
    AnyElements,
    Nested,
    NestedValues,
    Items,
    Custom
  };

  TClearValue(int32_t chunk, int value) : Chunk(chunk), Kind(EKind::Integer), Integer(value) {
    Omit = value;
  }
  TClearValue(int32_t chunk, int value, TOmit omit)
      : Chunk(chunk), Kind(EKind::Integer), Integer(value) {
    Omit = omit.Value;
  }
  TClearValue(int32_t chunk, int value, TNeverOmitted)
      : Chunk(chunk), Kind(EKind::Integer), Integer(value) {}
  TClearValue(int32_t chunk, double value) : Chunk(chunk), Kind(EKind::Real), Real(value) {}
  TClearValue(int32_t chunk, std::string_view text) : Chunk(chunk), Kind(EKind::Text), Text(text) {
    WrittenEmpty = false;
  }
  TClearValue(int32_t chunk, std::string_view text, TWrittenEmpty)
      : Chunk(chunk), Kind(EKind::Text), Text(text) {
    WrittenEmpty = true;
  }
  TClearValue(int32_t chunk, std::string_view text, TEitherWay)
      : Chunk(chunk), Kind(EKind::Text), Text(text) {}
  TClearValue(int32_t chunk, TElements elements)
      : Chunk(chunk), Kind(EKind::Elements), Values(std::move(elements.Values)) {}
  TClearValue(int32_t chunk, TAnyElements any)
      : Chunk(chunk), Kind(EKind::AnyElements), Count(any.Count) {}
  TClearValue(int32_t chunk, TNested) : Chunk(chunk), Kind(EKind::Nested) {}
  TClearValue(int32_t chunk, std::vector<TClearValue> nested)
      : Chunk(chunk), Kind(EKind::NestedValues), NestedValues(std::move(nested)) {}
  TClearValue(int32_t chunk, TItems items) : Chunk(chunk), Kind(EKind::Items), Count(items.Count) {}
  TClearValue(int32_t chunk, TCustom) : Chunk(chunk), Kind(EKind::Custom) {}

  int32_t Chunk;
  EKind Kind;
  int64_t Integer = 0;
  double Real = 0;
  std::string Text;
  std::vector<uint32_t> Values;
  size_t Count = 0;
  // A nested record with values of its own (it differs from its class's Clear).
  std::vector<TClearValue> NestedValues;
  // Integers: the write-omission default; empty when never left out.
  std::optional<int32_t> Omit;
  // Strings: written even when empty; empty when the table leaves it open.
  std::optional<bool> WrittenEmpty;
};

namespace record_defaults {

inline std::vector<TCatalogVarData> Rows(TCatalogBaseItem& record) {
  std::vector<TCatalogVarData> rows;
  TFieldTable table(TFieldTable::EMode::Read, &rows);
  record.DescribeField(table);
  return rows;
}

inline size_t Width(EStorage storage) {
  switch (storage) {
    case EStorage::I8:
    case EStorage::U8:
      return 1;
    case EStorage::I16:
    case EStorage::U16:
      return 2;
    default:
      return 4;
  }
}

inline uint32_t Element(const TCatalogVarData& row, size_t index) {
  const auto* base = static_cast<const uint8_t*>(row.Pointer) + index * Width(row.Storage);
  switch (Width(row.Storage)) {
    case 1:
      return *base;
    case 2: {
      uint16_t v;
      std::memcpy(&v, base, 2);
      return v;
    }
    default: {
      uint32_t v;
      std::memcpy(&v, base, 4);
      return v;
    }
  }
}

// Gives every field of the record and of its nested records a value no
// Clear value uses.
inline void Scramble(TCatalogBaseItem& record) {
  for (const TCatalogVarData& row : Rows(record)) {
    switch (row.Kind) {
      case EVarKind::Integer:
        std::memset(row.Pointer, 0x5A, Width(row.Storage));
        break;
      case EVarKind::Boolean:
        *static_cast<uint8_t*>(row.Pointer) = 0x5A;
        break;
      case EVarKind::Double:
        *static_cast<double*>(row.Pointer) = 12345.5;
        break;
      case EVarKind::String:
        *static_cast<std::string*>(row.Pointer) = "scrambled";
        break;
      case EVarKind::Buffer:
        *static_cast<TBytes*>(row.Pointer) = {0x5A, 0x5A, 0x5A};
        break;
      case EVarKind::Fixed:
        std::memset(row.Pointer, 0x5A, row.Size);
        break;
      case EVarKind::Object:
      case EVarKind::ObjectAlt:
        if (row.IsCatalog)
          static_cast<TCatalog*>(row.Pointer)->SetCount(3);
        else
          Scramble(*static_cast<TCatalogBaseItem*>(row.Pointer));
        break;
      default:
        break;
    }
  }
}

void ExpectValues(TCatalogBaseItem& record, const std::vector<TClearValue>& expected);

inline void ExpectRow(const TCatalogVarData& row, const TClearValue& want) {
  SCOPED_TRACE("chunk " + std::to_string(row.Chunk));
  using EKind = TClearValue::EKind;
  switch (want.Kind) {
    case EKind::Integer:
      if (row.Kind == EVarKind::Integer || row.Kind == EVarKind::Boolean) {
        const int32_t value = row.Kind == EVarKind::Integer
                                  ? LoadStoredInt(row.Pointer, row.Storage)
                                  : *static_cast<const uint8_t*>(row.Pointer);
        EXPECT_EQ(value, want.Integer);
        if (want.Omit) {
          EXPECT_EQ(row.IntDefault, *want.Omit) << "write-omission default";
        } else {
          EXPECT_NE(row.IntDefault, value) << "never left out on write";
        }
      } else if (row.Kind == EVarKind::Fixed) {
        ASSERT_EQ(row.Size, Width(row.Storage)) << "a fixed chunk of several elements";
        EXPECT_EQ(Element(row, 0), static_cast<uint32_t>(want.Integer));
      } else {
        ADD_FAILURE() << "not an integer, boolean or one-element fixed chunk";
      }
      return;
    case EKind::Real:
      ASSERT_EQ(row.Kind, EVarKind::Double);
      EXPECT_EQ(*static_cast<const double*>(row.Pointer), want.Real);
      EXPECT_EQ(row.DoubleDefault, want.Real) << "write-omission default";
      return;
    case EKind::Text:
      ASSERT_EQ(row.Kind, EVarKind::String);
      EXPECT_EQ(*static_cast<const std::string*>(row.Pointer), want.Text);
      if (want.WrittenEmpty) {
        EXPECT_EQ(row.OmitWhenEmpty, !*want.WrittenEmpty) << "omitted when empty";
      }
      return;
    case EKind::Elements: {
      std::vector<uint32_t> have;
      if (row.Kind == EVarKind::Buffer) {
        for (uint8_t b : *static_cast<const TBytes*>(row.Pointer)) have.push_back(b);
      } else {
        ASSERT_EQ(row.Kind, EVarKind::Fixed);
        for (size_t i = 0; i < row.Size / Width(row.Storage); ++i) have.push_back(Element(row, i));
      }
      EXPECT_EQ(have, want.Values);
      return;
    }
    case EKind::AnyElements:
      ASSERT_EQ(row.Kind, EVarKind::Fixed);
      EXPECT_EQ(row.Size / Width(row.Storage), want.Count);
      return;
    case EKind::Nested:
      EXPECT_TRUE(row.Kind == EVarKind::Object || row.Kind == EVarKind::ObjectAlt);
      EXPECT_FALSE(row.IsCatalog);
      return;
    case EKind::NestedValues:
      ASSERT_TRUE(row.Kind == EVarKind::Object && !row.IsCatalog);
      ExpectValues(*static_cast<TCatalogBaseItem*>(row.Pointer), want.NestedValues);
      return;
    case EKind::Items: {
      ASSERT_TRUE(row.IsCatalog);
      const auto& list = *static_cast<const TCatalog*>(row.Pointer);
      ASSERT_EQ(list.Count(), want.Count);
      for (size_t i = 0; i < want.Count; ++i)
        EXPECT_EQ(list.ItemAt(i).ID, static_cast<int32_t>(i + 1));
      return;
    }
    case EKind::Custom:
      EXPECT_EQ(row.Kind, EVarKind::Custom);
      return;
  }
}

// Compares every chunk of the record with its expected value.
inline void ExpectValues(TCatalogBaseItem& record, const std::vector<TClearValue>& expected) {
  const std::vector<TCatalogVarData> rows = Rows(record);
  std::vector<bool> used(expected.size(), false);
  for (const TCatalogVarData& row : rows) {
    size_t i = 0;
    while (i < expected.size() && expected[i].Chunk != row.Chunk) ++i;
    if (i == expected.size()) {
      ADD_FAILURE() << "chunk " << row.Chunk << " has no expected Clear value";
      continue;
    }
    used[i] = true;
    ExpectRow(row, expected[i]);
  }
  for (size_t i = 0; i < expected.size(); ++i)
    if (!used[i]) ADD_FAILURE() << "chunk " << expected[i].Chunk << " is not in the table";
}

}  // namespace record_defaults

// Scrambles the record (nested records too), clears it and compares every
// chunk with its expected value. A record that keeps encoded copies of its
// data (refreshed when it is written) is written first with asWritten.
enum class EAsWritten { No, Yes };
inline void ExpectClearValues(TCatalogBaseItem& record, const std::vector<TClearValue>& expected,
                              EAsWritten asWritten = EAsWritten::No) {
  record_defaults::Scramble(record);
  record.Clear();
  if (asWritten == EAsWritten::Yes) record.Encode();
  record_defaults::ExpectValues(record, expected);
}

}  // namespace quorin::testing
