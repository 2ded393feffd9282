/*
 * Runs the events of the current map and the common events of the database. A map event shows the
 * highest page whose conditions hold; that page supplies its look, its way of moving and its
 * commands. Each frame, Update first runs a parallel page's script and then the shared character
 * update, whose move decision may step, follow a route or request a start. A request only sets
 * flags here, and ScriptEnded later releases the pause. Loading lays saved values over events
 * freshly built from the map, so the world state that page conditions read must already be in
 * place.
 */
#include "world/Event.h"

#include "base/Random.h"
#include "database/CommonEvent.h"
#include "database/DataBase.h"
#include "database/EventPage.h"
#include "maps/Map.h"
#include "world/Hero.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// Chunk numbers under which a scripter's record is nested, first in a map event and then in a
// common event.
constexpr int32_t kParallelScriptChunk = 108;
constexpr int32_t kCommonScriptChunk = 1;

bool ScriptRunning() {
  return WorldLinks().IsScriptRunning();
}

// Variable on the left: 0 equal, 1 greater or equal, 2 less or equal,
// 3 greater, 4 less, 5 not equal; any other operator counts as met.
bool Compare(int32_t left, int32_t op, int32_t right) {
  switch (op) {
    case 0:
      return left == right;
    case 1:
      return left >= right;
    case 2:
      return left <= right;
    case 3:
      return left > right;
    case 4:
      return left < right;
    case 5:
      return left != right;
    default:
      return true;
  }
}

// A command list holds something beyond its terminating line.
bool HasCommands(const TLcfEventScriptList& commands) {
  return commands.Count() > 1;
}

void ReadScripterRecord(IEventScripter& scripter, TReader& reader, uint32_t length) {
  if (TCatalogBaseItem* record = scripter.SaveRecord()) {
    // The nested record gets a reader limited to the chunk's length, so it cannot read into the
    // fields that follow.
    TReader part = reader.Sub(reader.Position(), length);
    record->LoadFromStream(part);
  }
}

void WriteScripterRecord(IEventScripter& scripter, int32_t chunk, TWriter& writer) {
  TCatalogBaseItem* record = scripter.SaveRecord();
  if (!record) return;
  // The length stands before the data, so the record is written to a scratch buffer first to learn
  // its size. A scripter without a record leaves no chunk at all.
  TWriter scratch;
  record->SaveToStream(scratch);
  writer.WriteVarInt(static_cast<uint32_t>(chunk));
  writer.WriteVarInt(static_cast<uint32_t>(scratch.Data().size()));
  writer.WriteBytes(scratch.Data());
}

}  // namespace

// Every flagged condition must hold, and unflagged ones are ignored, so a page without flags
// always qualifies. Without the system state a switch counts as off and a variable as 0; without
// the party its conditions fail.
bool PageConditionsMet(const TLcfEventCondition& c) {
  const TWorldLinks& links = WorldLinks();
  const TLcfgSystem* system = links.System;
  const TLcfgPartyInfo* party = links.PartyInfo;
  const uint8_t f = c.ConditionFlags;
  if ((f & TLcfEventCondition::kSwitchA) && !(system && system->GetSwitch(c.SwitchA))) return false;
  if ((f & TLcfEventCondition::kSwitchB) && !(system && system->GetSwitch(c.SwitchB))) return false;
  if (f & TLcfEventCondition::kVariable) {
    const int32_t value = system ? system->GetVariable(c.VariableID) : 0;
    if (!Compare(value, c.VariableCompare, c.VariableValue)) return false;
  }
  if ((f & TLcfEventCondition::kItem) && !(party && party->HasItem(c.ItemID))) return false;
  if ((f & TLcfEventCondition::kActor) && !(party && party->IsMember(c.ConditionActorID)))
    return false;
  // A timer condition holds at or below its limit: with a limit of 10 seconds it is met at 10, 3
  // and 0, but not at 11.
  if ((f & TLcfEventCondition::kTimer1) && !(party && party->TimerSeconds(0) <= c.Timer1Seconds))
    return false;
  if ((f & TLcfEventCondition::kTimer2) && !(party && party->TimerSeconds(1) <= c.Timer2Seconds))
    return false;
  return true;
}

// --- TLcfgEventItem -------------------------------------------------------------

TLcfgEventItem::TLcfgEventItem() : scripter_(MakeEventScripter()) {
  Clear();
}

