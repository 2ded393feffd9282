/*
 * Runs the field's transfers, battle start, inn rest, game over and screen transitions, drawing
 * through the field scene and working on the state behind the world links. A transfer, and a game
 * over on the field, come in two halves: one call records the wish, and PerformTransfer or
 * FinishFrame carries it out later, so that the update that asked can end first. A scene switch is
 * just a new scene number in the system state. The message window must be linked before any
 * sequence that closes it runs.
 */
#include "world/FieldSequences.h"

#include "base/Random.h"
#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "shell/Scene.h"
#include "world/Directions.h"
#include "world/Event.h"
#include "world/GameServices.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// In the teleport erase slot this value makes a transfer skip both the erase and the show after
// it; in the battle slot it leaves the hero's pose alone.
constexpr int kNoErase = 20;
// Transition slots of the system state.
constexpr size_t kTeleportErase = 0, kTeleportShow = 1, kBattleStartErase = 2;
// Music of the system state by database index.
constexpr size_t kBattleMusic = 1, kInnMusic = 3, kGameOverMusic = 7;
constexpr size_t kBattleStartSound = 5;
constexpr int kGameOverWait = 600;

// Without a system state the field is assumed, so a game over is then deferred to FinishFrame.
EScene CurrentScene() {
  const TLcfgSystem* system = WorldLinks().System;
  return system ? system->SceneNumber : EScene::Field;
}

void SetScene(EScene scene) {
  if (TLcfgSystem* system = WorldLinks().System) system->SceneNumber = scene;
}

// The party is not empty and nobody in it is alive.
bool PartyDown() {
  const TLcfgPartyInfo* party = WorldLinks().PartyInfo;
  if (!party || party->MemberCount() == 0) return false;
  for (int i = 0; i < party->MemberCount(); ++i) {
    const TLcfgPlayerItem* member = party->MemberAt(i);
    // An empty slot counts as not alive; one living member is enough to keep the game going.
    if (member && member->IsAlive()) return false;
  }
  return true;
}

}  // namespace

void TFieldSequences::Reset() {
  transferPending_ = false;
  transferMapId_ = transferX_ = transferY_ = transferDirection_ = 0;
  gameOverPending_ = false;
  gameOverWait_ = 0;
}

bool TFieldSequences::ScreenBlack() {
  return field_.Display().Board().Brightness() == 0;
}

// --- Transfers -----------------------------------------------------------------

void TFieldSequences::RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction) {
  transferMapId_ = mapId;
  transferX_ = x;
  transferY_ = y;
  transferDirection_ = direction;
  transferPending_ = true;
}

void TFieldSequences::PerformTransfer() {
  TWorldLinks& links = WorldLinks();
  TLcfgParty* hero = links.Hero;
  // A transfer turned away here stays pending, so a later call can still carry it out.
  if (!transferPending_ || !hero || hero->Leaving) return;
  TLcfgSystem* system = links.System;
  links.MessageWindow->Close();
  const int erase = system ? system->Transition(kTeleportErase) : transition::Fade;
  // Remembered for the end: a screen that was black before the transfer is not shown by it either.
  const bool erased = !ScreenBlack() && erase != kNoErase;
  if (erased) {
    hero->Frame = 1;
    field_.EraseScreen(erase);
  }
  // A transfer asked for while the events are refreshed is carried out here
  // too; the bound keeps two events that send each other away from hanging.
  for (int guard = 0; transferPending_ && guard < 1000; ++guard) {
    // Cleared before the move, so that a request made during the refresh below sets it again and
    // gets its own pass with the new target.
    transferPending_ = false;
    const int32_t before = links.Map ? links.Map->EnteredMapId() : 0;
    hero->MoveTo(transferMapId_, transferX_, transferY_);
    const int32_t after = links.Map ? links.Map->EnteredMapId() : 0;
    // A transfer within one map, say from map 5 to map 5, keeps the flash, the animation and the
    // pictures.
    if (after != before) {
      if (links.Screen) {
        links.Screen->StopFlash();
        // A battle animation shown over the old map ends with it.
        links.Screen->StopAnimation();
      }
      if (links.Pictures) links.Pictures->EraseAll();
    }
    if (ScreenBlack()) hero->Frame = 1;
    const int d = DirectionFromTransfer(transferDirection_);
    if (d >= 0) hero->Direction = static_cast<uint8_t>(d);
    hero->UpdateFacing();
    RefreshAllEvents();
    field_.Display().ProcessMessages();
  }
  // If the bound ended the loop, a request is still set; dropping it keeps the chain from going on
  // later.
  transferPending_ = false;
  if (erased) field_.ShowScreen(system ? system->Transition(kTeleportShow) : transition::Fade);
}

void TFieldSequences::RefreshAllEvents() {
  TWorldLinks& links = WorldLinks();
  TLcfgEvent* events = links.Events;
  if (!events) return;
  // A pass of its own, so that no mark set during the scripts or updates below is wiped again.
  for (int i = 0; i < static_cast<int>(events->Count()); ++i)
    events->EventByIndex(i).UpdatedThisFrame = 0;
  if (links.CommonEvents) links.CommonEvents->RunParallelSteps();
  for (int i = 0; i < static_cast<int>(events->Count()); ++i) events->EventByIndex(i).Update();
}

// --- Leaving the map -------------------------------------------------------------

