/*
 * Runs the map one frame at a time and draws it. Update steps scripts, characters, messages,
 * timers and effects through the world links, carries out a waiting transfer, then fades out if
 * the scene number is no longer the field's. Draw turns the view position into tile and pixel
 * offsets and paints the tiles in two passes, with sorted characters between and after them.
 * Objects tested for null may be absent, but the message window must be linked before Update or
 * Draw, and the map interpreter before Update.
 */
#include "scenes/FieldScene.h"

#include <algorithm>

#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "graphics/ChipSetGraphic.h"
#include "graphics/SystemGraphic.h"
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
constexpr uint32_t kVirtualKeyF9 = 0x78;
// Tile flag: drawn above the characters.
constexpr int32_t kAboveFlag = 16;

}  // namespace

TLcfFieldScene::TLcfFieldScene(TKireloDraw& display, TMultiInput& input)
    : TLcfScene(display, input) {}

TLcfFieldScene::~TLcfFieldScene() = default;

// Clearing FadedIn makes the next Update fade the map in again, and resetting the sequences goes
// with it so that they start afresh too.
void TLcfFieldScene::Reset() {
  TLcfScene::Reset();
  FadedIn = false;
  sequences_.Reset();
  ForceDraw = false;
}

// Without a system state the answer is Field, so Update then never takes its fade-out branch.
EScene TLcfFieldScene::CurrentScene() const {
  const TLcfgSystem* system = WorldLinks().System;
  return system ? system->SceneNumber : EScene::Field;
}

void TLcfFieldScene::SetScene(EScene number) {
  if (TLcfgSystem* system = WorldLinks().System) system->SceneNumber = number;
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
  // Must run before the first character update of the frame, because the marks describe this frame
  // only.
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
  IFieldMessageWindow& message = *links.MessageWindow;
  // True on the first Update after Reset and after a scene change seen below, so the map also
  // fades in when play comes back to it.
  if (!FadedIn) {
    FadeIn(10);
    FadedIn = true;
  }
  if (!message.IsIdle()) message.ClearKeepOpen();
  ClearUpdatedMarks();
  if (links.CommonEvents) links.CommonEvents->RunParallelSteps();
  UpdateCharacters();
  message.Update();
  if (links.PartyInfo) links.PartyInfo->TickTimers();
  if (links.Screen) links.Screen->Update();
  if (links.Pictures) links.Pictures->UpdateAll();
  links.MapScripter->RunFrame();
  if (links.Panorama) links.Panorama->UpdateAutoScroll();
  // Placed after the common events, characters and interpreter, so a transfer that one of them
  // requests is carried out in the same frame, once they have finished with the old map.
  if (sequences_.TransferPending()) sequences_.PerformTransfer();
  sequences_.FinishFrame();
  // Draw clears this flag again, so it stands until the frame has really been drawn.
  if (message.State() == kMessageForcesDraw) ForceDraw = true;
  // Checked last because the steps above can change the scene number. Clearing FadedIn here pairs
  // with the test at the top of Update.
  if (CurrentScene() != EScene::Field) {
    FadeOut(10);
    FadedIn = false;
  } else if (Globals().IsTestPlay && GameServices().Platform->IsKeyDown(kVirtualKeyF9)) {
    // Set after the scene check, so this Update neither fades out nor clears FadedIn for the debug
    // scene.
    SetScene(EScene::Debug);
  }
}

// --- Draw ------------------------------------------------------------------------

std::vector<TLcfgCharacter*> TLcfFieldScene::SortedLayer(int layer) {
  // Collects the active events of the layer that are on screen; the hero and the vehicles count as
  // layer 1. The list comes back sorted, and since later entries are painted over earlier ones,
  // the order decides who covers whom.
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
      // The vehicle at index 2 is left out while flying because Draw paints it on its own, above
      // the upper tiles and the overhead characters. Listing it here would draw it twice.
      if (v == 2 && ship->Flying) continue;
      list.push_back(ship);
    }
  }
  // Sorted by screen position, worked out once per character.
  struct TPlace {
    int32_t Y;
    bool Hero;
    int32_t X;
    TLcfgCharacter* Character;
  };
  std::vector<TPlace> places;
  places.reserve(list.size());
  for (TLcfgCharacter* c : list) places.push_back({c->ScreenY(), c == hero, c->ScreenX(), c});
  // Lower on the screen means drawn later. On equal y the hero comes last whatever the x: a hero
  // at (100, 120) is drawn after an event at (200, 120). Other ties go by x, and full ties keep
  // the list order because the sort is stable.
  std::stable_sort(places.begin(), places.end(), [](const TPlace& a, const TPlace& b) {
    if (a.Y != b.Y) return a.Y < b.Y;
    if (a.Hero != b.Hero) return b.Hero;
    return a.X < b.X;
  });
  for (size_t i = 0; i < places.size(); ++i) list[i] = places[i].Character;
  return list;
}

