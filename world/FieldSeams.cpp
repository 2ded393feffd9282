#include "world/FieldSeams.h"

#include <cstdio>

#include "maps/Map.h"
#include "world/Event.h"
#include "world/WorldLinks.h"

namespace quorin {

void TReleasingMapScripter::RunFrame() {
  TLcfgEvent* events = WorldLinks().Events;
  if (!events) return;
  for (int i = 0; i < static_cast<int>(events->Count()); ++i) {
    TLcfgEventItem& event = events->EventByIndex(i);
    if (!event.StartRequested) continue;
    event.ClearStartRequest();
    event.ScriptEnded();
  }
}

void TNoMapLayerGenerator::GenerateLayers(TLcfMap& map, int32_t /*heroX*/, int32_t /*heroY*/) {
  if (reported_) return;
  reported_ = true;
  std::fprintf(stderr,
               "quorin: map %d is generated, which this build cannot do yet; it keeps the "
               "layers of its file\n",
               static_cast<int>(map.ID));
}

TSceneRequests& SceneRequests() {
  static TSceneRequests requests;
  return requests;
}

}  // namespace quorin
