/*
 * Releases map events that asked to start by ending their script at once, and keeps the single
 * request record that callers share.
 */
#include "scenes/FieldSeams.h"

#include "world/Event.h"

namespace quorin {

void TReleasingMapScripter::RunFrame() {
  if (!events_) return;
  for (int i = 0; i < static_cast<int>(events_->Count()); ++i) {
    TLcfgEventItem& event = events_->EventByIndex(i);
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
