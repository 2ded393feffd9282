/*
 * Keeps the state of the map the hero is on: its view, events, tile set, tile substitutions and
 * panorama. EnterMap loads the map file named by the hero's MapID, then prepares the tile set, the
 * view, the panorama and the events, in that order because later parts use the earlier ones.
 * Passability and scrolling are answered from this state. A scroll moves the view first and then
 * passes the amount to the panorama, the pictures and the screen effects. Values set by events,
 * such as another tile set or panorama, override the map file's until a map is entered with a
 * reset.
 */
#include "world/MapState.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "database/DataBase.h"
#include "effects/Pictures.h"
#include "effects/ScreenEffects.h"
#include "graphics/AssetImage.h"
#include "graphics/Board.h"
#include "graphics/CharSetGraphic.h"
#include "graphics/ChipSetGraphic.h"
#include "maps/Map.h"
#include "maps/MapTree.h"
#include "world/Character.h"
#include "world/Directions.h"
#include "world/Hero.h"
#include "world/SystemState.h"
#include "world/Vehicle.h"
#include "world/WorldLinks.h"

namespace quorin {

namespace {

// Automatic-tile shapes of a wall edge that can be entered.
constexpr bool WallShapePassable(int shape) {
  // IsPassable passes the lower tile's code modulo 50, so shapes run from 0 to 49.
  switch (shape) {
    case 20:
    case 21:
    case 22:
    case 23:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 42:
    case 43:
    case 45:
    case 46:
      return true;
    default:
      return false;
  }
}

// First tile codes of the two substitution tables; a table's index is the tile code less its base.
constexpr int32_t kLowerSubstitutionBase = 5000;
constexpr int32_t kUpperSubstitutionBase = 10000;

}  // namespace

// ---------------------------------------------------------------------------
// The panorama
// ---------------------------------------------------------------------------

TLcfgPanorama::TLcfgPanorama() {
  Clear();
}

// The panorama saves nothing of its own. Its settings come from the map state through Apply.
void TLcfgPanorama::DescribeField(TFieldTable& /*t*/) {}

void TLcfgPanorama::AfterLoad(const TReader& /*reader*/) {
  Reload();
}

// Only stores the values. A new picture needs Reload afterwards, and changed scroll flags need
// RecomputeFixed.
void TLcfgPanorama::Apply(const TSettings& settings, bool loopsH, bool loopsV, int32_t mapWidth,
                          int32_t mapHeight) {
  Settings = settings;
  LoopsH = loopsH;
  LoopsV = loopsV;
  MapWidth = mapWidth;
  MapHeight = mapHeight;
}

void TLcfgPanorama::Reload() {
  if (!Settings.Enabled) {
    // A zero size switches the panorama off: SetX and SetY then give 0 and DrawPiece draws
    // nothing.
    Width = Height = 0;
    Sheet.FreeImage();
  } else if (Settings.Name.empty()) {
    // Enabled without a name gives a blank 16 x 16 picture, in a sheet with the same 16 pixel
    // margin as below.
    Width = Height = 16;
    Sheet.SetSize(32, 32);
    Sheet.Clear();
  } else {
    TKireloSheet image;
    image.AutoSize = true;
    LoadAssetImage(image, Settings.Name, "Panorama");
    Width = image.Width();
    Height = image.Height();
    Sheet.FreeImage();
    // The 16 extra columns and rows repeat the start of the picture, so a 16 x 16 piece can be cut
    // at any position without wrapping. With width 320, a piece at 312 reads up to column 327, and
    // 320 to 327 repeat 0 to 7.
    Sheet.SetSize(Width + 16, Height + 16);
    Sheet.Palette = image.Palette;
    const int w = Width + 16;
    for (int y = 0; y < Height + 16; ++y) {
      // The lower limit of 1 avoids a division by zero for a picture without size.
      const uint8_t* from = image.ScanLine(y % std::max(Height, 1));
      uint8_t* to = Sheet.ScanLine(y);
      for (int x = 0; x < w; ++x) to[x] = from[x % std::max(Width, 1)];
    }
    Sheet.UpdateColors();
  }
  // The fixed position depends on the picture's size, so it is worked out again.
  RecomputeFixed();
}

// X counts 1/32 pixels and wraps at the picture's width: with width 320 it runs from 0 to 10239,
// and -1 becomes 10239.
void TLcfgPanorama::SetX(int64_t p) {
  X = Width > 0 ? static_cast<int32_t>(FloorMod(p, int64_t{Width} * 32)) : 0;
}

void TLcfgPanorama::SetY(int64_t p) {
  Y = Height > 0 ? static_cast<int32_t>(FloorMod(p, int64_t{Height} * 32)) : 0;
}

// The amount is in view units of 1/16 pixel but is added to 1/32 pixels, so a scrolling panorama
// moves at half the map's speed. A fixed one is placed from ViewX, which the caller must set
// first.
void TLcfgPanorama::ScrollX(int32_t amount) {
  if (Settings.HScroll)
    SetX(int64_t{X} + amount);
  else
    RecomputeFixed();
}

void TLcfgPanorama::ScrollY(int32_t amount) {
  if (Settings.VScroll)
    SetY(int64_t{Y} + amount);
  else
    RecomputeFixed();
}

void TLcfgPanorama::RecomputeFixed() {
  auto fixed = [](int64_t mapTiles, int64_t screenTiles, int64_t image, int64_t screen,
                  int64_t view) -> int64_t {
    // Spreads the part of the picture that does not fit the screen over the map's scroll range.
    // For a map 40 tiles wide and a picture of 480 pixels, the range is 320 and the excess 160;
    // view 5120 gives 160 * 5120 * 2 / 320 = 5120, which is 160 pixels, the picture's far end. A
    // map exactly as wide as the screen has range 0 and stays at 0.
    const int64_t range = (mapTiles - screenTiles) * 16;
    const int64_t excess = std::max<int64_t>(0, image - screen);
    const int64_t c = std::min(range, excess);
    return range != 0 ? c * view * 2 / range : 0;
  };
  // An axis that scrolls with the map or loops has no fixed position and is left alone.
  if (!Settings.HScroll && !LoopsH) SetX(fixed(MapWidth, 20, Width, 320, ViewX));
  if (!Settings.VScroll && !LoopsV) SetY(fixed(MapHeight, 15, Height, 240, ViewY));
}

void TLcfgPanorama::UpdateAutoScroll() {
  // The speed is squared and its sign reversed: 3 gives -9, or 9/32 pixel per call, and -2 gives
  // 4. The product is formed in 64 bits.
  auto step = [](int32_t s) { return s < 0 ? int64_t{s} * s : -int64_t{s} * s; };
  if (Settings.HScroll && Settings.HAuto && Settings.HSpeed != 0) SetX(X + step(Settings.HSpeed));
  if (Settings.VScroll && Settings.VAuto && Settings.VSpeed != 0) SetY(Y + step(Settings.VSpeed));
}

void TLcfgPanorama::DrawPiece(TKireloBoard& board, int sx, int sy, int ox, int oy) {
  if (Width <= 0 || Height <= 0) return;
  // The piece's screen position is added to the panorama's, so neighbouring pieces join up: with X
  // 320, sx 16 and ox 0 the cut starts at pixel 26. The margin made in Reload covers a cut near
  // the edge.
  const int px = static_cast<int>(FloorMod(int64_t{X / 32} + Width + sx - ox, Width));
  const int py = static_cast<int>(FloorMod(int64_t{Y / 32} + Height + sy - oy, Height));
  board.Draw(sx, sy, Sheet, RectOf(px, py, 16, 16));
}

// ---------------------------------------------------------------------------
// Events without the event family
// ---------------------------------------------------------------------------

class TLcfgMap::TPlainEvents : public IMapEvents {
 public:
  TCatalog& List() override { return list_; }
  // Used while no other event handler is set. It starts from an empty list and places one plain
  // character for each event in the map file, under the event's ID.
  void Rebuild(TLcfMap& mapFile) override {
    list_.Clear();
    for (const TLcfEventItem& e : mapFile.Events) {
      TLcfgPlainCharacter& c = list_.Require(e.ID);
      c.MoveTo(mapFile.ID, e.X, e.Y);
    }
  }
  void RefreshAll() override {}  // plain characters have no pages

