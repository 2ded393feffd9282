/*
 * Describes map events as a nest of records: an event holds its position and a list of pages, and
 * a page holds its start condition, appearance, movement and script. Each level binds its own
 * chunk numbers, so the same number can recur at different levels.
 */
#include "database/EventPage.h"

namespace quorin {

void TLcfEventCondition::DescribeField(TFieldTable& t) {
  t.Fixed(1, ConditionFlags, uint8_t{0});
  t.Integer(2, SwitchA, 1);
  t.Integer(3, SwitchB, 1);
  t.Integer(4, VariableID, 1);
  t.Integer(5, VariableValue, 0);
  t.Integer(6, ItemID, 1);
  t.Integer(7, ConditionActorID, 1, 0);
  t.Integer(8, Timer1Seconds, 0);
  t.Integer(9, Timer2Seconds, 0);
  t.Integer(10, VariableCompare, 1);
}

void TLcfEventPageItem::DescribeField(TFieldTable& t) {
  t.Object(2, Condition);
  t.String(21, CharsetName);
  t.Integer(22, CharsetIndex, 0);
  t.Fixed(23, Direction, uint8_t{2});
  t.Integer(24, Pattern, 1);
  t.Fixed(25, Translucent, uint8_t{0});
  t.Fixed(31, MoveType, uint8_t{0});
  t.Integer(32, MoveFrequency, 3);
  t.Fixed(33, EventTrigger, uint8_t{0});
  t.Fixed(34, Layer, uint8_t{0});
  t.Fixed(35, NoOverlap, uint8_t{0});
  t.Fixed(36, AnimationType, uint8_t{0});
  t.Integer(37, MoveSpeed, 3);
  t.Object(41, MoveRoute);
  // Chunk 51 is the script size and 52 its bytes.
  DescribeScript(t, 51, 52);
}

void TLcfEventItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Integer(2, X, 0);
  t.Integer(3, Y, 0);
  // A cleared event starts with one page.
  t.Object(5, Pages, 1);
}

}  // namespace quorin
