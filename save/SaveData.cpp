#include "save/SaveData.h"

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
  // Hero and vehicles 1 to 3 go here.
  Players.ResetAll();
  PartyInfo.Clear();
  // Teleport list, map state, panorama, map interpreter, common events,
  // monster group and battle interpreter go here, in that order.
}

TLcfgSaveData& SaveData() {
  if (current) return *current;
  static TLcfgSaveData instance;
  return instance;
}

}  // namespace quorin