void TLcfgEventItem::DescribeField(TFieldTable& t) {
  TLcfgCharacter::DescribeField(t);
  t.Boolean(101, StartRequested, false);
  t.Integer(102, OwnRouteIndex, 0);
  t.Boolean(103, StartedByKey, false);
  t.Custom(kParallelScriptChunk);
}

void TLcfgEventItem::ResetFromMap(const TLcfEventItem& mapEvent, int32_t mapId) {
  // Clearing page_ makes the refresh at the end see a change and apply the whole page, even if the
  // same page was active before. The map's record is kept by pointer, so it must outlive this
  // event or be replaced through Relink.
  Clear();
  page_ = nullptr;
  scripter_->Reset();
  mapEvent_ = &mapEvent;
  MapID = mapId;
  X = WithinReach(mapEvent.X);
  Y = WithinReach(mapEvent.Y);
  StartRequested = 0;
  OwnRouteIndex = 0;
  StartedByKey = 0;
  RefreshPage();
}

void TLcfgEventItem::Relink() {
  mapEvent_ = nullptr;
  if (const TLcfMap* file = WorldLinks().MapFile)
    mapEvent_ = static_cast<const TLcfEventItem*>(file->Events.Find(ID));
  // A page of an event that is gone cannot stay active.
  if (!mapEvent_) page_ = nullptr;
}

void TLcfgEventItem::AfterLoad(const TReader& reader) {
  TLcfgCharacter::AfterLoad(reader);
  // The record pointer must be current before pages are tested. If the page found is already the
  // active one, the refresh returns early and the loaded values stay; another page overwrites
  // them.
  Relink();
  RefreshPage();
}

void TLcfgEventItem::ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) {
  if (chunk == kParallelScriptChunk) ReadScripterRecord(*scripter_, reader, length);
}

void TLcfgEventItem::WriteCustomChunk(int32_t chunk, TWriter& writer) {
  if (chunk == kParallelScriptChunk) WriteScripterRecord(*scripter_, chunk, writer);
}

int32_t TLcfgEventItem::ActivePageId() const {
  return page_ ? page_->ID : 0;
}

int TLcfgEventItem::Trigger() const {
  return page_ ? static_cast<int>(page_->EventTrigger) : static_cast<int>(kNoTrigger);
}

void TLcfgEventItem::RefreshPage() {
  const TLcfEventPageItem* candidate = nullptr;
  if (mapEvent_) {
    const TLcfEventPage& pages = mapEvent_->Pages;
    // Searches from the last page down, so later pages win: if pages 0 and 2 both qualify, 2 is
    // taken. With no pages the loop ends at once.
    for (size_t i = pages.Count(); i-- > 0;) {
      const TLcfEventPageItem& page = pages.PageAt(i);
      if (PageConditionsMet(page.Condition)) {
        candidate = &page;
        break;
      }
    }
  }
  // An event without a valid page drops its start request and its pause and can be walked through,
  // until ApplyPage restores the walk-through setting.
  if (!candidate) {
    StartRequested = 0;
    Paused = 0;
    page_ = nullptr;
    WalkThrough = 1;
    return;
  }
  // Staying on the same page must not reset direction, waiting time or a running parallel script.
  if (candidate == page_) return;
  ApplyPage(*candidate);
}

void TLcfgEventItem::ApplyPage(const TLcfEventPageItem& page) {
  const TLcfEventPageItem* previous = page_;
  page_ = &page;
  StartRequested = 0;
  Paused = 0;
  SetGraphic(page.CharsetName, page.CharsetIndex);
  // An event in mid-step keeps its direction, which the rest of the step depends on. A standing
  // one turns only if the new page differs in direction or pattern, so a turn made during play
  // survives a change between pages that look alike.
  if (!IsMoving() &&
      (!previous || previous->Direction != page.Direction || previous->Pattern != page.Pattern)) {
    Direction = page.Direction;
    Facing = page.Direction;
  }
  if (page.AnimationType == 4 || page.AnimationType == 5) Frame = page.Pattern;
  Transparency = page.Translucent ? 3 : 0;
  Frequency = page.MoveFrequency;
  if (!RouteOverriding) SavedFrequency = Frequency;
  Layer = page.Layer;
  NoEventOverlap = page.NoOverlap;
  AnimationType = page.AnimationType;
  FacingLocked = (page.AnimationType >= 2 && page.AnimationType <= 4) ? 1 : 0;
  if (FacingLocked) Facing = page.Direction;
  Speed = page.MoveSpeed;
  const int32_t limit = StopLimitFor(Frequency);
  // Random movers wait three to six fifths of the normal limit: with a limit of 100, draws 0 to 3
  // give 60, 80, 100 and 120. Custom routes wait half.
  if (page.MoveType == movetype::kRandom) {
    StopLimit = (Random(4) + 3) * limit / 5;
  } else if (page.MoveType == movetype::kCustom) {
    StopLimit = limit / 2;
  } else {
    StopLimit = limit;
  }
  // A page with the same route carries on from the command already reached.
  if (!previous || !previous->MoveRoute.SameRoute(page.MoveRoute)) OwnRouteIndex = 0;
  WalkThrough = WalkThroughRoute;
  // Drops the old page's commands; Update loads the new list once the scripter holds none.
  scripter_->Reset();
}

