#pragma once
// The menu's rule for the skill kinds that act on the field, shared by the
// skill list and the items that cast a skill.
#include <optional>

#include "database/Skills.h"

namespace quorin {

// For a teleport, escape or switch skill: whether the menu may use it now
// (teleport needs more than one entry, escape a map to go to, neither works
// while the hero flies). For any other kind: nullopt, the caller decides.
std::optional<bool> FieldKindSkillUsable(const TLcfSkillItem& skill);

}  // namespace quorin