// Paints one of the two tile passes. tileCol and tileRow are the map cell at the screen's top
// left, and offsetX and offsetY (0 to 15) say how many pixels of that cell are scrolled off.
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
  // The map columns and rows of the screen's cells, wrapped once each.
  int32_t columns[22], rows[17];
  for (int col = -1; col <= 20; ++col) columns[col + 1] = map->WrapX(int64_t{tileCol} + col);
  for (int row = -1; row <= 15; ++row) rows[row + 1] = map->WrapY(int64_t{tileRow} + row);
  const TLcfChipSetItem* set = map->ChipSet();
  for (int row = -1; row <= 15; ++row) {
    for (int col = -1; col <= 20; ++col) {
      const int64_t mx = int64_t{tileCol} + col, my = int64_t{tileRow} + row;
      // Tests the unwrapped position, since the wrapped one could no longer tell that a cell lies
      // outside the map.
      if (!map->InsideMap(mx, my)) continue;
      const int32_t x = columns[col + 1], y = rows[row + 1];
      const int32_t lower = map->LowerTileAt(x, y);
      // A negative lower tile skips the whole cell, its upper tile and panorama piece included.
      if (lower < 0) continue;
      const int32_t upper = map->UpperTileAt(x, y);
      // The flags of the tiles just read (as LowerFlagsAt and UpperFlagsAt
      // would read them again).
      const int32_t lowerFlags = set ? set->LowerPassabilityOf(static_cast<uint32_t>(lower)) : 0;
      const int32_t upperFlags =
          upper >= 0 && set ? set->UpperPassabilityOf(static_cast<uint32_t>(upper)) : 0;
      const bool lowerAbove = (lowerFlags & kAboveFlag) != 0;
      const bool upperAbove = (upperFlags & kAboveFlag) != 0;
      const int sx = col * 16 - offsetX, sy = row * 16 - offsetY;
      if (!above) {
        // The panorama shows only through lower tiles that are not opaque, and only in the first
        // pass; painting it in the second would cover the characters already drawn.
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
  const IFieldMessageWindow& message = *links.MessageWindow;
  // The timers move to the bottom edge only while a message is shown at the top, so the two do not
  // overlap.
  const int y = message.IsShown() && message.IsAtTop() ? 220 : 4;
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
    // View positions count 16 units per pixel and 256 per tile. The shake is in pixels, so it is
    // scaled first; 64-bit arithmetic keeps the product from overflowing.
    const int64_t vx = int64_t{map->ViewX} - int64_t{shakeX} * 16;
    const int64_t vy = int64_t{map->ViewY} - int64_t{shakeY} * 16;
    // With vx 1000 the column is 3 and the offset 14, as 62 pixels are 3 * 16 + 14. Flooring
    // matters left of zero: vx -16 gives column -1 and offset 15, where plain division would give
    // column 0.
    const int tileCol = static_cast<int>(FloorDiv(vx, 256));
    const int tileRow = static_cast<int>(FloorDiv(vy, 256));
    const int offsetX = static_cast<int>(FloorMod(FloorDiv(vx, 16), 16));
    const int offsetY = static_cast<int>(FloorMod(FloorDiv(vy, 16), 16));
    if (links.Screen) {
      // The screen effects must reach the tile and panorama sheets before DrawTiles copies from
      // them.
      if (links.ChipSet) links.Screen->ApplyTo(links.ChipSet->Sheet());
      if (links.Panorama) links.Screen->ApplyTo(links.Panorama->Sheet);
    }
    DrawTiles(false, tileCol, tileRow, offsetX, offsetY);
    for (TLcfgCharacter* c : below) c->Draw(board);
    // Characters of the hero's layer go row by row, each by its screen y
    // (worked out once).
    std::vector<int32_t> sameY;
    sameY.reserve(same.size());
    for (TLcfgCharacter* c : same) sameY.push_back(c->ScreenY());
    // Each band excludes its top and includes its bottom, so a character falls into at most one
    // row. With offsetY 14 and y 40, row 3 (34 to 50) draws it and row 2 (18 to 34) does not.
    // Within a band the sorted order is kept.
    for (int row = -1; row <= 16; ++row) {
      const int top = row * 16 - offsetY;
      for (size_t i = 0; i < same.size(); ++i)
        if (sameY[i] > top && sameY[i] <= top + 16) same[i]->Draw(board);
    }
    DrawTiles(true, tileCol, tileRow, offsetX, offsetY);
    for (TLcfgCharacter* c : overhead) c->Draw(board);
    TLcfgShip* airship = links.Vehicles[2];
    if (airship && airship->Flying && airship->IsOnScreen()) airship->Draw(board);
  }
  // From here on each layer covers the one before: weather, pictures, animation, message window,
  // timers and finally the frame.
  if (links.Screen) links.Screen->DrawWeather(board);
  if (links.Pictures && links.Screen) links.Pictures->DrawAll(board, *links.Screen);
  if (links.Screen) links.Screen->DrawAnimation(board);
  links.MessageWindow->Draw();
  DrawTimers();
  if (links.SystemGraphic && DataBase().System.FrameEnabled)
    links.SystemGraphic->DrawScreenFrame(board);
  ForceDraw = false;
}

}  // namespace quorin