bool TLcfgEventItem::Start(bool byKey) {
  // A second request is refused while one is pending, so StartedByKey keeps the value from the
  // first.
  if (!Active || StartRequested || !page_ || !HasCommands(page_->Commands)) return false;
  StartRequested = 1;
  Paused = 1;
  StartedByKey = byKey ? 1 : 0;
  const int trigger = page_->EventTrigger;
  if (trigger != kAutoStart && trigger != kParallel && !FacingLocked &&
      AnimationType != kAnimationSpin) {
    // Turns to the hero; the direction of movement stays.
    const uint8_t direction = Direction;
    // FaceHero writes Direction, so the old value is set aside, the result copied to Facing and
    // the old value put back. Facing takes only the four straight directions.
    FaceHero();
    if (Direction <= dir::kLeft) Facing = Direction;
    Direction = direction;
  }
  return true;
}

void TLcfgEventItem::ScriptEnded() {
  // Undoes the turn made in Start: an event that was heading right and looked up at the hero looks
  // right again. A diagonal heading leaves Facing alone.
  if (!FacingLocked && Direction <= dir::kLeft) Facing = Direction;
  Paused = 0;
}

void TLcfgEventItem::UpdateFacing() {
  if (page_ && AnimationType != kAnimationSpin) TLcfgCharacter::UpdateFacing();
}

bool TLcfgEventItem::Step(int direction) {
  // A step that fails may still be a touch: if the hero stands on the target square, an event on
  // layer 1 with the touch trigger asks to start. The result stays false because nothing moved;
  // DecideMove tells the two cases apart by StartRequested.
  if (TLcfgCharacter::Step(direction)) return true;
  const TLcfgParty* hero = WorldLinks().Hero;
  TLcfgMap* map = WorldLinks().Map;
  if (ScriptRunning() || !hero || !map || !page_) return false;
  // Wrapped, so that a touch across the seam of a looping map also finds the hero.
  const int32_t tx = map->WrapX(int64_t{X} + DirectionDx(direction));
  const int32_t ty = map->WrapY(int64_t{Y} + DirectionDy(direction));
  if (hero->X == tx && hero->Y == ty && Layer == 1 && page_->EventTrigger == kEventTouch) {
    StopCount = 0;
    Start(false);
  }
  return false;
}

void TLcfgEventItem::DecideMove() {
  if (!page_) return;
  // The override route and the automatic start come before the movement test, so both are handled
  // even in mid-step.
  if (RouteOverriding) RunRoute(MoveRoute, RouteIndex, true);
  if (page_->EventTrigger == kAutoStart) Start(false);
  if (IsMoving()) return;
  const TLcfgParty* hero = WorldLinks().Hero;
  // Events on other layers can share the hero's square, so their touch is checked here while
  // standing, not through a blocked step.
  if (!ScriptRunning() && hero && hero->X == X && hero->Y == Y && Layer != 1 &&
      page_->EventTrigger == kEventTouch && !hero->RouteOverriding) {
    StopCount = 0;
    Start(false);
  }
  const int moveType = page_->MoveType;
  if (Paused || RouteOverriding || moveType == movetype::kFixed || StopCount < StopLimit) return;
  const TLcfgSystem* system = WorldLinks().System;
  // Another running script holds back the event's own movement unless the system lets events run
  // on. The override route above is not held back.
  if (ScriptRunning() && !(system && system->EventsRunDuringMessage)) return;

  const uint8_t remembered = Direction;
  const int32_t limit = StopLimitFor(Frequency);
  bool stepped = false;
  if (moveType == movetype::kCustom) {
    if (page_) RunRoute(page_->MoveRoute, OwnRouteIndex, false);
    return;
  }
  if (moveType == movetype::kRandom) {
    // Of ten draws, 8 and 9 rest, with part of the wait already counted; 0 and 1 turn left, 2 and
    // 3 right, 4 turns about, and 5 to 7 go straight on.
    const int32_t r = Random(10);
    if (r >= 8) {
      StopCount = Random(StopLimit);
      return;
    }
    if (r <= 1)
      TurnLeft90();
    else if (r <= 3)
      TurnRight90();
    else if (r == 4)
      Turn180();
    stepped = Step(Direction);
  } else {
    MoveByType(moveType, limit, stepped);
  }
  if (!stepped) {
    // A blocked event normally gets its old direction back and keeps its count, so it tries again
    // soon. After 60 counts beyond the limit, or when the step requested a start, it keeps the new
    // direction and waits anew.
    if (StartRequested || StopCount >= limit + 60) {
      StopCount = 0;
    } else {
      Direction = remembered;
      if (!FacingLocked) Facing = remembered;
    }
    return;
  }
  StopLimit = moveType == movetype::kRandom ? (Random(4) + 3) * limit / 5 : limit;
}

