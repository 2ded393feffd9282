#include "scenes/FieldScene.h"

#include <algorithm>

#include "base/ProgramGlobals.h"
#include "base/Random.h"
#include "battlers/Actor.h"
#include "database/DataBase.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "graphics/ChipSetGraphic.h"
#include "graphics/SystemGraphic.h"
#include "platform/KeyState.h"
#include "world/Directions.h"
#include "world/Event.h"
#include "world/GameServices.h"
#include "world/Hero.h"
#include "world/MapState.h"
#include "world/PartyInfo.h"
#include "world/SystemState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

constexpr int kMessageForcesDraw = 7;
constexpr int kNoErase = 20;
constexpr uint32_t kVirtualKeyF9 = 0x78;
// Transition slots of the system state.
constexpr size_t kTeleportErase = 0, kTeleportShow = 1, kBattleStartErase = 2;
// Music of the system state by database index.
constexpr size_t kBattleMusic = 1, kInnMusic = 3, kGameOverMusic = 7;
constexpr size_t kBattleStartSound = 5;
// Tile flag: drawn above the characters.
constexpr int32_t kAboveFlag = 16;

}  // namespace

TLcfFieldScene::TLcfFieldScene(TKireloDraw& display, TMultiInput& input)
    : TLcfScene(display, input), releasing_(std::make_unique<TReleasingMapScripter>(events_)) {
  message_ = &noMessage_;
  scripter_ = releasing_.get();
}

TLcfFieldScene::~TLcfFieldScene() = default;

void TLcfFieldScene::SetEvents(TLcfgEvent* events, TLcfgCommonEvent* commonEvents) {
  events_ = events;
  commonEvents_ = commonEvents;
}

void TLcfFieldScene::SetMessageWindow(IFieldMessageWindow* window) {
  message_ = window ? window : &noMessage_;
}

void TLcfFieldScene::SetMapScripter(IMapScripter* scripter) {
  scripter_ = scripter ? scripter : releasing_.get();
}

void TLcfFieldScene::Reset() {
  TLcfScene::Reset();
  FadedIn = false;
  TransferPending = false;
  TransferMapId = TransferX = TransferY = TransferDirection = 0;
  ForceDraw = false;
}

EScene TLcfFieldScene::CurrentScene() const {
  const TLcfgSystem* system = WorldLinks().System;
  return system ? system->SceneNumber : EScene::Field;
}

void TLcfFieldScene::SetScene(EScene number) {
  if (TLcfgSystem* system = WorldLinks().System) system->SceneNumber = number;
}

bool TLcfFieldScene::ScreenBlack() {
  return Display().Board().Brightness() == 0;
}

void TLcfFieldScene::ZoomCentre(int& x, int& y) const {
  if (const TLcfgParty* hero = WorldLinks().Hero) {
    // The transition itself raises the centre by 8 pixels.
    x = hero->ScreenX();
    y = hero->ScreenY();
    return;
  }
  TLcfScene::ZoomCentre(x, y);
}

// --- Update ----------------------------------------------------------------------

void TLcfFieldScene::ClearUpdatedMarks() {
  TLcfgMap* map = WorldLinks().Map;
  if (!map) return;
  for (int i = 0; i < map->CharacterCount(); ++i) map->CharacterAt(i).UpdatedThisFrame = 0;
}

void TLcfFieldScene::UpdateCharacters() {
  TLcfgMap* map = WorldLinks().Map;
  if (!map) return;
  // Events in list order, the hero, then the vehicles on the hero's map.
  for (int i = 0; i < map->CharacterCount(); ++i) map->CharacterAt(i).Update();
}

void TLcfFieldScene::Update() {
  TWorldLinks& links = WorldLinks();
  if (!FadedIn) {
    FadeIn(10);
    FadedIn = true;
  }
  if (!message_->IsIdle()) message_->ClearKeepOpen();
  ClearUpdatedMarks();
  if (commonEvents_) commonEvents_->RunParallelSteps();
  UpdateCharacters();
  message_->Update();
  if (links.PartyInfo) links.PartyInfo->TickTimers();
  if (links.Screen) links.Screen->Update();
  if (links.Pictures) links.Pictures->UpdateAll();
  scripter_->RunFrame();
  if (links.Panorama) links.Panorama->UpdateAutoScroll();
  if (TransferPending) PerformTransfer();
  if (message_->State() == kMessageForcesDraw) ForceDraw = true;
  if (CurrentScene() != EScene::Field) {
    FadeOut(10);
    FadedIn = false;
  } else if (Globals().IsTestPlay && GameServices().Keys &&
             GameServices().Keys->IsDown(kVirtualKeyF9)) {
    SetScene(EScene::Debug);
  }
}

