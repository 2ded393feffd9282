#include "world/WorldLinks.h"

#include "world/GameServices.h"
#include "world/Hero.h"

namespace quorin {

TWorldLinks& WorldLinks() {
  static TWorldLinks instance;
  return instance;
}

void ConnectHeroServices() {
  TGameServices& services = GameServices();
  services.RefreshHeroGraphic = [] {
    if (TLcfgParty* hero = WorldLinks().Hero) hero->RefreshGraphic();
  };
  services.HeroFlying = [] {
    const TLcfgParty* hero = WorldLinks().Hero;
    return hero != nullptr && hero->Flying != 0;
  };
}

}  // namespace quorin
