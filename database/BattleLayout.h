#pragma once
// The battle layout record: battle type, defeat handling, the battle command
// list and the automatic battle placement.
#include <cstdint>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

class TLcfGround;
class TLcfGroundItem;

class TLcfBattleCMDItem : public TCatalogItem {
 public:
  std::string Name;
  // 0 attack, 1 skill, 2 skill subset, 3 defend, 4 item, 5 escape; others act as 1.
  int32_t CommandType = 0;

  TLcfBattleCMDItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // The type the command acts as: an unknown type is a skill command.
  int32_t EffectiveType() const { return CommandType >= 0 && CommandType <= 5 ? CommandType : 1; }
};

class TLcfBattleCMD : public TCatalogOf<TLcfBattleCMDItem> {
 public:
  TLcfBattleCMD() : TCatalogOf("Battle command") {}
  // The skill type listed by a command of type 2: 4 + the number of type-2
  // commands before it in list order; -1 for a command of another type.
  int32_t SubsetSkillType(int32_t commandID) const;
};

// Inputs of the automatic placement: battle condition c (0 normal,
// 1 initiative, 2 back attack, 3 surround, 4 pincer), formation f, the
// terrain (none for terrain 0), figure count n (1..8) and index k (0..n-1),
// and the caller's horizontal offset o.
struct TPlacement {
  int Condition = 0;
  int Formation = 0;
  const TLcfGroundItem* Terrain = nullptr;
  int Count = 1;
  int Index = 0;
};

// The terrain whose grid the placement uses: none for an ID below 1; an ID
// the list does not hold raises its "not found" error.
const TLcfGroundItem* PlacementTerrain(const TLcfGround& terrains, int32_t terrainID);

class TLcfBattle : public TCatalogBaseItem {
 public:
  int32_t AutoPlacement = 0;
  int32_t DefeatHandling = 0;    // chunks 4 and 15
  int32_t Unused6 = 0;           // carried, not used by the player
  int32_t BattleType = 0;        // 0 traditional, 1 alternative, 2 gauge
  uint8_t Unused9 = 1;           // carried, not used by the player
  TLcfBattleCMD BattleCommands;  // Clear: one command with ID 1
  int32_t DefeatEvent = 1;
  int32_t SmallWindows = 0;
  uint8_t TransparentWindows = 0;
  uint8_t DefeatTeleport = 0;
  int32_t DefeatMap = 1;
  int32_t DefeatX = 0;
  int32_t DefeatY = 0;
  int32_t DefeatFacing = 0;

  TLcfBattle() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Automatic placement. Table lookups beyond 8 figures give 0.
  static int ActorPlacementX(const TPlacement& p, int offset);
  static int ActorPlacementY(const TPlacement& p);
  static int MonsterPlacementX(const TPlacement& p, int offset);
  static int MonsterPlacementY(const TPlacement& p);
  static int PlacementFacing(int condition, int index);
};

}  // namespace quorin