// --- Draw ------------------------------------------------------------------------

std::vector<TLcfgCharacter*> TLcfFieldScene::SortedLayer(int layer) {
  std::vector<TLcfgCharacter*> list;
  TWorldLinks& links = WorldLinks();
  TLcfgMap* map = links.Map;
  if (!map) return list;
  for (int i = 0; i < map->EventCount(); ++i) {
    TLcfgCharacter& e = map->EventAt(i);
    if (e.Active && e.HasActivePage() && e.Layer == layer && e.IsOnScreen()) list.push_back(&e);
  }
  TLcfgCharacter* hero = links.Hero;
  if (layer == 1) {
    if (hero && hero->IsOnScreen()) list.push_back(hero);
    for (size_t v = 0; v < links.Vehicles.size(); ++v) {
      TLcfgShip* ship = links.Vehicles[v];
      if (!ship || !ship->IsOnScreen()) continue;
      if (v == 2 && ship->Flying) continue;
      list.push_back(ship);
    }
  }
  std::stable_sort(list.begin(), list.end(), [hero](TLcfgCharacter* a, TLcfgCharacter* b) {
    const int32_t ay = a->ScreenY(), by = b->ScreenY();
    if (ay != by) return ay < by;
    if ((a == hero) != (b == hero)) return b == hero;
    return a->ScreenX() < b->ScreenX();
  });
  return list;
}

void TLcfFieldScene::DrawTiles(bool above, int tileCol, int tileRow, int offsetX, int offsetY) {
  TWorldLinks& links = WorldLinks();
  TLcfgMap* map = links.Map;
  TLcfChipSetGraphic* chips = links.ChipSet;
  if (!map || !chips) return;
  TKireloBoard& board = Display().Board();
  const int counter = links.System ? links.System->FrameCount : 0;
  // The panorama pieces take the shake offset of the screen.
  const int shakeX = links.Screen ? links.Screen->ShakeX : 0;
  const int shakeY = links.Screen ? links.Screen->ShakeY : 0;
  for (int row = -1; row <= 15; ++row) {
    for (int col = -1; col <= 20; ++col) {
      const int64_t mx = int64_t{tileCol} + col, my = int64_t{tileRow} + row;
      if (!map->InsideMap(mx, my)) continue;
      const int32_t x = map->WrapX(mx), y = map->WrapY(my);
      const int32_t lower = map->LowerTileAt(x, y);
      if (lower < 0) continue;
      const int32_t upper = map->UpperTileAt(x, y);
      const bool lowerAbove = (map->LowerFlagsAt(x, y) & kAboveFlag) != 0;
      const bool upperAbove = (map->UpperFlagsAt(x, y) & kAboveFlag) != 0;
      const int sx = col * 16 - offsetX, sy = row * 16 - offsetY;
      if (!above) {
        if (links.Panorama && !chips->IsTileOpaque(lower))
          links.Panorama->DrawPiece(board, sx, sy, shakeX, shakeY);
        if (!lowerAbove) chips->DrawTile(board, sx, sy, 16, lower, counter);
        if (upper >= 0 && !upperAbove) chips->DrawTile(board, sx, sy, 16, upper, counter);
      } else {
        if (lowerAbove) chips->DrawTile(board, sx, sy, 16, lower, counter);
        if (upper >= 0 && upperAbove) chips->DrawTile(board, sx, sy, 16, upper, counter);
      }
    }
  }
}

void TLcfFieldScene::DrawTimers() {
  TWorldLinks& links = WorldLinks();
  TLcfgPartyInfo* party = links.PartyInfo;
  TLcfSystemGraphic* graphic = links.SystemGraphic;
  if (!party || !graphic) return;
  const int y = message_->IsShown() && message_->IsAtTop() ? 220 : 4;
  for (int timer = 0; timer < 2; ++timer) {
    const auto& t = party->Timer(timer);
    if (t.Shown) graphic->DrawTimer(Display().Board(), timer == 0 ? 4 : 276, y, t.Frames);
  }
}

