/*
 * Prepares the state for a battle started straight from the command line. The request is filled
 * before the backdrop is looked up, because that lookup reads its formation and terrain. The party
 * is rebuilt before the item loop, which asks that party what it can use.
 */
#include "app/BattleTestSetUp.h"

#include "database/DataBase.h"
#include "game/GameState.h"
#include "shell/Scene.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

std::string BattleTestBackdrop(const TBattleRequest& request) {
  const TLcfDataBase& db = DataBase();
  // All three tests must hold for the terrain's own picture: terrain 3 with formation 2 still gets
  // the system backdrop.
  if (request.Formation == 0 && db.Battle.AutoPlacement == 1 && request.TerrainId >= 1) {
    return db.Ground.ByID(request.TerrainId).BackgroundName;
  }
  return db.System.BattleTestBackdrop;
}

void SetUpBattleTestParty(TLcfgSaveData& data) {
  TLcfgPartyInfo& party = data.PartyInfo;
  while (party.MemberCount() > 0) party.RemoveMember(party.MemberIdAt(0));
  const TLcfTestPlayer& members = DataBase().System.BattleTestParty;
  for (size_t i = 0; i < members.Count(); ++i) {
    const TLcfTestPlayerItem& member = members.ByIndex(i);
    party.AddMember(member.ActorID);
    TLcfgPlayerItem& actor = data.Players.Actor(member.ActorID);
    // The gain counts up from level 1, so a listed level of 20 gains 19.
    actor.LoseLevels(100);
    actor.GainLevels(static_cast<int64_t>(member.Level) - 1, false);
    // Every slot is emptied before one is filled, so CanEquip meets none of the actor's earlier
    // equipment.
    for (int slot = 0; slot < 5; ++slot) actor.SetEquipment(slot, 0);
    for (int slot = 0; slot < 5; ++slot) {
      const int32_t item = member.EquipmentAt(slot);
      if (item != 0 && actor.CanEquip(slot, item)) actor.SetEquipment(slot, item);
    }
    actor.RecoverAll();
  }
}

}  // namespace

void SetUpBattleTestRun(const TCommandLine& line, TLcfgSaveData& data, TBattleRequest& request) {
  data.System.SceneNumber = EScene::Battle;
  const TBattleTestWords words = ParseBattleTestWords(line);
  request = TBattleRequest{};
  request.TroopId = words.TroopId;
  request.Formation = words.Formation;
  request.Condition = words.Condition;
  request.TerrainId = words.TerrainId;
  request.EscapeAllowed = 1;
  request.Backdrop = BattleTestBackdrop(request);
  SetUpBattleTestParty(data);
  const int32_t items = static_cast<int32_t>(DataBase().Item.Count());
  // Item ids start at 1, so the count itself is the last id.
  for (int32_t id = 1; id <= items; ++id) {
    if (data.PartyInfo.ItemUsableNow(id)) data.PartyInfo.AddItem(id, 99);
  }
  data.System.PlayMusic(data.System.SystemMusic(1));  // the battle music
  data.System.PlaySystemSound(5);                     // battle start
}

}  // namespace quorin