void TLcfgEventItem::MoveByType(int moveType, int32_t limit, bool& stepped) {
  switch (moveType) {
    case movetype::kUpDown:
    case movetype::kLeftRight: {
      const bool vertical = moveType == movetype::kUpDown;
      // A direction off the axis is replaced first, by down or right.
      if (vertical && Direction != dir::kUp && Direction != dir::kDown) Direction = dir::kDown;
      if (!vertical && Direction != dir::kRight && Direction != dir::kLeft) Direction = dir::kRight;
      stepped = Step(Direction);
      // Turns back only after 20 counts beyond the limit: with a limit of 64, a blocked event
      // holds its direction until the count reaches 84, giving an obstacle time to clear.
      if (!stepped && StopCount >= limit + 20) {
        Turn180();
        stepped = Step(Direction);
      }
      break;
    }
    case movetype::kTowardHero:
    case movetype::kAwayFromHero: {
      // Off screen the event only wanders. On screen one draw in ten picks a random direction, one
      // keeps the current direction, and eight face toward or away from the hero.
      if (!IsOnScreen()) {
        FaceRandom();
      } else {
        const int32_t r = Random(10);
        if (r == 0)
          FaceRandom();
        else if (r != 1 && moveType == movetype::kTowardHero)
          FaceHero();
        else if (r != 1)
          FaceAwayFromHero();
      }
      stepped = Step(Direction);
      break;
    }
    default:
      break;
  }
}

void TLcfgEventItem::Update() {
  // UpdatedThisFrame keeps an event from being updated twice in one frame.
  if (!Active || !page_ || UpdatedThisFrame) return;
  if (page_->EventTrigger == kParallel) {
    if (!scripter_->HasScript()) scripter_->Load(page_->Commands, ID);
    scripter_->RunFrame();
  }
  // The script may have erased the event or changed its page.
  if (!Active) return;
  TLcfgCharacter::Update();
}

void TLcfgEventItem::Draw(TKireloBoard& board) {
  if (page_) TLcfgCharacter::Draw(board);
}

// --- TLcfgEvent ----------------------------------------------------------------

void TLcfgEvent::Rebuild(TLcfMap& mapFile) {
  Clear();
  for (const TLcfEventItem& e : mapFile.Events) Require(e.ID).ResetFromMap(e, mapFile.ID);
}

namespace {

// Stands in for an event while saved events are skipped.
class TSkippedEvent : public TCatalogItem {
 public:
  // Describes no fields, so nothing from a skipped event is kept.
  void DescribeField(TFieldTable&) override {}
};

// A game saved on another version of the map file (or of the database)
// starts with the fresh events. Without a hero there is nothing to compare.
bool SavedOnThisMap() {
  const TLcfgParty* hero = WorldLinks().Hero;
  const TLcfMap* file = WorldLinks().MapFile;
  // The hero's counter must already hold the saved value when the events are loaded.
  return !hero || (file && hero->MapSaveCounter == file->SaveCount);
}

bool SavedWithThisDatabase() {
  const TLcfgParty* hero = WorldLinks().Hero;
  return !hero || hero->DatabaseSaveCounter == DataBase().System.SaveCount;
}

}  // namespace

void TLcfgEvent::LoadFromStream(TReader& reader) {
  if (!SavedOnThisMap()) {
    // Reading into a throwaway catalogue moves the reader past the list and leaves the fresh
    // events untouched.
    TCatalogOf<TSkippedEvent> skipped("Skipped event");
    skipped.LoadFromStream(reader);
    return;
  }
  TCatalogOf::LoadFromStream(reader);
}