void TLcfFieldScene::Draw() {
  TWorldLinks& links = WorldLinks();
  TKireloBoard& board = Display().Board();
  const auto below = SortedLayer(0);
  const auto same = SortedLayer(1);
  const auto overhead = SortedLayer(2);
  board.Clear();
  TLcfgMap* map = links.Map;
  if (map) {
    const int32_t shakeX = links.Screen ? links.Screen->ShakeX : 0;
    const int32_t shakeY = links.Screen ? links.Screen->ShakeY : 0;
    const int64_t vx = int64_t{map->ViewX} - int64_t{shakeX} * 16;
    const int64_t vy = int64_t{map->ViewY} - int64_t{shakeY} * 16;
    const int tileCol = static_cast<int>(FloorDiv(vx, 256));
    const int tileRow = static_cast<int>(FloorDiv(vy, 256));
    const int offsetX = static_cast<int>(FloorMod(FloorDiv(vx, 16), 16));
    const int offsetY = static_cast<int>(FloorMod(FloorDiv(vy, 16), 16));
    if (links.Screen) {
      if (links.ChipSet) links.Screen->ApplyTo(links.ChipSet->Sheet());
      if (links.Panorama) links.Screen->ApplyTo(links.Panorama->Sheet);
    }
    DrawTiles(false, tileCol, tileRow, offsetX, offsetY);
    for (TLcfgCharacter* c : below) c->Draw(board);
    for (int row = -1; row <= 16; ++row) {
      const int top = row * 16 - offsetY;
      for (TLcfgCharacter* c : same) {
        const int32_t y = c->ScreenY();
        if (y > top && y <= top + 16) c->Draw(board);
      }
    }
    DrawTiles(true, tileCol, tileRow, offsetX, offsetY);
    for (TLcfgCharacter* c : overhead) c->Draw(board);
    TLcfgShip* airship = links.Vehicles[2];
    if (airship && airship->Flying && airship->IsOnScreen()) airship->Draw(board);
  }
  if (links.Screen) links.Screen->DrawWeather(board);
  if (links.Pictures && links.Screen) links.Pictures->DrawAll(board, *links.Screen);
  if (links.Screen) links.Screen->DrawAnimation(board);
  message_->Draw(board);
  DrawTimers();
  if (links.SystemGraphic && DataBase().System.FrameEnabled)
    links.SystemGraphic->DrawScreenFrame(board);
  ForceDraw = false;
}

// --- Sequences -------------------------------------------------------------------

void TLcfFieldScene::StartBattle() {
  TWorldLinks& links = WorldLinks();
  TLcfgSystem* system = links.System;
  message_->Close();
  if (system && system->Transition(kBattleStartErase) != kNoErase && links.Hero) {
    links.Hero->Frame = 1;
    links.Hero->AnimationCount = 0;
  }
  DrawFrame();
  if (system) {
    system->Music[TLcfgSystem::kBeforeBattleMusic].Assign(
        system->Music[TLcfgSystem::kCurrentMusic]);
    system->PlaySound(system->SystemSound(kBattleStartSound));
    system->PlayMusic(system->SystemMusic(kBattleMusic));
    system->FaceName.clear();
    system->FaceIndex = 0;
  }
  BattleScreenWasBlack = ScreenBlack();
  if (!BattleScreenWasBlack) FlashScreen();
  EraseScreen(system ? system->Transition(kBattleStartErase) : transition::Fade);
  SetScene(EScene::Battle);
  TBattleRequest& battle = links.Battle;
  if (battle.Condition != 0 || battle.TerrainId < 1) return;
  const auto* terrain =
      static_cast<const TLcfGroundItem*>(DataBase().Ground.Find(battle.TerrainId));
  if (!terrain) return;
  const int32_t flags = terrain->SpecialConditions;
  const int32_t chances[4] = {terrain->InitiativeChance, terrain->BackAttackChance,
                              terrain->SurroundChance, terrain->PincerChance};
  for (int k = 0; k < 4; ++k) {
    if ((flags & (1 << k)) && Random(100) < chances[k]) {
      battle.Condition = k + 1;
      return;
    }
  }
}