 private:
  TCatalogOf<TLcfgPlainCharacter> list_{"Event"};
};

// ---------------------------------------------------------------------------
// The map state
// ---------------------------------------------------------------------------

TLcfgMap::TLcfgMap() : plainEvents_(std::make_unique<TPlainEvents>()) {
  Clear();
}
TLcfgMap::~TLcfgMap() = default;

void TLcfgMap::DescribeField(TFieldTable& t) {
  t.Integer(1, ViewX, 0);
  t.Integer(2, ViewY, 0);
  // -1 means no override, since 0 is a usable setting: no encounters.
  t.Integer(3, EncounterStepsOverride, -1);
  t.Integer(5, ChipSetOverride, 0);
  // The event list does not fit a simple field and goes through ReadCustomChunk and
  // WriteCustomChunk.
  t.Custom(11);
  t.Fixed(21, LowerSubstitution, uint8_t{0});
  t.Fixed(22, UpperSubstitution, uint8_t{0});
  t.String(32, PanoramaName);
  t.Boolean(33, PanoramaHScroll, false);
  t.Boolean(34, PanoramaVScroll, false);
  t.Boolean(35, PanoramaHAuto, false);
  t.Integer(36, PanoramaHSpeed, 0);
  t.Boolean(37, PanoramaVAuto, false);
  t.Integer(38, PanoramaVSpeed, 0);
}

void TLcfgMap::AfterClear() {
  // Each entry maps to itself, so nothing is substituted. Left at the table default of 0, every
  // code in range would turn into the first tile.
  std::iota(LowerSubstitution.begin(), LowerSubstitution.end(), uint8_t{0});
  std::iota(UpperSubstitution.begin(), UpperSubstitution.end(), uint8_t{0});
  // No map entered, so no tile set either (the old one may be gone with its
  // database).
  chipSet_ = nullptr;
  enteredMap_ = 0;
}

void TLcfgMap::AfterLoad(const TReader& /*reader*/) {
  // The hero's record, read before this one, entered the map already.
  const TLcfMap* file = MapFile();
  enteredMap_ = file ? file->ID : 0;
  if (file) {
    // Works out the tile set again for the override just read; the pointer itself is not saved.
    ResolveChipSet();
    // A tile set changed by an event replaces the map's own picture.
    if (ChipSetOverride != 0) PrepareChipSetGraphic();
  }
  ApplyPanoramaSettings();
}

void TLcfgMap::ReadCustomChunk(int32_t chunk, TReader& reader, uint32_t /*length*/) {
  if (chunk == 11) EventList().LoadFromStream(reader);
}

// The list is written to a scratch buffer first, because its length has to stand before its data.
void TLcfgMap::WriteCustomChunk(int32_t chunk, TWriter& writer) {
  if (chunk != 11) return;
  TWriter scratch;
  EventList().SaveToStream(scratch);
  writer.WriteVarInt(static_cast<uint32_t>(chunk));
  writer.WriteVarInt(static_cast<uint32_t>(scratch.Data().size()));
  writer.WriteBytes(scratch.Data());
}

void TLcfgMap::RefreshEvents() {
  if (events_)
    events_->RefreshAll();
  else
    plainEvents_->RefreshAll();
}

// For callers that hold no map; without a linked map it does nothing.
void RefreshMapEvents() {
  if (TLcfgMap* map = WorldLinks().Map) map->RefreshEvents();
}

TCatalog& TLcfgMap::EventList() {
  return events_ ? events_->List() : plainEvents_->List();
}

TLcfMap* TLcfgMap::MapFile() const {
  return WorldLinks().MapFile;
}

// Without a map file the map counts as one screen, 20 by 15 tiles.
int32_t TLcfgMap::Width() const {
  const TLcfMap* file = MapFile();
  return file ? file->Width : 20;
}

int32_t TLcfgMap::Height() const {
  const TLcfMap* file = MapFile();
  return file ? file->Height : 15;
}

bool TLcfgMap::LoopsHorizontally() const {
  const TLcfMap* file = MapFile();
  return file && file->LoopsHorizontally();
}

bool TLcfgMap::LoopsVertically() const {
  const TLcfMap* file = MapFile();
  return file && file->LoopsVertically();
}

// --- Entering -------------------------------------------------------------------

void TLcfgMap::EnterMap(bool reset) {
  TWorldLinks& links = WorldLinks();
  if (reset) {
    // Clear sets the entered map to 0. Its old value is kept until the new map has loaded, so an
    // error below does not lose it.
    const int32_t entered = enteredMap_;
    Clear();
    enteredMap_ = entered;
  }
  TLcfgParty* hero = links.Hero;
  TLcfMap* file = links.MapFile;
  if (!hero || !file) throw EQuorinError("The field has no hero or map file to enter a map with");
  const int32_t mapId = hero->MapID;
  if (mapId == 0) throw EQuorinError("The hero stands on no map (map ID 0)");
  file->LoadMap(mapId);
  // A map smaller than one tile has no square to stand on.
  if (file->Width < 1 || file->Height < 1)
    throw EQuorinError("Map " + std::to_string(mapId) + " has a size below 1 x 1");
  // Set only once the file is loaded and its size is accepted.
  enteredMap_ = mapId;
  // The tile set is prepared as part of loading the map, so a generated
  // map's shaping sees the new picture's linked autotiles.
  ResolveChipSet();
  PrepareChipSetGraphic();
  if (file->Generated) links.Generator->GenerateLayers(*file, hero->X, hero->Y);
  if (links.CharSets) {
    // The marks go first, so no sheet still counts as used by the map left behind when Purge runs.
    links.CharSets->ClearUsedMarks();
    links.CharSets->Purge();
  }
  hero->RefreshGraphic();
  // Ends any pan: the hero is back at 9 tiles from the left and 7 from the top, the same offsets
  // as in the view below.
  hero->SetViewAnchor(2304, 1792);

  // The view is limited to the map by SetViewX: a hero at X 30 gives 5376, while X 4 gives -1280,
  // which becomes 0 on a map that does not loop.
  SetViewX(int64_t{hero->X} * 256 - 2304);
  SetViewY(int64_t{hero->Y} * 256 - 1792);

  ApplyPanoramaSettings();
  if (TLcfgPanorama* panorama = links.Panorama) {
    // The order matters: Reload reads the settings applied above, SetX wraps by the new picture's
    // width, and RecomputeFixed then replaces the position on the fixed axes.
    panorama->Reload();
    panorama->SetX(ViewX);
    panorama->SetY(ViewY);
    panorama->RecomputeFixed();
  }
  ResolveChipSet();

  // Built last, from the file as loaded and, if need be, generated.
  if (events_)
    events_->Rebuild(*file);
  else
    plainEvents_->Rebuild(*file);
}

void TLcfgMap::ApplyTreeInheritance() {
  TWorldLinks& links = WorldLinks();
  const TLcfMapTree* tree = links.MapTree;
  TLcfgSystem* system = links.System;
  const TLcfgParty* hero = links.Hero;
  if (!tree || !system || !hero) return;
  const int32_t mapId = hero->MapID;
  if (const TLcfMusic* music = tree->InheritedMusic(mapId)) {
    // A ridden vehicle keeps its own music, and the map's is stored to be played when the hero
    // gets off.
    if (hero->InVehicle)
      system->Music[TLcfgSystem::kBeforeVehicleMusic].Assign(*music);
    else
      system->PlayMusic(*music);
  }
  // When no entry up the tree decides, the permission is given (as for a
  // new game) rather than kept from the map left behind.
  system->TeleportAllowed =
      tree->InheritedPermission(mapId, ETreePermission::Teleport).value_or(true);
  system->EscapeAllowed = tree->InheritedPermission(mapId, ETreePermission::Escape).value_or(true);
  system->SaveAllowed = tree->InheritedPermission(mapId, ETreePermission::Save).value_or(true);
  // Unlike the permissions, the backdrop stays as it was when no entry up the tree sets one.
  if (auto backdrop = tree->InheritedBackdrop(mapId)) system->BattleBackground = *backdrop;
}

void TLcfgMap::ResolveChipSet() {
  const TLcfMap* file = MapFile();
  // An override set by an event goes before the map's own tile set. With neither, the pointer is
  // null and IsPassable refuses every square.
  const int32_t id = ChipSetOverride != 0 ? ChipSetOverride : (file ? file->ChipSetID : 0);
  chipSet_ = id > 0 ? &DataBase().ChipSet.ByID(id) : nullptr;
}

// ID 0 removes the override and brings back the map's own tile set.
void TLcfgMap::ChangeChipset(int32_t id) {
  ChipSetOverride = id;
  ResolveChipSet();
  PrepareChipSetGraphic();
}

void TLcfgMap::PrepareChipSetGraphic() {
  TLcfChipSetGraphic* graphic = WorldLinks().ChipSet;
  if (!chipSet_ || !graphic) return;
  graphic->SetChipSet(chipSet_);
  if (!chipSet_->ChipSetFile.empty()) graphic->LoadChipSet(chipSet_->ChipSetFile);
}

// --- Tiles and passability --------------------------------------------------------

int32_t TLcfgMap::LowerTileAt(int64_t x, int64_t y) const {
  const TLcfMap* file = MapFile();
  // -1 stands for no tile; the flag and passability methods test for it.
  if (!file) return -1;
  const int32_t tile = file->Lower.CellAt(x, y);
  // Only codes inside the table are substituted; others stay as they are.
  const int32_t k = tile - kLowerSubstitutionBase;
  // With entry 3 of the table set to 7, tile 5003 is read as 5007. The map's own data stays
  // unchanged.
  if (k >= 0 && k < kSubstitutions) return kLowerSubstitutionBase + LowerSubstitution[k];
  return tile;
}

int32_t TLcfgMap::UpperTileAt(int64_t x, int64_t y) const {
  const TLcfMap* file = MapFile();
  if (!file) return -1;
  const int32_t tile = file->Upper.CellAt(x, y);
  const int32_t k = tile - kUpperSubstitutionBase;
  if (k >= 0 && k < kSubstitutions) return kUpperSubstitutionBase + UpperSubstitution[k];
  return tile;
}

int32_t TLcfgMap::LowerFlagsAt(int64_t x, int64_t y) const {
  const int32_t tile = LowerTileAt(x, y);
  // Without a tile or tile set the result is 0, so none of the four direction bits is set.
  return tile >= 0 && chipSet_ ? chipSet_->LowerPassabilityOf(static_cast<uint32_t>(tile)) : 0;
}

int32_t TLcfgMap::UpperFlagsAt(int64_t x, int64_t y) const {
  const int32_t tile = UpperTileAt(x, y);
  return tile >= 0 && chipSet_ ? chipSet_->UpperPassabilityOf(static_cast<uint32_t>(tile)) : 0;
}

bool TLcfgMap::InsideMap(int64_t x, int64_t y) const {
  // On a looping axis any coordinate is inside.
  const bool insideX = LoopsHorizontally() || (x >= 0 && x < Width());
  const bool insideY = LoopsVertically() || (y >= 0 && y < Height());
  return insideX && insideY;
}

// On a map 20 tiles wide that loops, -1 becomes 19. Without looping the value is returned as it is
// and may lie outside, so callers check it with InsideMap where that matters.
int32_t TLcfgMap::WrapX(int64_t x) const {
  return static_cast<int32_t>(LoopsHorizontally() ? FloorMod(x, Width()) : x);
}

int32_t TLcfgMap::WrapY(int64_t y) const {
  return static_cast<int32_t>(LoopsVertically() ? FloorMod(y, Height()) : y);
}

// An event on layer 0 without a sprite name is drawn as an upper tile and can take the place of
// the map's own tile, for example as a bridge. Characters with walk-through on and the excluded
// one do not count.
int32_t TLcfgMap::EffectiveUpperTileAt(int32_t x, int32_t y, int32_t excludedId) const {
  int32_t upper = UpperTileAt(x, y);
  const TCatalog& list = const_cast<TLcfgMap*>(this)->EventList();
  for (size_t i = list.Count(); i-- > 0;) {
    const auto& e = static_cast<const TLcfgCharacter&>(list.ItemAt(i));
    // Erased events no longer stand anywhere.
    if (!e.Active || e.X != x || e.Y != y || e.WalkThrough || e.Layer != 0 ||
        !e.GraphicName.empty() || e.ID == excludedId)
      continue;
    const int32_t tile = e.GraphicIndex + 10000;
    const int32_t flags = chipSet_ ? chipSet_->UpperPassabilityOf(static_cast<uint32_t>(tile)) : 0;
    // With bit 16 set, the tile leaves the decision to what lies beneath, so the map's upper tile
    // stays. The list is read from its end and the search stops at the first match, so the last
    // such event decides.
    if ((flags & 16) == 0) upper = tile;
    break;
  }
  return upper;
}

bool TLcfgMap::IsPassable(int32_t x, int32_t y, int32_t excludedId, int d) const {
  if (!chipSet_) return false;
  const int32_t lower = LowerTileAt(x, y);
  const int32_t upper = EffectiveUpperTileAt(x, y, excludedId);
  if (lower < 0 || upper < 0) return false;
  const int32_t lf = chipSet_->LowerPassabilityOf(static_cast<uint32_t>(lower));
  const int32_t uf = chipSet_->UpperPassabilityOf(static_cast<uint32_t>(upper));
  // Direction 2 tests bit 4. A direction outside 0 to 3 tests all four bits, and one open side is
  // then enough.
  const int32_t bits = (d >= 0 && d <= 3) ? (1 << d) : 15;
  if ((uf & bits) == 0) return false;
  // Without bit 16 the upper tile decides alone and the lower one is not asked.
  if ((uf & 16) == 0) return true;
  if ((lf & bits) != 0) return true;
  // A lower tile that is closed on this side can still be entered if bit 32 marks it as a wall and
  // its shape is an open edge: code 4020 has shape 20 and passes, 4014 has shape 14 and does not.
  return (lf & 32) != 0 && WallShapePassable(lower % 50);
}

// If several events share the square, the last one in the list is returned; 0 means none.
int32_t TLcfgMap::EventIdAt(int32_t x, int32_t y) {
  TCatalog& list = EventList();
  for (size_t i = list.Count(); i-- > 0;) {
    const auto& e = static_cast<const TLcfgCharacter&>(list.ItemAt(i));
    if (e.X == x && e.Y == y) return e.ID;
  }
  return 0;
}

// --- Characters ---------------------------------------------------------------------

TLcfgCharacter& TLcfgMap::EventAt(int i) {
  return static_cast<TLcfgCharacter&>(EventList().ItemAt(static_cast<size_t>(i)));
}

// Events come first, then the hero, then the vehicles on his map. CharacterAt must number them in
// the same way.
int TLcfgMap::CharacterCount() {
  const TWorldLinks& links = WorldLinks();
  int n = EventCount();
  if (!links.Hero) return n;
  ++n;
  for (const TLcfgShip* v : links.Vehicles)
    if (v && v->MapID == links.Hero->MapID) ++n;
  return n;
}

TLcfgCharacter& TLcfgMap::CharacterAt(int i) {
  const TWorldLinks& links = WorldLinks();
  const int events = EventCount();
  if (i < events) return EventAt(i);
  if (links.Hero) {
    if (i == events) return *links.Hero;
    // Vehicles elsewhere take no index. With 5 events and only the ship on this map, the hero is 5
    // and the ship 6.
    int k = events + 1;
    for (TLcfgShip* v : links.Vehicles) {
      if (!v || v->MapID != links.Hero->MapID) continue;
      if (k == i) return *v;
      ++k;
    }
  }
  throw ENotFoundError("Character " + std::to_string(i) + " not found");
}

// Must run before each round of updates, because the hero's Update returns at once while his mark
// is set.
void TLcfgMap::ClearUpdateMarks() {
  for (int i = 0; i < CharacterCount(); ++i) CharacterAt(i).UpdatedThisFrame = 0;
}

void TLcfgMap::UpdateCharacters() {
  // The count is asked for again on each pass, because an update can change which characters there
  // are.
  for (int i = 0; i < CharacterCount(); ++i) CharacterAt(i).Update();
}

// --- View -------------------------------------------------------------------------------

void TLcfgMap::SetViewX(int64_t v) {
  const int64_t w = int64_t{Width()} * 256;
  if (LoopsHorizontally()) {
    // On a looping map 20 tiles wide the view wraps at 5120, so -256 becomes 4864.
    ViewX = static_cast<int32_t>(FloorMod(v, w));
    return;
  }
  // The far edge is tested first, so a map narrower than the screen keeps 0.
  if (v > w - kScreenWidth) v = w - kScreenWidth;
  if (v < 0) v = 0;
  ViewX = static_cast<int32_t>(v);
}

void TLcfgMap::SetViewY(int64_t v) {
  const int64_t h = int64_t{Height()} * 256;
  if (LoopsVertically()) {
    ViewY = static_cast<int32_t>(FloorMod(v, h));
    return;
  }
  if (v > h - kScreenHeight) v = h - kScreenHeight;
  if (v < 0) v = 0;
  ViewY = static_cast<int32_t>(v);
}

// False means the view could not move, and nothing else is shifted then. UpdatePan relies on this
// to leave the anchor alone at a map edge. The other three directions work the same way.
bool TLcfgMap::ScrollUp(int32_t amount) {
  const int32_t old = ViewY;
  SetViewY(int64_t{ViewY} - amount);
  if (ViewY == old) return false;
  const TWorldLinks& links = WorldLinks();
  if (links.Panorama) {
    // Set before ScrollY, which works out a fixed panorama from it.
    links.Panorama->ViewY = ViewY;
    links.Panorama->ScrollY(-amount);
  }
  if (links.Pictures) links.Pictures->ShiftUp(amount);
  if (links.Screen) links.Screen->ShiftEffectsUp(amount);
  return true;
}

bool TLcfgMap::ScrollDown(int32_t amount) {
  const int32_t old = ViewY;
  SetViewY(int64_t{ViewY} + amount);
  if (ViewY == old) return false;
  const TWorldLinks& links = WorldLinks();
  if (links.Panorama) {
    links.Panorama->ViewY = ViewY;
    links.Panorama->ScrollY(amount);
  }
  if (links.Pictures) links.Pictures->ShiftDown(amount);
  if (links.Screen) links.Screen->ShiftEffectsDown(amount);
  return true;
}

bool TLcfgMap::ScrollLeft(int32_t amount) {
  const int32_t old = ViewX;
  SetViewX(int64_t{ViewX} - amount);
  if (ViewX == old) return false;
  const TWorldLinks& links = WorldLinks();
  if (links.Panorama) {
    links.Panorama->ViewX = ViewX;
    links.Panorama->ScrollX(-amount);
  }
  if (links.Pictures) links.Pictures->ShiftLeft(amount);
  if (links.Screen) links.Screen->ShiftEffectsLeft(amount);
  return true;
}

// At the seam of a looping map 20 tiles wide, 5000 plus 256 becomes 136; the panorama still gets
// the plain amount and does not jump.
bool TLcfgMap::ScrollRight(int32_t amount) {
  const int32_t old = ViewX;
  SetViewX(int64_t{ViewX} + amount);
  if (ViewX == old) return false;
  const TWorldLinks& links = WorldLinks();
  if (links.Panorama) {
    links.Panorama->ViewX = ViewX;
    links.Panorama->ScrollX(amount);
  }
  if (links.Pictures) links.Pictures->ShiftRight(amount);
  if (links.Screen) links.Screen->ShiftEffectsRight(amount);
  return true;
}

// --- Settings ------------------------------------------------------------------------------

int32_t TLcfgMap::EncounterSteps() const {
  // An override of 0 is returned as such and turns random encounters off in RollEncounter.
  if (EncounterStepsOverride != -1) return EncounterStepsOverride;
  const TWorldLinks& links = WorldLinks();
  if (!links.MapTree || !links.Hero) return 0;
  const TLcfMapTreeItem* entry = links.MapTree->Find(links.Hero->MapID);
  return entry ? entry->EncounterSteps : 0;
}

// Compares the current entries, not their positions, so changes build on each other: 3 to 7 and
// then 7 to 9 leaves both 3 and 7 showing 9. Layer 0 is the lower one, any other value the upper.
void TLcfgMap::SubstituteTile(int layer, int from, int to) {
  auto& table = layer == 0 ? LowerSubstitution : UpperSubstitution;
  for (uint8_t& entry : table)
    if (entry == from) entry = static_cast<uint8_t>(to);
}

void TLcfgMap::ChangePanorama(const std::string& name, bool hScroll, bool vScroll, bool hAuto,
                              int32_t hSpeed, bool vAuto, int32_t vSpeed) {
  // Compared before the name is replaced. With the same name the picture is not loaded again; only
  // the fixed position is updated.
  const bool newImage = name != PanoramaName;
  PanoramaName = name;
  PanoramaHScroll = hScroll;
  PanoramaVScroll = vScroll;
  PanoramaHAuto = hAuto;
  PanoramaHSpeed = hSpeed;
  PanoramaVAuto = vAuto;
  PanoramaVSpeed = vSpeed;
  ApplyPanoramaSettings();
  if (TLcfgPanorama* panorama = WorldLinks().Panorama) {
    if (newImage)
      panorama->Reload();
    else
      panorama->RecomputeFixed();
  }
}

void TLcfgMap::ApplyPanoramaSettings() {
  TLcfgPanorama* panorama = WorldLinks().Panorama;
  const TLcfMap* file = MapFile();
  if (!panorama || !file) return;
  TLcfgPanorama::TSettings s;
  // The settings come as a whole from one side or the other. An empty name means no event has
  // changed the panorama, so the map file's are used.
  if (PanoramaName.empty()) {
    s.Enabled = file->PanoramaEnabled;
    s.Name = file->PanoramaName;
    s.HScroll = file->PanoramaHScroll;
    s.VScroll = file->PanoramaVScroll;
    s.HAuto = file->PanoramaHAuto;
    s.HSpeed = file->PanoramaHSpeed;
    s.VAuto = file->PanoramaVAuto;
    s.VSpeed = file->PanoramaVSpeed;
  } else {
    // A panorama set by an event shows even on a map that has none of its own.
    s.Enabled = true;
    s.Name = PanoramaName;
    s.HScroll = PanoramaHScroll;
    s.VScroll = PanoramaVScroll;
    s.HAuto = PanoramaHAuto;
    s.HSpeed = PanoramaHSpeed;
    s.VAuto = PanoramaVAuto;
    s.VSpeed = PanoramaVSpeed;
  }
  panorama->Apply(s, file->LoopsHorizontally(), file->LoopsVertically(), file->Width, file->Height);
  // RecomputeFixed works from these copies, so they are brought up to date along with the
  // settings.
  panorama->ViewX = ViewX;
  panorama->ViewY = ViewY;
}

}  // namespace quorin
