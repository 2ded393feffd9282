#pragma once
// Names of the switches and variables (shown by the debug scene; the number of
// items sets how many it lists).
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfSwitchItem : public TCatalogItem {
 public:
  std::string Name;
  TLcfSwitchItem() { Clear(); }
  void DescribeField(TFieldTable& t) override { t.String(1, Name); }
};

class TLcfSwitch : public TCatalogOf<TLcfSwitchItem> {
 public:
  TLcfSwitch() : TCatalogOf("Switch") {}
};

class TLcfVariableItem : public TCatalogItem {
 public:
  std::string Name;
  TLcfVariableItem() { Clear(); }
  void DescribeField(TFieldTable& t) override { t.String(1, Name); }
};

class TLcfVariable : public TCatalogOf<TLcfVariableItem> {
 public:
  TLcfVariable() : TCatalogOf("Variable") {}
};

}  // namespace quorin
