/*
 * Looks up state and attribute ranks by ID, describes their four fields for the owning record, and
 * turns a rank into a rate.
 */
#include "database/RankTables.h"

namespace quorin {

namespace {

// Used for states as well as attributes here, whereas enemies fall back to 1 for states.
constexpr uint8_t kRankOutside = 2;  // C

}  // namespace

int TLcfRankTables::StateRank(int32_t stateID) const {
  return ByteSetValue(StateRanks, StateRankCount, stateID, kRankOutside);
}

int TLcfRankTables::AttributeRank(int32_t attributeID) const {
  return ByteSetValue(AttributeRanks, AttributeRankCount, attributeID, kRankOutside);
}

void TLcfRankTables::DescribeRanks(TFieldTable& t) {
  t.Integer(71, StateRankCount, 0);
  t.Buffer(72, StateRanks);
  t.Integer(73, AttributeRankCount, 0);
  t.Buffer(74, AttributeRanks);
}

// With rates 10, 20, 30, 40, 50, rank 2 gives 30; ranks -1 and 5 give the outside value.
int32_t RateOfRank(int rank, const std::array<int32_t, 5>& rates, int32_t outside) {
  return rank >= 0 && rank < static_cast<int>(rates.size()) ? rates[static_cast<size_t>(rank)]
                                                            : outside;
}

}  // namespace quorin
