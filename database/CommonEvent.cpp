/*
 * Binds a common event's name, trigger, switch condition and script to chunk numbers.
 */
#include "database/CommonEvent.h"

namespace quorin {

void TLcfCommonEventItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Fixed(11, Trigger, kCalled);
  t.Boolean(12, SwitchCondition, false);
  t.Integer(13, SwitchID, 1);
  DescribeScript(t, 21, 22);
}

}  // namespace quorin
