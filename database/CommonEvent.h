/*
 * A common event adds a name, a start trigger and a switch condition to the command list it
 * inherits from the base page.
 */
#pragma once
// Common events: command lists started automatically, in parallel or by call.
#include <cstdint>
#include <string>

#include "database/BaseEventPage.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfCommonEventItem : public TLcfBaseEventPageItem {
 public:
  // These values are stored as they stand in chunk 11, so changing one changes the file format.
  static constexpr uint8_t kAutoStart = 3;
  static constexpr uint8_t kParallel = 4;
  static constexpr uint8_t kCalled = 5;

  std::string Name;
  uint8_t Trigger = kCalled;
  uint8_t SwitchCondition = 0;
  int32_t SwitchID = 1;

  TLcfCommonEventItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfCommonEvent : public TCatalogOf<TLcfCommonEventItem> {
 public:
  TLcfCommonEvent() : TCatalogOf("Common event") {}
};

}  // namespace quorin
