/*
 * Wires the run-time objects together and publishes them to the rest of the program. A linked
 * holder stores pointers to its members in the world and battler links, resets them, and on
 * destruction withdraws the pointers that are still its own. One static pointer remembers which
 * linked holder SaveData() hands out. A detached holder publishes nothing, so it can exist beside
 * the running game. The remaining methods answer battler, troop and screen interfaces from the
 * members, the database or the program's services.
 */
#include "game/GameState.h"

#include "database/DataBase.h"
#include "maps/Map.h"
#include "world/GameServices.h"
#include "world/MenuSkills.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {
// Set by the first linked holder and kept until that one dies. A later linked holder takes over
// the links but not this pointer.
TLcfgSaveData* current = nullptr;
}

TLcfgSaveData::TLcfgSaveData() {
  // Set before the reset, so a SaveData() call made during it would find this object instead of
  // starting a second one.
  if (!current) current = this;
  Map.SetEvents(&Events);
  // Linking comes before the reset, so a member that looks others up through the links while
  // resetting meets these objects.
  Link();
  ResetAll();
}

TLcfgSaveData::TLcfgSaveData(TDetachedState) : detached_(true) {
  Map.SetEvents(&Events);
  // Link does this for a linked holder; here it must be done by hand.
  Screen.SetAnimationHost(*this);
  ResetAll();
}

TLcfgSaveData::~TLcfgSaveData() {
  // A detached holder published nothing, so it has nothing to withdraw.
  if (detached_) return;
  Unlink();
  if (current == this) current = nullptr;
}

void TLcfgSaveData::Link() {
  if (detached_) return;
  TWorldLinks& links = WorldLinks();
  links.System = &System;
  links.Screen = &Screen;
  links.Pictures = &Pictures;
  links.Hero = &Hero;
  links.Vehicles = {&Boat, &Ship, &Airship};
  links.Actors = &Players;
  links.PartyInfo = &PartyInfo;
  links.Teleport = &Teleport;
  links.Map = &Map;
  links.Events = &Events;
  links.Panorama = &Panorama;
  links.CommonEvents = &CommonEvents;
  TBattlerLinks& battlers = BattlerLinks();
  battlers.Party.Set(PartyInfo);
  battlers.Troop.Set(*this);
  battlers.Screen.Set(Screen);
  battlers.Surroundings.Set(*this);
  Screen.SetAnimationHost(*this);
}

namespace {

// The comparison matters when another holder has linked itself since: its pointers differ and
// survive this one's end.
template <class T>
void ClearIf(T*& link, T& object) {
  if (link == &object) link = nullptr;
}

}  // namespace

void TLcfgSaveData::Unlink() {
  TWorldLinks& links = WorldLinks();
  ClearIf(links.System, System);
  ClearIf(links.Screen, Screen);
  ClearIf(links.Pictures, Pictures);
  ClearIf(links.Hero, Hero);
  // Each ship is compared with each slot, so the order of the slots does not matter.
  for (TLcfgShip* ship : {&Boat, &Ship, &Airship})
    for (TLcfgShip*& link : links.Vehicles) ClearIf(link, *ship);
  ClearIf(links.Actors, Players);
  ClearIf(links.PartyInfo, PartyInfo);
  ClearIf(links.Teleport, Teleport);
  ClearIf(links.Map, Map);
  ClearIf(links.Events, Events);
  ClearIf(links.Panorama, Panorama);
  ClearIf(links.CommonEvents, CommonEvents);
  TBattlerLinks& battlers = BattlerLinks();
  battlers.Party.ClearIf(PartyInfo);
  battlers.Troop.ClearIf(*this);
  battlers.Screen.ClearIf(Screen);
  battlers.Surroundings.ClearIf(*this);
}

// A detached holder leaves the map interpreter alone, since that is reached through the shared
// links and belongs to the running game.
void TLcfgSaveData::ResetAll() {
  Header.Clear();
  System.Clear();
  Screen.Clear();
  Pictures.SetCount(TLcfgPicture::kCount);
  Hero.Clear();
  // The vehicles stand where the map tree puts them.
  Boat.Clear();
  Ship.Clear();
  Airship.Clear();
  Players.ResetAll();
  PartyInfo.Clear();
  Teleport.Reset();
  Map.Clear();
  Events.Clear();
  Panorama.Clear();
  // The map interpreter belongs to the main window; it starts empty too.
  if (!detached_ && WorldLinks().MapScripter.IsSet()) WorldLinks().MapScripter->Reset();
  CommonEvents.Reset();
  // The monster group and the battle interpreter go here, in that order.
}

void TLcfgSaveData::FillHeaderFromParty() {
  // Blanking first removes the faces of a larger party from an earlier save.
  Header.LeaderName.clear();
  Header.LeaderLevel = Header.LeaderHP = 0;
  Header.FaceNames = {};
  Header.FaceIndexes = {};
  // There are four face slots. A missing member leaves its own slot blank and the later ones keep
  // their positions.
  for (int p = 0; p < PartyInfo.MemberCount() && p < 4; ++p) {
    const TLcfgPlayerItem* actor = PartyInfo.MemberAt(p);
    if (!actor) continue;
    if (p == 0) {
      Header.LeaderName = actor->GetName();
      Header.LeaderLevel = actor->Level;
      Header.LeaderHP = actor->Hp;
    }
    Header.FaceNames[static_cast<size_t>(p)] = actor->CurrentFaceName();
    Header.FaceIndexes[static_cast<size_t>(p)] = actor->CurrentFaceIndex();
  }
}

std::optional<bool> TLcfgSaveData::FieldSkillUsable(const TLcfSkillItem& skill) const {
  return FieldKindSkillUsable(skill);
}

void TLcfgSaveData::PushMessage(const std::string& line) {
  GameServices().Messages->Push(line);
}

void TLcfgSaveData::PlaySound(const std::string& path, int32_t volume, int32_t tempo,
                              int32_t balance) {
  GameServices().Audio->PlaySound(path, volume, tempo, balance);
}

const TLcfAnimationItem* TLcfgSaveData::FindAnimation(int id) {
  return DataBase().Animation.Find(id);
}

// Four codes stand for the hero and the vehicles; any other is looked up as an event ID on the
// current map.
IScreenAnimationTarget* TLcfgSaveData::FindTarget(int code) {
  switch (code) {
    case 10001:
      return &Hero;
    case 10002:
      return &Boat;
    case 10003:
      return &Ship;
    case 10004:
      return &Airship;
    default:
      return static_cast<TLcfgCharacter*>(Map.EventList().Find(code));
  }
}

int TLcfgSaveData::Condition() const {
  return WorldLinks().Battle.Condition;
}

TLcfgSaveData& SaveData() {
  if (current) return *current;
  static TLcfgSaveData instance;
  return instance;
}

}  // namespace quorin
