/*
 * Answers for three skill kinds from the linked run-time objects, where an absent system state or
 * teleport list means no and an absent hero counts as not flying.
 */
#include "world/MenuSkills.h"

#include "world/Hero.h"
#include "world/SystemState.h"
#include "world/Teleport.h"
#include "world/WorldLinks.h"

namespace quorin {

std::optional<bool> FieldKindSkillUsable(const TLcfSkillItem& skill) {
  const TWorldLinks& links = WorldLinks();
  const TLcfgSystem* system = links.System;
  const bool flying = links.Hero && links.Hero->IsFlying();
  switch (skill.SkillType) {
    case 1:
      return system && system->TeleportAllowed && links.Teleport && links.Teleport->Count() > 1 &&
             !flying;
    case 2:
      return system && system->EscapeAllowed && links.Teleport &&
             links.Teleport->EscapeTarget().MapID > 0 && !flying;
    case 3:
      // Here neither the system's permissions nor flying matter.
      return skill.UsableOnField != 0;
    default:
      return std::nullopt;
  }
}

}  // namespace quorin
