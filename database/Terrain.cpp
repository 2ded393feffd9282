/*
 * Lists the fields of a terrain with their chunk numbers and the defaults that Clear in the
 * constructor applies. The numbers skip in places and belong to the stored format, so a field must
 * keep its own.
 */
#include "database/Terrain.h"

namespace quorin {

void TLcfGroundItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Integer(2, Damage, 0);
  t.Integer(3, EncounterRate, 100);
  t.String(4, BackgroundName);
  t.Boolean(5, BoatPassable, false);
  t.Boolean(6, ShipPassable, false);
  // Airships start out allowed to pass and land, unlike boats and ships.
  t.Boolean(7, AirshipPassable, true);
  t.Boolean(9, AirshipLanding, true);
  t.Fixed(11, BushValue, uint8_t{0});
  t.Object(15, StepSound);
  t.Boolean(16, SoundOnDamageOnly, false);
  t.Integer(17, BackgroundKind, 0);
  t.String(21, FrameAName);
  t.Boolean(22, FrameAScrollH, false);
  t.Boolean(23, FrameAScrollV, false);
  t.Integer(24, FrameASpeedH, 0);
  t.Integer(25, FrameASpeedV, 0);
  t.Boolean(30, FrameBEnabled, false);
  t.String(31, FrameBName);
  t.Boolean(32, FrameBScrollH, false);
  t.Boolean(33, FrameBScrollV, false);
  t.Integer(34, FrameBSpeedH, 0);
  t.Integer(35, FrameBSpeedV, 0);
  t.Integer(40, SpecialConditions, 0);
  t.Integer(41, InitiativeChance, 15);
  t.Integer(42, BackAttackChance, 10);
  t.Integer(43, SurroundChance, 10);
  t.Integer(44, PincerChance, 5);
  t.Integer(45, Unused45, 0);
  t.Integer(46, GridTop, 120);
  // Stored in thousandths: 392 is 0.392 radian, and the depth of 16000 is 16 pixels.
  t.Integer(47, GridAngle, 392);
  t.Integer(48, GridDepth, 16000);
}

}  // namespace quorin
