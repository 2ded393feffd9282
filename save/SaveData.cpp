#include "save/SaveData.h"

#include "database/DataBase.h"
#include "maps/Map.h"
#include "world/WorldLinks.h"

namespace quorin {

void TLcfgSaveHeader::DescribeField(TFieldTable& t) {
  t.Double(1, SavedAt, 0.0);
  t.String(11, LeaderName);
  t.Integer(12, LeaderLevel, 0);
  t.Integer(13, LeaderHP, 0);
  for (int i = 0; i < 4; ++i) {
    t.String(21 + 2 * i, FaceNames[static_cast<size_t>(i)]);
    t.Integer(22 + 2 * i, FaceIndexes[static_cast<size_t>(i)], 0);
  }
}

std::string TLcfgSaveHeader::FaceName(int position) const {
  return position >= 0 && position < 4 ? FaceNames[static_cast<size_t>(position)] : std::string();
}

int32_t TLcfgSaveHeader::FaceIndex(int position) const {
  return position >= 0 && position < 4 ? FaceIndexes[static_cast<size_t>(position)] : 0;
}

void TLcfgSaveHeader::FillFromParty(const TLcfgPartyInfo& party) {
  LeaderName.clear();
  LeaderLevel = LeaderHP = 0;
  FaceNames = {};
  FaceIndexes = {};
  for (int p = 0; p < party.MemberCount() && p < 4; ++p) {
    const TLcfgPlayerItem* actor = party.MemberAt(p);
    if (!actor) continue;
    if (p == 0) {
      LeaderName = actor->GetName();
      LeaderLevel = actor->Level;
      LeaderHP = actor->Hp;
    }
    FaceNames[static_cast<size_t>(p)] = actor->CurrentFaceName();
    FaceIndexes[static_cast<size_t>(p)] = actor->CurrentFaceIndex();
  }
}

namespace {
TLcfgSaveData* current = nullptr;
}

TLcfgSaveData::TLcfgSaveData() {
  // The objects reach each other through SaveData(), also while resetting.
  if (!current) current = this;
  Map.SetEvents(&Events);
  // Saved events count only for the map file and the database they were
  // saved with (the hero's record, read first, holds both save counts).
  Events.KeepSavedEvents = [this] {
    const TLcfMap* file = WorldLinks().MapFile;
    return file && Hero.MapSaveCounter == file->SaveCount;
  };
  CommonEvents.KeepSavedEvents = [this] {
    return Hero.DatabaseSaveCounter == DataBase().System.SaveCount;
  };
  ResetAll();
}

TLcfgSaveData::~TLcfgSaveData() {
  if (current == this) current = nullptr;
}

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
  // The map interpreter goes here.
  CommonEvents.Reset();
  // The monster group and the battle interpreter go here, in that order.
}

TLcfgSaveData& SaveData() {
  if (current) return *current;
  static TLcfgSaveData instance;
  return instance;
}

}  // namespace quorin
