#include "database/Attributes.h"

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
  switch (rank) {
    case 0:
      return RateA;
    case 1:
      return RateB;
    case 2:
      return RateC;
    case 3:
      return RateD;
    case 4:
      return RateE;
    default:
      return 0;
  }
}

}  // namespace quorin
