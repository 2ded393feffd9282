#pragma once
// Per-actor battle animation data of a weapon or a skill: how the actor's
// figure moves and what it shows while striking. Keyed by actor ID.
#include <cstdint>

#include "storage/Catalog.h"

namespace quorin {

class TLcfCBADataItem : public TCatalogItem {
 public:
  int32_t Unused2 = 0;  // carried, not read by the player
  int32_t WeaponShowKind = 0;
  int32_t WeaponImage = 0;
  int32_t MovementKind = 0;
  int32_t MovementValue = 0;
  int32_t RangedImageValue = 0;
  uint8_t Ranged = 0;
  int32_t RangedValue = 0;
  int32_t RangedSpeed = 0;
  int32_t WeaponShowAnimation = 1;
  int32_t PoseRow = 3;

  TLcfCBADataItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfCBAData : public TCatalogOf<TLcfCBADataItem> {
 public:
  TLcfCBAData() : TCatalogOf("Actor animation entry") {}
};

}  // namespace quorin
