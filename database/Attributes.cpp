/*
 * Ties an attribute's name, type and five rates to numbered fields, and looks up a rank's rate by
 * passing them in order A to E.
 */
#include "database/Attributes.h"

#include "database/RankTables.h"

namespace quorin {

void TLcfAttribItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Fixed(2, AttributeType, uint8_t{0});
  t.Integer(11, RateA, 300);
  t.Integer(12, RateB, 200);
  t.Integer(13, RateC, 100);
  t.Integer(14, RateD, 50);
  t.Integer(15, RateE, 0);
}

int32_t TLcfAttribItem::RankRate(int rank) const {
  return RateOfRank(rank, {RateA, RateB, RateC, RateD, RateE}, 0);
}

}  // namespace quorin
