#pragma once
// Terrain: step damage, encounter rate, vehicle passability, the battle
// background and the automatic battle placement grid.
#include <cstdint>
#include <string>

#include "database/Music.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfGroundItem : public TCatalogItem {
 public:
  std::string Name;
  int32_t Damage = 0;  // per step: above 0 damage, below 0 recovery
  int32_t EncounterRate = 100;
  std::string BackgroundName;
  uint8_t BoatPassable = 0;
  uint8_t ShipPassable = 0;
  uint8_t AirshipPassable = 1;
  uint8_t AirshipLanding = 1;
  uint8_t BushValue = 0;  // 0..3
  TLcfSound StepSound;
  uint8_t SoundOnDamageOnly = 0;
  int32_t BackgroundKind = 0;  // 0 the background image, 1 two scrolling frames
  std::string FrameAName;
  uint8_t FrameAScrollH = 0;
  uint8_t FrameAScrollV = 0;
  int32_t FrameASpeedH = 0;
  int32_t FrameASpeedV = 0;
  uint8_t FrameBEnabled = 0;
  std::string FrameBName;
  uint8_t FrameBScrollH = 0;
  uint8_t FrameBScrollV = 0;
  int32_t FrameBSpeedH = 0;
  int32_t FrameBSpeedV = 0;
  int32_t SpecialConditions = 0;  // 1 initiative, 2 back attack, 4 surround, 8 pincer
  int32_t InitiativeChance = 15;
  int32_t BackAttackChance = 10;
  int32_t SurroundChance = 10;
  int32_t PincerChance = 5;
  int32_t Unused45 = 0;  // carried, not used by the player
  int32_t GridTop = 120;
  int32_t GridAngle = 392;    // thousandths of a radian
  int32_t GridDepth = 16000;  // thousandths of a pixel

  TLcfGroundItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
};

class TLcfGround : public TCatalogOf<TLcfGroundItem> {
 public:
  TLcfGround() : TCatalogOf("Terrain") {}
};

}  // namespace quorin
