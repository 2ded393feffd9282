/*
 * Binds a troop page's trigger conditions and script to their chunk numbers, each with its default
 * value.
 */
#include "database/BattleEventPage.h"

namespace quorin {

void TLcfBattleEventTrigger::DescribeField(TFieldTable& t) {
  t.Fixed(1, TriggerFlags, uint16_t{0});
  t.Integer(2, TriggerSwitchA, 1);
  t.Integer(3, TriggerSwitchB, 1);
  t.Integer(4, TriggerVariableID, 1);
  t.Integer(5, TriggerVariableValue, 0);
  t.Integer(6, TurnInterval, 0);
  t.Integer(7, TurnBase, 0);
  t.Integer(8, FatigueMin, 0);
  // Upper limits default to 100 and lower limits to 0, so a range left unset spans 0 to 100.
  t.Integer(9, FatigueMax, 100);
  t.Integer(10, EnemyIndex, 0);
  t.Integer(11, EnemyHPMin, 0);
  t.Integer(12, EnemyHPMax, 100);
  t.Integer(13, ActorIndexHP, 1);
  t.Integer(14, ActorHPMin, 0);
  t.Integer(15, ActorHPMax, 100);
  t.Integer(16, EnemyTurnIndex, 0);
  t.Integer(17, EnemyTurnInterval, 0);
  t.Integer(18, EnemyTurnBase, 0);
  t.Integer(19, ActorTurnID, 1);
  t.Integer(20, ActorTurnInterval, 0);
  t.Integer(21, ActorTurnBase, 0);
  t.Integer(22, CommandActorID, 1);
  t.Integer(23, CommandID, 1);
}

void TLcfBattleEventPageItem::DescribeField(TFieldTable& t) {
  t.Object(2, Trigger);
  // Chunk 11 holds the script size and chunk 12 the script bytes, both handled by the base class.
  DescribeScript(t, 11, 12);
}

}  // namespace quorin
