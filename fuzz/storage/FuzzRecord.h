/*
 * Ties each member to a chunk ID and its defaults through DescribeField, the one table a class
 * supplies for the shared record code in its base. Each record's constructor calls Clear itself,
 * because a virtual call made from a base constructor would not reach the override. The outer
 * record holds a nested record and a list of leaves, so decoding one input goes through three
 * levels. The IDs are part of the stored format: renumbering one changes what existing seeds mean.
 */
#pragma once
// A record with a member of every kind, a nested record and a nested catalog:
// what the single-record fuzz target reads.
#include <array>
#include <string>

#include "storage/Catalog.h"

namespace quorin::fuzz {

class TFuzzLeafItem : public TCatalogItem {
 public:
  int32_t Value = 0;
  std::string Text;
  TFuzzLeafItem() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    // The two numbers are a write-omission default and a Clear value that differ, so a first
    // rewrite may change the bytes.
    t.Integer(1, Value, 1, 0);
    t.String(2, Text);
  }
};

class TFuzzLeaves : public TCatalogOf<TFuzzLeafItem> {
 public:
  TFuzzLeaves() : TCatalogOf("Leaf") {}
};

class TFuzzNested : public TCatalogBaseItem {
 public:
  int32_t A = 0;
  uint8_t B = 0;
  TFuzzNested() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.Integer(1, A, 3);
    t.Boolean(2, B, true);
  }
};

class TFuzzRecord : public TCatalogBaseItem {
 public:
  int32_t Count = 0;
  int32_t Level = 1;
  uint16_t Small = 7;
  std::string Name;
  std::string File;
  uint8_t Flag = 1;
  uint8_t Kind = 5;
  std::array<uint8_t, 3> Triple{};
  std::array<uint16_t, 4> Words{};
  std::array<uint32_t, 2> Longs{};
  TBytes Data;
  double Rate = 0;
  TFuzzNested Nested;
  TFuzzLeaves Leaves;

  TFuzzRecord() { Clear(); }
  void DescribeField(TFieldTable& t) override {
    t.Integer(1, Count, 0);
    t.Integer(2, Level, 1, 0);
    t.Integer(3, Small, 7);
    t.String(4, Name);
    t.String(5, File, EEmpty::Write, "(OFF)");
    t.Boolean(6, Flag, true);
    t.Fixed(7, Kind, uint8_t{5});
    t.Fixed(8, Triple, uint8_t{9});
    t.Fixed(9, Words, uint16_t{0});
    t.Fixed(10, Longs, uint32_t{0});
    t.Buffer(11, Data, {1, 0});
    t.Double(12, Rate, 1.5);
    t.Object(13, Nested);
    t.Object(14, Leaves, 1);
  }
};

}  // namespace quorin::fuzz
