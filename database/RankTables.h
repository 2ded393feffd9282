#pragma once
// What actors and classes both carry: how strongly each state and each
// attribute affects them, as ranks A to E (0 to 4) by ID, and the rule that
// turns a rank into the rate a state or an attribute gives for it.
#include <array>
#include <cstdint>

#include "storage/ByteSet.h"
#include "storage/Catalog.h"

namespace quorin {

// The state and attribute ranks of an actor or a class (chunks 71 to 74).
class TLcfRankTables {
 public:
  int32_t StateRankCount = 0;
  TBytes StateRanks;
  int32_t AttributeRankCount = 0;
  TBytes AttributeRanks;

  // Rank 0..4 (A..E); 2 (C) for an ID outside the table.
  int StateRank(int32_t stateID) const;
  int AttributeRank(int32_t attributeID) const;

 protected:
  // The four chunks, in the record's table.
  void DescribeRanks(TFieldTable& t);
};

// The rate of rank 0..4 (A..E) among the five rates; outside for any other.
int32_t RateOfRank(int rank, const std::array<int32_t, 5>& rates, int32_t outside);

}  // namespace quorin
