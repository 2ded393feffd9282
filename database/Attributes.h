#pragma once
// Attributes (physical or magical) with their damage rates per rank A..E.
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfAttribItem : public TCatalogItem {
 public:
  std::string Name;
  uint8_t AttributeType = 0;  // 0 physical, 1 magical
  int32_t RateA = 300;
  int32_t RateB = 200;
  int32_t RateC = 100;
  int32_t RateD = 50;
  int32_t RateE = 0;

  TLcfAttribItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Damage per cent for rank 0..4 (A..E); 0 for any other rank.
  int32_t RankRate(int rank) const;
};

class TLcfAttrib : public TCatalogOf<TLcfAttribItem> {
 public:
  TLcfAttrib() : TCatalogOf("Attribute") {}
};

}  // namespace quorin
