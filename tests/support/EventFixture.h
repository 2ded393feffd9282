#pragma once
// A code-built game with the event family in place: the map state keeps
// TLcfgEvent, the hero and vehicles are linked, the map file is loaded by
// Start(). Frame() runs the characters as the field does.
#include "tests/support/WorldTestSetup.h"
#include "world/Event.h"

namespace quorin::testing {

class TEventTest : public TMapTest<TLcfgEvent> {
 protected:
  void SetUp() override { SetUpMapTest(77); }

  void LinkEvents() override {
    Map.SetEvents(&Events);
    WorldLinks().Events = &Events;
  }

  void Frame() override {
    for (int i = 0; i < Map.CharacterCount(); ++i) Map.CharacterAt(i).UpdatedThisFrame = 0;
    Input.Poll();
    for (int i = 0; i < Map.CharacterCount(); ++i) Map.CharacterAt(i).Update();
  }
  TLcfgEventItem& Event(int32_t id) { return Events.EventById(id); }
  TLcfgSystem& System() { return SaveData().System; }
};

// A page whose command list holds one message line (so it can start).
inline TLcfEventPageItem& WithCommands(TLcfEventPageItem& page) {
  fixture::TScript(page.Commands).Line(10110, {}, "Hi");
  return page;
}

}  // namespace quorin::testing
