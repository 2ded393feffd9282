/*
 * Describes battler animation sets: poses, weapon strips and the set that owns both lists. A pose
 * also gets a built-in name from its ID, on clearing and when it first receives an ID.
 */
#include "database/BattlerAnimations.h"

namespace quorin {

namespace {

// Names the editor gives the first twelve poses; not shown during play.
constexpr const char* kPoseNames[12] = {
    "Idle",  "Right-hand attack", "Left-hand attack", "Skill",         "Dead",    "Damaged",
    "Dazed", "Defending",         "Walking left",     "Walking right", "Victory", "Item",
};

}  // namespace

void TLcfBattleMyCharacterItem::DescribeField(TFieldTable& t) {
  t.String(1, Name, EEmpty::Write);
  t.String(2, PoseFile, EEmpty::Write);
  t.Integer(3, PoseRow, 0);
  t.Integer(4, PoseKind, 0);
  t.Integer(5, PoseAnimation, 1);
}

void TLcfBattleMyCharacterItem::AfterClear() {
  // ID 1 takes entry 0, "Idle"; from ID 13 on the name is left as it is.
  if (ID >= 1 && ID <= 12) Name = kPoseNames[ID - 1];
}

void TLcfBattleMyCharacterItem::SetID(int32_t id) {
  // Read before the base call changes the ID. Renumbering a pose that already has an ID must not
  // overwrite its name.
  const bool fresh = ID == 0;
  TCatalogItem::SetID(id);
  if (fresh) AfterClear();
}

void TLcfCBAWeaponItem::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.String(2, WeaponFile);
  t.Integer(3, WeaponRow, 0);
}

void TLcfAnimation2Item::DescribeField(TFieldTable& t) {
  t.String(1, Name);
  t.Integer(2, AnimationSpeed, 20);
  t.Object(10, Poses, kBattlerPoseCount);
  t.Object(11, WeaponImages, kBattlerWeaponCount);
}

}  // namespace quorin
