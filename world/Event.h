#pragma once
// Map events and common events at run time. A map event is a character
// whose look and behaviour come from its active page: the last page whose
// conditions hold. It moves by the page's move type, asks the map's
// interpreter to run its page when its trigger fires, and runs the page
// itself when the trigger is parallel. Common events hold the interpreter of
// a parallel common event.
#include <cstdint>
#include <functional>
#include <memory>

#include "storage/Catalog.h"
#include "world/Character.h"
#include "world/MapState.h"
#include "world/Scripters.h"

namespace quorin {

class TLcfCommonEventItem;
class TLcfEventCondition;
class TLcfEventItem;
class TLcfEventPageItem;
class TLcfMap;

// Page move types and the spinning animation.
namespace movetype {
inline constexpr int kFixed = 0, kRandom = 1, kUpDown = 2, kLeftRight = 3, kTowardHero = 4,
                     kAwayFromHero = 5, kCustom = 6;
}  // namespace movetype
inline constexpr int kAnimationSpin = 5;

// Whether every enabled condition of a page holds (switches and variables
// from the system state, items, actors and timers from the party).
bool PageConditionsMet(const TLcfEventCondition& condition);

class TLcfgEventItem : public TLcfgCharacter {
 public:
  TLcfgEventItem();
  void DescribeField(TFieldTable& t) override;

  // Map entry: the character reset, then position and pages from the map
  // file's event.
  void ResetFromMap(const TLcfEventItem& mapEvent, int32_t mapId);
  // Selects the active page and applies it when it changed.
  void RefreshPage();
  const TLcfEventPageItem* ActivePage() const { return page_; }
  int32_t ActivePageId() const;
  const TLcfEventItem* MapEvent() const { return mapEvent_; }

  // The map interpreter finished this event's script: the facing follows
  // the direction again and the event moves on.
  void ScriptEnded();
  // Picked up by the map interpreter.
  void ClearStartRequest() { StartRequested = 0; }

  // TLcfgCharacter
  bool HasActivePage() const override { return page_ != nullptr; }
  int Trigger() const override;
  bool IsStartRequested() const override { return StartRequested != 0; }
  bool Start(bool byKey) override;
  bool Step(int direction) override;
  void DecideMove() override;
  void UpdateFacing() override;
  void Update() override;
  void Draw(TKireloBoard& board) override;

  IEventScripter& ParallelScripter() { return *scripter_; }

  // Saved fields.
  uint8_t StartRequested = 0;
  int32_t OwnRouteIndex = 0;
  uint8_t StartedByKey = 0;

 protected:
  void AfterLoad(const TReader& reader) override;
  void ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) override;
  void WriteCustomChunk(int32_t chunk, TWriter& writer) override;

 private:
  void ApplyPage(const TLcfEventPageItem& page);
  void Relink();
  void MoveByType(int moveType, int32_t limit, bool& stepped);

  const TLcfEventItem* mapEvent_ = nullptr;
  const TLcfEventPageItem* page_ = nullptr;
  std::unique_ptr<IEventScripter> scripter_;
};

// The events of the current map, in ID order.
class TLcfgEvent : public TCatalogOf<TLcfgEventItem>, public IMapEvents {
 public:
  TLcfgEvent() : TCatalogOf("Map event") {}

  // IMapEvents
  TCatalog& List() override { return *this; }
  void Rebuild(TLcfMap& mapFile) override;

  // Saved events are taken only when the map file is the one the game was
  // saved on (the hero's saved map counter, read before, tells); otherwise
  // the fresh events stay.
  void LoadFromStream(TReader& reader) override;
  void LoadItem(TCatalogItem& item, TReader& reader) override;

  TLcfgEventItem& EventByIndex(int index) { return ByIndex(static_cast<size_t>(index)); }
  // Raises ENotFoundError for a missing ID.
  TLcfgEventItem& EventById(int32_t id) { return ByID(id); }
  // Every event re-chooses its page, in list order.
  void RefreshAll() override;
  // Some event asks for its start.
  bool AnyStartRequested() const;
};

class TLcfgCommonEventItem : public TCatalogItem {
 public:
  TLcfgCommonEventItem();
  void DescribeField(TFieldTable& t) override;

  // The database's common event of this ID (null when there is none).
  const TLcfCommonEventItem* Record() const;
  bool AutoStartReady() const;
  void RunParallelStep();
  IEventScripter& Scripter() { return *scripter_; }

 protected:
  void ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) override;
  void WriteCustomChunk(int32_t chunk, TWriter& writer) override;

 private:
  std::unique_ptr<IEventScripter> scripter_;
};

class TLcfgCommonEvent : public TCatalogOf<TLcfgCommonEventItem> {
 public:
  TLcfgCommonEvent() : TCatalogOf("Common event") {}

  // New game: items 1..n for the database's n common events.
  void Reset();
  // Saved states are taken only when the database is the one the game was
  // saved with (the hero's saved database counter tells); items missing
  // afterwards are created.
  void LoadFromStream(TReader& reader) override;

  // One step of every parallel common event, in ID order.
  void RunParallelSteps();
  bool AnyAutoStartReady() const;

 private:
  void CreateMissing();
};

}  // namespace quorin