void TLcfgEvent::LoadItem(TCatalogItem& item, TReader& reader) {
  auto& event = static_cast<TLcfgEventItem&>(item);
  // The fresh state first, so that the page active before the save is the
  // active one again and keeps the saved values.
  if (const TLcfMap* file = WorldLinks().MapFile) {
    // An event the map no longer has gets no fresh state; Relink then leaves it without a page.
    if (const auto* mapEvent = static_cast<const TLcfEventItem*>(file->Events.Find(event.ID)))
      event.ResetFromMap(*mapEvent, file->ID);
  }
  event.LoadFromStream(reader);
}

void TLcfgEvent::RefreshAll() {
  for (size_t i = 0; i < Count(); ++i) ByIndex(i).RefreshPage();
}

bool TLcfgEvent::AnyStartRequested() const {
  for (size_t i = 0; i < Count(); ++i)
    if (ByIndex(i).StartRequested) return true;
  return false;
}

// --- Common events -------------------------------------------------------------

TLcfgCommonEventItem::TLcfgCommonEventItem() : scripter_(MakeEventScripter()) {
  Clear();
}

void TLcfgCommonEventItem::DescribeField(TFieldTable& t) {
  t.Custom(kCommonScriptChunk);
}

void TLcfgCommonEventItem::ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t length) {
  if (chunk == kCommonScriptChunk) ReadScripterRecord(*scripter_, reader, length);
}

void TLcfgCommonEventItem::WriteCustomChunk(int32_t chunk, TWriter& writer) {
  if (chunk == kCommonScriptChunk) WriteScripterRecord(*scripter_, chunk, writer);
}

const TLcfCommonEventItem* TLcfgCommonEventItem::Record() const {
  // Looked up anew on each call; null when the database has no such common event.
  return static_cast<const TLcfCommonEventItem*>(DataBase().CommonEvent.Find(ID));
}

namespace {

bool SwitchBlocks(const TLcfCommonEventItem& record) {
  const TLcfgSystem* system = WorldLinks().System;
  // Without a system state the switch counts as off, so an event that needs one is blocked.
  return record.SwitchCondition && !(system && system->GetSwitch(record.SwitchID));
}

}  // namespace

bool TLcfgCommonEventItem::AutoStartReady() const {
  const TLcfCommonEventItem* record = Record();
  if (!record || SwitchBlocks(*record)) return false;
  return record->Trigger == TLcfCommonEventItem::kAutoStart && HasCommands(record->Commands);
}

void TLcfgCommonEventItem::RunParallelStep() {
  const TLcfCommonEventItem* record = Record();
  // The switch is tested on every call. Turning it off only skips the scripter, which keeps its
  // script and can go on from there later.
  if (!record || SwitchBlocks(*record) || record->Trigger != TLcfCommonEventItem::kParallel) return;
  // The 0 stands where map events pass their own ID.
  if (!scripter_->HasScript()) scripter_->Load(record->Commands, 0);
  scripter_->RunFrame();
}

void TLcfgCommonEvent::Reset() {
  Clear();
  CreateMissing();
}

void TLcfgCommonEvent::CreateMissing() {
  const TLcfCommonEvent& records = DataBase().CommonEvent;
  for (size_t i = 0; i < records.Count(); ++i) {
    const int32_t id = records.ItemAt(i).ID;
    // Adds only what is absent, so loaded entries keep their state; IDs below 1 are passed over.
    if (id >= 1 && !Find(id)) Require(id);
  }
}

void TLcfgCommonEvent::LoadFromStream(TReader& reader) {
  if (!SavedWithThisDatabase()) {
    TCatalogOf<TSkippedEvent> skipped("Skipped common event");
    skipped.LoadFromStream(reader);
    // With another database the saved scripts are dropped and each common event starts empty.
    Reset();
    return;
  }
  TCatalogOf::LoadFromStream(reader);
  // Events the save did not contain are added after loading.
  CreateMissing();
}

void TLcfgCommonEvent::RunParallelSteps() {
  for (size_t i = 0; i < Count(); ++i) ByIndex(i).RunParallelStep();
}

bool TLcfgCommonEvent::AnyAutoStartReady() const {
  for (size_t i = 0; i < Count(); ++i)
    if (ByIndex(i).AutoStartReady()) return true;
  return false;
}

}  // namespace quorin