void TFieldSequences::StartBattle() {
  TWorldLinks& links = WorldLinks();
  TLcfgSystem* system = links.System;
  links.MessageWindow->Close();
  if (system && system->Transition(kBattleStartErase) != kNoErase && links.Hero) {
    links.Hero->Frame = 1;
    links.Hero->AnimationCount = 0;
  }
  field_.DrawFrame();
  if (system) {
    // Copied before the battle music starts, so the slot holds the field's music.
    system->Music[TLcfgSystem::kBeforeBattleMusic].Assign(
        system->Music[TLcfgSystem::kCurrentMusic]);
    GameServices().Audio->StopSounds();
    system->PlaySound(system->SystemSound(kBattleStartSound));
    system->PlayMusic(system->SystemMusic(kBattleMusic));
    system->FaceName.clear();
    system->FaceIndex = 0;
  }
  TBattleRequest& battle = links.Battle;
  // Read before the erase, so it tells how the screen looked when the battle was called.
  battle.ScreenWasBlack = ScreenBlack();
  if (!battle.ScreenWasBlack) field_.FlashScreen();
  field_.EraseScreen(system ? system->Transition(kBattleStartErase) : transition::Fade);
  SetScene(EScene::Battle);
  // A condition the caller has set wins over the terrain. The scene is already switched here, so
  // leaving early still starts the battle.
  if (battle.Condition != 0 || battle.TerrainId < 1) return;
  const auto* terrain =
      static_cast<const TLcfGroundItem*>(DataBase().Ground.Find(battle.TerrainId));
  if (!terrain) return;
  const int32_t flags = terrain->SpecialConditions;
  const int32_t chances[4] = {terrain->InitiativeChance, terrain->BackAttackChance,
                              terrain->SurroundChance, terrain->PincerChance};
  // The first success wins. With flags 5 and chances 30 and 20 for bits 0 and 2, a roll of 42
  // fails, a next roll of 11 succeeds and Condition becomes 3; bits 1 and 3 are not rolled.
  for (int k = 0; k < 4; ++k) {
    if ((flags & (1 << k)) && Random(100) < chances[k]) {
      battle.Condition = k + 1;
      return;
    }
  }
}

void TFieldSequences::RestAtInn() {
  TWorldLinks& links = WorldLinks();
  TLcfgSystem* system = links.System;
  IGameAudio& audio = *GameServices().Audio;
  TLcfMusic copied;
  if (system) {
    // Taken by value before the inn music starts, so the same piece can be played again at the
    // end.
    copied.Assign(system->Music[TLcfgSystem::kCurrentMusic]);
    system->FadeOutMusic(800);
  }
  links.MessageWindow->Close();
  if (links.Hero) links.Hero->Frame = 1;
  field_.FadeOut(3);
  if (system) system->PlayMusic(system->SystemMusic(kInnMusic));
  if (links.PartyInfo) {
    for (int i = 0; i < links.PartyInfo->MemberCount(); ++i) {
      if (TLcfgPlayerItem* member = links.PartyInfo->MemberAt(i)) member->RecoverAll();
    }
  }
  // Holds the dark screen until the inn music stops or has played through once, for at most 600
  // frames.
  for (int frame = 0; frame < 600; ++frame) {
    field_.Display().Present();
    field_.Display().WaitFrame();
    if (!audio.IsMusicPlaying() || audio.MusicHasLooped()) break;
  }
  if (system) system->PlayMusic(copied);
  field_.FadeIn(3);
}

void TFieldSequences::CheckGameOver() {
  // A repeated call while one is pending must not start the wait count again.
  if (gameOverPending_ || !PartyDown()) return;
  if (CurrentScene() != EScene::Field) {
    EndGame();
    return;
  }
  // The field's frames go on (the message window closing) and the game
  // ends at the end of one of them, never inside the update that asked.
  WorldLinks().MessageWindow->Close();
  gameOverPending_ = true;
  gameOverWait_ = 0;
}

void TFieldSequences::FinishFrame() {
  if (!gameOverPending_) return;
  // Only calls with a busy window count: the first 599 return here and the 600th goes on. An idle
  // window ends the game at once.
  if (!WorldLinks().MessageWindow->IsIdle() && ++gameOverWait_ < kGameOverWait) return;
  gameOverPending_ = false;
  EndGame();
}

void TFieldSequences::EndGame() {
  if (TLcfgSystem* system = WorldLinks().System)
    system->PlayMusic(system->SystemMusic(kGameOverMusic));
  SetScene(EScene::GameOver);
  // The fade comes last, so it runs with the game-over music already started.
  field_.FadeOut(3);
}

void TFieldSequences::CallScene(EScene scene) {
  SetScene(scene);
}

// --- The screen --------------------------------------------------------------------

void TFieldSequences::EraseScreen(int type) {
  const TLcfgSystem* system = WorldLinks().System;
  WorldLinks().MessageWindow->Close();
  if (ScreenBlack()) return;
  // A type of -1 becomes the value of the teleport erase slot; without a system state it is passed
  // on unchanged.
  field_.EraseScreen(type >= 0 || !system ? type : system->Transition(kTeleportErase));
}

void TFieldSequences::ShowScreen(int type) {
  const TLcfgSystem* system = WorldLinks().System;
  WorldLinks().MessageWindow->Close();
  // Unlike the erase, the show does not look at the brightness first.
  field_.ShowScreen(type >= 0 || !system ? type : system->Transition(kTeleportShow));
}

}  // namespace quorin
