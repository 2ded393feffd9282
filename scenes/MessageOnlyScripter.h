#pragma once
// Stand-in for the map's interpreter until the real one is built. Started
// events are released at once, as TReleasingMapScripter does; an event the
// hero spoke to (started with the decision key) first has the text of its
// page's message commands queued, one window page per command, and queued
// pages are shown in the message window the way the map's interpreter shows
// them. No other command runs.
#include "world/FieldSeams.h"

namespace quorin {

class TLcfMessagePool;
class TLcfMessageWindow;

class TMessageOnlyMapScripter final : public IMapScripter {
 public:
  // Both must outlive this object.
  TMessageOnlyMapScripter(TLcfMessagePool& pool, TLcfMessageWindow& window)
      : pool_(pool), window_(window) {}
  bool IsRunning() const override { return false; }
  void RunFrame() override;
  void Reset() override {}
  TCatalogBaseItem* SaveRecord() override { return nullptr; }

 private:
  TLcfMessagePool& pool_;
  TLcfMessageWindow& window_;
  TReleasingMapScripter releasing_;
};

}  // namespace quorin