void TLcfFieldScene::RestAtInn() {
  TWorldLinks& links = WorldLinks();
  TLcfgSystem* system = links.System;
  TLcfMusic copied;
  if (system) {
    copied.Assign(system->Music[TLcfgSystem::kCurrentMusic]);
    system->FadeOutMusic(800);
  }
  message_->Close();
  if (links.Hero) links.Hero->Frame = 1;
  FadeOut(3);
  if (system) system->PlayMusic(system->SystemMusic(kInnMusic));
  if (links.PartyInfo) {
    for (int i = 0; i < links.PartyInfo->MemberCount(); ++i) {
      if (TLcfgPlayerItem* member = links.PartyInfo->MemberAt(i)) member->RecoverAll();
    }
  }
  for (int frame = 0; frame < 600; ++frame) {
    Display().Present();
    Display().WaitFrame();
    if (!InnMusicRunning || !InnMusicRunning()) break;
  }
  if (system) system->PlayMusic(copied);
  FadeIn(3);
}

void TLcfFieldScene::CheckGameOver() {
  TWorldLinks& links = WorldLinks();
  TLcfgPartyInfo* party = links.PartyInfo;
  if (!party || party->MemberCount() == 0) return;
  for (int i = 0; i < party->MemberCount(); ++i) {
    const TLcfgPlayerItem* member = party->MemberAt(i);
    if (member && member->IsAlive()) return;
  }
  if (CurrentScene() == EScene::Field) {
    message_->Close();
    // A bounded wait: a window that never reports closing cannot hang the game.
    for (int frame = 0; frame < 600 && !message_->IsIdle(); ++frame) {
      Update();
      DrawFrame();
    }
  }
  if (links.System) links.System->PlayMusic(links.System->SystemMusic(kGameOverMusic));
  SetScene(EScene::GameOver);
  FadeOut(3);
}

void TLcfFieldScene::RequestTransfer(int32_t mapId, int32_t x, int32_t y, int32_t direction) {
  TransferMapId = mapId;
  TransferX = x;
  TransferY = y;
  TransferDirection = direction;
  TransferPending = true;
}

void TLcfFieldScene::PerformTransfer() {
  TWorldLinks& links = WorldLinks();
  TLcfgParty* hero = links.Hero;
  if (!TransferPending || !hero || hero->Leaving) return;
  TLcfgSystem* system = links.System;
  message_->Close();
  const int erase = system ? system->Transition(kTeleportErase) : transition::Fade;
  const bool erased = !ScreenBlack() && erase != kNoErase;
  if (erased) {
    hero->Frame = 1;
    EraseScreen(erase);
  }
  // A transfer asked for while the events are refreshed is carried out here
  // too; the bound keeps two events that send each other away from hanging.
  for (int guard = 0; TransferPending && guard < 1000; ++guard) {
    TransferPending = false;
    const int32_t before = links.Map ? links.Map->EnteredMapId() : 0;
    hero->MoveTo(TransferMapId, TransferX, TransferY);
    const int32_t after = links.Map ? links.Map->EnteredMapId() : 0;
    if (after != before) {
      if (links.Screen) {
        links.Screen->StopFlash();
        // A battle animation shown over the old map ends with it.
        links.Screen->StopAnimation();
      }
      if (links.Pictures) links.Pictures->EraseAll();
    }
    if (ScreenBlack()) hero->Frame = 1;
    const int d = DirectionFromTransfer(TransferDirection);
    if (d >= 0) hero->Direction = static_cast<uint8_t>(d);
    hero->UpdateFacing();
    RefreshAllEvents();
    Display().ProcessMessages();
  }
  TransferPending = false;
  if (erased) ShowScreen(system ? system->Transition(kTeleportShow) : transition::Fade);
}

void TLcfFieldScene::RefreshAllEvents() {
  if (!events_) return;
  for (int i = 0; i < static_cast<int>(events_->Count()); ++i)
    events_->EventByIndex(i).UpdatedThisFrame = 0;
  if (commonEvents_) commonEvents_->RunParallelSteps();
  for (int i = 0; i < static_cast<int>(events_->Count()); ++i) events_->EventByIndex(i).Update();
}

}  // namespace quorin
