#pragma once
// Troops: the enemies met together, where they may be met, and their battle
// event pages.
#include <cstdint>
#include <string>

#include "database/BattleEventPage.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfMonGroupMonsterItem : public TCatalogItem {
 public:
  int32_t MonsterId = 1;
  int32_t MemberX = 0;  // centre of the figure when placed by hand
  int32_t MemberY = 0;
  uint8_t Invisible = 0;  // hidden until an event shows it

  TLcfMonGroupMonsterItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfMonGroupMonster : public TCatalogOf<TLcfMonGroupMonsterItem> {
 public:
  TLcfMonGroupMonster() : TCatalogOf("Troop member") {}
};

class TLcfMonGroupItem : public TCatalogItem {
 public:
  std::string Name;
  TLcfMonGroupMonster Members;
  int32_t AutoAlign = 0;
  int32_t TerrainSetSize = 0;
  TBytes TerrainSet;
  uint8_t RandomAppearance = 0;
  TLcfBattleEventPage Pages;  // Clear: one page with ID 1

  TLcfMonGroupItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Whether the troop may be met on a terrain; true outside the set.
  bool AllowsTerrain(int32_t terrainID) const;
};

class TLcfMonGroup : public TCatalogOf<TLcfMonGroupItem> {
 public:
  TLcfMonGroup() : TCatalogOf("Troop") {}
};

}  // namespace quorin
