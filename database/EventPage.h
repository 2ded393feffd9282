/*
 * Models map events as nested records: an event list holds events, an event owns its page list,
 * and a page holds its start conditions and move route by value. Each record class overrides
 * DescribeField to list its fields and calls Clear in its constructor, so a new object starts from
 * defaults. The two list classes add typed access by position or by ID on top of the shared
 * catalog.
 */
#pragma once
// Map events: their pages with start conditions, graphic, movement settings,
// move route and command list.
#include <cstdint>
#include <string>

#include "database/BaseEventPage.h"
#include "database/MoveRoute.h"
#include "storage/Catalog.h"

namespace quorin {

// Start conditions of a map event page.
class TLcfEventCondition : public TCatalogBaseItem {
 public:
  // Bits of ConditionFlags.
  static constexpr uint8_t kSwitchA = 1 << 0;
  static constexpr uint8_t kSwitchB = 1 << 1;
  static constexpr uint8_t kVariable = 1 << 2;
  static constexpr uint8_t kItem = 1 << 3;
  static constexpr uint8_t kActor = 1 << 4;
  static constexpr uint8_t kTimer1 = 1 << 5;
  static constexpr uint8_t kTimer2 = 1 << 6;

  // One bit per condition, so several can be combined: switch A plus an item is 1 | 8 = 9. Zero
  // selects none of them; the operand fields below hold a value whether or not their bit is set.
  uint8_t ConditionFlags = 0;
  int32_t SwitchA = 1;
  int32_t SwitchB = 1;
  int32_t VariableID = 1;
  int32_t VariableValue = 0;
  int32_t ItemID = 1;
  int32_t ConditionActorID = 1;
  int32_t Timer1Seconds = 0;
  int32_t Timer2Seconds = 0;
  int32_t VariableCompare = 1;

  // Clear runs here because a virtual call made from a base constructor would not reach this
  // class's DescribeField.
  TLcfEventCondition() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

// One page of a map event; the item ID is the page number (1 first).
class TLcfEventPageItem : public TLcfBaseEventPageItem {
 public:
  TLcfEventCondition Condition;
  std::string CharsetName;
  int32_t CharsetIndex = 0;
  uint8_t Direction = 2;
  int32_t Pattern = 1;
  uint8_t Translucent = 0;
  uint8_t MoveType = 0;
  int32_t MoveFrequency = 3;
  uint8_t EventTrigger = 0;
  uint8_t Layer = 0;
  uint8_t NoOverlap = 0;
  uint8_t AnimationType = 0;
  int32_t MoveSpeed = 3;
  TLcfMoveRoute MoveRoute;

  TLcfEventPageItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfEventPage : public TCatalogOf<TLcfEventPageItem> {
 public:
  TLcfEventPage() : TCatalogOf("Event page") {}
  // Takes a position in the list, while PageByID takes the page number; the two must not be
  // interchanged.
  TLcfEventPageItem& PageAt(size_t index) { return ByIndex(index); }
  const TLcfEventPageItem& PageAt(size_t index) const { return ByIndex(index); }
  TLcfEventPageItem& PageByID(int32_t id) { return ByID(id); }
  const TLcfEventPageItem& PageByID(int32_t id) const { return ByID(id); }
};

// One map event.
class TLcfEventItem : public TCatalogItem {
 public:
  std::string Name;
  int32_t X = 0;
  int32_t Y = 0;
  TLcfEventPage Pages;

  TLcfEventItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfEvent : public TCatalogOf<TLcfEventItem> {
 public:
  TLcfEvent() : TCatalogOf("Event") {}
  TLcfEventItem& EventAt(size_t index) { return ByIndex(index); }
  const TLcfEventItem& EventAt(size_t index) const { return ByIndex(index); }
  TLcfEventItem& EventByID(int32_t id) { return ByID(id); }
  const TLcfEventItem& EventByID(int32_t id) const { return ByID(id); }
};

}  // namespace quorin
