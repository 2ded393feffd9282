#include "world/MenuSkills.h"

#include "save/SaveData.h"
#include "world/GameServices.h"
#include "world/SystemState.h"

namespace quorin {

std::optional<bool> FieldKindSkillUsable(const TLcfSkillItem& skill) {
  const TLcfgSystem& system = SaveData().System;
  const TGameServices& services = GameServices();
  switch (skill.SkillType) {
    case 1:
      return system.TeleportAllowed && services.TeleportEntries() > 1 && !services.IsHeroFlying();
    case 2:
      return system.EscapeAllowed && services.EscapeMap() > 0 && !services.IsHeroFlying();
    case 3:
      return skill.UsableOnField != 0;
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
