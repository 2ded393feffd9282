/*
 * Releases the map events whose start was requested, in list order and within one frame, and holds
 * the single request set that callers and scenes share.
 */
#include "world/FieldSeams.h"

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

TSceneRequests& SceneRequests() {
  static TSceneRequests requests;
  return requests;
}

}  // namespace quorin
