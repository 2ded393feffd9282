/*
 * Holds the game-wide state and lays run-time replacements over the database's settings: an empty
 * name, or 255 for a transition, means the database's value applies. Setters store that mark again
 * when given the database's own value. Script writes pass through SetVariable, which stores first
 * and then runs the services, whose results come back through plain stores. BeforeSave packs scene
 * and variables into the saved fields and AfterLoad unpacks them. The system graphic and the face
 * are not saved, so both are rebuilt after a clear or a load.
 */
#include "world/SystemState.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "base/AssetLookup.h"
#include "base/ProgramGlobals.h"
#include "database/DataBase.h"
#include "graphics/AssetImage.h"
#include "graphics/SystemGraphic.h"
#include "storage/ByteSet.h"
#include "world/GameServices.h"

namespace quorin {

namespace {

const TLcfSystem& DbSystem() {
  return DataBase().System;
}

int32_t ClampToInt32(double value) {
  // Written as a negated test so that NaN also lands here; converting NaN or an out-of-range
  // double to an integer is undefined.
  if (!(value >= -2147483648.0)) return std::numeric_limits<int32_t>::min();
  if (value > 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Nearest integer, halves to the even neighbour, limited to 32 bits.
int32_t Near(double value) {
  return ClampToInt32(std::nearbyint(value));
}

double Radians(int32_t degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// Clear alone would leave the default name, which counts as a set slot; only an empty name lets
// the database's entry through.
void ClearMusicSlot(TLcfMusic& music) {
  music.Clear();
  music.FileName.clear();
}

void ClearSoundSlot(TLcfSound& sound) {
  sound.Clear();
  sound.FileName.clear();
}

}  // namespace

TLcfgSystem::TLcfgSystem() {
  // Index 0 of a face graphic is its see-through background, as in the menu.
  FaceSheet.Transparent = true;
  Clear();
}

TLcfgSystem::~TLcfgSystem() = default;

void TLcfgSystem::DescribeField(TFieldTable& t) {
  t.Fixed(1, sceneByte_, uint8_t{0});
  t.Integer(11, FrameCount, 0);
  t.String(21, SystemGraphicOverride);
  t.Integer(22, WallpaperOverride, 0);
  t.Integer(23, FontOverride, 0);
  t.Integer(31, switchCount_, 0);
  t.Buffer(32, Switches);
  t.Integer(33, variableCount_, 0);
  t.Buffer(34, variableBytes_);
  t.Integer(41, MessageTransparent, 0);
  t.Integer(42, MessagePosition, 2);
  t.Boolean(43, MessageAutoPosition, true);
  t.Boolean(44, EventsRunDuringMessage, false);
  t.String(51, FaceName);
  t.Integer(52, FaceIndex, 0);
  t.Integer(53, FaceRight, 0);
  t.Boolean(54, FaceMirrored, false);
  t.Boolean(55, EventMessageShown, false);
  t.Boolean(61, MusicStopped, false);
  // Chunks 71..74: replacements of title, battle, battle end and inn music;
  // 75..78 the current, before-vehicle, before-battle and memorized music;
  // 79..82 the replacements of the three vehicles' and the game-over music.
  for (size_t i = 0; i < 4; ++i)
    t.Object(71 + static_cast<int32_t>(i), Music[kFirstSystemMusic + i]);
  for (size_t i = 0; i < 4; ++i) t.Object(75 + static_cast<int32_t>(i), Music[i]);
  // Starts at 4 to continue the first loop's slots: i = 4 gives chunk 79 and Music[8], i = 7 gives
  // chunk 82 and Music[11].
  for (size_t i = 4; i < 8; ++i)
    t.Object(75 + static_cast<int32_t>(i), Music[kFirstSystemMusic + i]);
  for (size_t i = 0; i < Sounds.size(); ++i) t.Object(91 + static_cast<int32_t>(i), Sounds[i]);
  // The default has to be 255, since 0 would read as a chosen transition.
  for (size_t i = 0; i < Transitions.size(); ++i)
    t.Fixed(111 + static_cast<int32_t>(i), Transitions[i], uint8_t{255});
  t.Boolean(121, TeleportAllowed, true);
  t.Boolean(122, EscapeAllowed, true);
  t.Boolean(123, SaveAllowed, true);
  t.Boolean(124, MenuAllowed, true);
  t.String(125, BattleBackground);
  t.Integer(131, SaveCount, 0);
  t.Integer(132, LastSaveSlot, 1);
  t.Boolean(140, BattleWaitMode, false);
}

void TLcfgSystem::AfterClear() {
  SceneNumber = EScene::Field;
  Variables.clear();
  Switches.clear();
  variableBytes_.clear();
  switchCount_ = 0;
  variableCount_ = 0;
  // Slots 1..4 keep the music defaults ("(OFF)"); the replacement slots are
  // empty, which means "the database's".
  for (size_t i = kFirstSystemMusic; i < kMusicSlots; ++i) ClearMusicSlot(Music[i]);
  for (TLcfSound& sound : Sounds) ClearSoundSlot(sound);
  ReloadSystemGraphic();
  RefreshFace();
}

void TLcfgSystem::BeforeSave() {
  sceneByte_ = static_cast<uint8_t>(SceneNumber);
  switchCount_ = SwitchCount();
  variableCount_ = VariableCount();
  variableBytes_.assign(Variables.size() * 4, 0);
  for (size_t i = 0; i < Variables.size(); ++i) {
    // Unsigned, so that negative values shift out bit by bit, lowest byte first: 258 becomes 02 01
    // 00 00 and -2 becomes FE FF FF FF.
    const auto v = static_cast<uint32_t>(Variables[i]);
    for (size_t k = 0; k < 4; ++k) variableBytes_[i * 4 + k] = static_cast<uint8_t>(v >> (8 * k));
  }
}

void TLcfgSystem::AfterLoad(const TReader& /*reader*/) {
  // A byte that names no scene stays as it is: the frame loop reports it.
  SceneNumber = static_cast<EScene>(sceneByte_);
  // A count that disagrees with its buffer uses what both hold.
  const auto switches = std::min<int64_t>(
      {std::max(switchCount_, 0), static_cast<int64_t>(Switches.size()), kStoreLimit});
  Switches.resize(static_cast<size_t>(switches));
  // Whole groups of four bytes count: a saved count of 10 with 22 bytes gives five variables and
  // drops the last two bytes. A negative count gives none.
  const auto variables = std::min<int64_t>(
      {std::max(variableCount_, 0), static_cast<int64_t>(variableBytes_.size() / 4), kStoreLimit});
  Variables.resize(static_cast<size_t>(variables));
  for (int64_t i = 0; i < variables; ++i)
    Variables[static_cast<size_t>(i)] = static_cast<int32_t>(LittleU32At(variableBytes_, i));
  variableBytes_.clear();
  switchCount_ = SwitchCount();
  variableCount_ = VariableCount();
  // Both read the fields just loaded, so they come last.
  ReloadSystemGraphic();
  RefreshFace();
}

// --- Switches and variables ---------------------------------------------------

bool TLcfgSystem::GetSwitch(int64_t index) const {
  if (index < 1 || index > SwitchCount()) return false;
  return Switches[static_cast<size_t>(index - 1)] != 0;
}

void TLcfgSystem::SetSwitch(int64_t index, bool value) {
  // The limit is tested before growing. With 10 switches, setting number 50 adds 11 to 50, all off
  // except the last; even switching one off grows the store.
  if (index < 1 || index > kStoreLimit) return;
  if (index > SwitchCount()) Switches.resize(static_cast<size_t>(index), 0);
  Switches[static_cast<size_t>(index - 1)] = value ? 1 : 0;
}

int32_t TLcfgSystem::GetVariable(int64_t index) const {
  if (index < 1 || index > VariableCount()) return 0;
  return Variables[static_cast<size_t>(index - 1)];
}

void TLcfgSystem::StoreVariable(int64_t index, int32_t value) {
  if (index < 1 || index > kStoreLimit) return;
  if (index > VariableCount()) Variables.resize(static_cast<size_t>(index), 0);
  Variables[static_cast<size_t>(index - 1)] = value;
}

void TLcfgSystem::SetVariable(int64_t index, int32_t value) {
  if (index < 1 || index > kStoreLimit) return;
  // Stored first because the services read the variables back, variable 1 among them. An index out
  // of range has already returned, so it triggers no service.
  StoreVariable(index, value);
  RunServices(index, value);
}

// Reserved codes in variable 1 and the services of variables 3, 4 and 7.
// The services store with StoreVariable, so they never run themselves.
void TLcfgSystem::RunServices(int64_t index, int32_t value) {
  TGameServices& services = GameServices();
  TTitleFlags& title = services.Title;
  // Only the low byte counts, so 511 and -1 act as 255, and -2 as 254. This is looked at on a
  // write to any variable, not just to variable 1.
  const auto code = static_cast<uint32_t>(GetVariable(1)) & 0xFF;
  if (code == 254) {
    Globals().QuitRequest = true;
    return;
  }
  const bool toTitle = code == 255;
  const bool continueAvailable = title.Shown && title.ContinueAvailable;
  // Every write that gets this far replaces variable 1 with 1 or 0, telling the script whether a
  // continue is available. Code 254 returns earlier and stays in place.
  StoreVariable(1, continueAvailable ? 1 : 0);
  // Code 255 is granted when no title is shown or when the shown title can continue. With a title
  // shown and nothing to continue, the request lapses and the switch below runs as usual.
  if (toTitle && (continueAvailable || !title.Shown)) {
    title.ContinueRequest = true;
    services.Platform->RequestTitleReturn();
    return;
  }
  switch (index) {
    case 3:
      MouseService();
      break;
    case 4:
      KeyService(value);
      break;
    case 7:
      ArithmeticService(value);
      break;
    default:
      // Variable 8 and the ones after it are read by the picture services.
      break;
  }
}

void TLcfgSystem::MouseService() {
  const std::optional<TMouseInWindow> mouse = GameServices().Platform->MouseInWindow();
  // Without a mouse position, variable 2 stays as it was and variable 3 keeps the value just
  // written.
  if (!mouse) return;
  const int x = Clamp(mouse->X, 0, std::max(mouse->Width, 0));
  const int y = Clamp(mouse->Y, 0, std::max(mouse->Height, 0));
  // Positions are cut off, not scaled: x = 400 in a window 640 wide is stored as 320, and y = -5
  // as 0.
  StoreVariable(2, std::min(x, 320));
  StoreVariable(3, std::min(y, 240));
}

void TLcfgSystem::KeyService(int32_t value) {
  // Codes outside 0..255 stay in variable 4 unanswered. A code such as 13 stays if that key is
  // down and turns into 0 if not; 0 itself asks for the lowest key down.
  if (value > 255 || value < 0) return;
  IGamePlatform& keys = *GameServices().Platform;
  if (value == 0) {
    StoreVariable(4, static_cast<int32_t>(keys.LowestKeyDown()));
  } else {
    StoreVariable(4, keys.IsKeyDown(static_cast<uint32_t>(value)) ? value : 0);
  }
}

void TLcfgSystem::ArithmeticService(int32_t value) {
  // Both operands are read before a result is stored, because the results go into the same
  // variables. Fractions are given in millionths.
  const int32_t a = GetVariable(5);
  const int32_t b = GetVariable(6);
  switch (value) {
    // Cosine and sine of an angle in degrees: 60 gives 500000 and 866025.
    case 1:
      StoreVariable(5, Near(std::cos(Radians(a)) * 1000000.0));
      StoreVariable(6, Near(std::sin(Radians(a)) * 1000000.0));
      break;
    // 45 gives 1000000 in variable 6 and the angle stays in variable 5. At 90 the result is far
    // too large and ends at a limit of the 32-bit range.
    case 2:
      StoreVariable(6, Near(std::tan(Radians(a)) * 1000000.0));
      break;
    // Whole part and fraction of the root: 10 gives 3 and 162278.
    case 3: {
      if (a < 0) return;  // no real root: the variables stay as they are
      const double s = std::sqrt(static_cast<double>(a));
      StoreVariable(5, ClampToInt32(std::trunc(s)));
      StoreVariable(6, Near((s - std::trunc(s)) * 1000000.0));
      break;
    }
    // Both parts carry the quotient's sign: -7 / 2 gives -3 and -500000. The fraction can round up
    // to a full 1000000, as for 9999999 / 10000000. Dividing as doubles lets the lowest integer
    // over -1 end at 2147483647 instead of overflowing.
    case 4: {
      if (b == 0) return;  // no quotient: the variables stay as they are
      const double q = static_cast<double>(a) / static_cast<double>(b);
      StoreVariable(5, ClampToInt32(std::trunc(q)));
      StoreVariable(6, Near((q - std::trunc(q)) * 1000000.0));
      break;
    }
    default:
      break;
  }
}

// --- Music and sounds ---------------------------------------------------------

void TLcfgSystem::PlayMusic(const TLcfMusic& music, bool force) {
  TGameServices& services = GameServices();
  IGameAudio& audio = *services.Audio;
  // A track that is already current is not restarted and gets no fade-in; only its volume, tempo
  // and balance change. After a stop or fade-out the same name starts again.
  if (force || MusicStopped || music.FileName != Music[kCurrentMusic].FileName) {
    if (music.FileName == kSoundOff) {
      audio.StopMusic();
    } else {
      audio.PlayMusic(FindAsset(music.FileName, "Music", TAssetKind::Music));
      audio.FadeInMusic(music.FadeIn);
    }
  }
  audio.SetMusicVolume(music.Volume);
  audio.SetMusicTempo(music.Tempo);
  audio.SetMusicBalance(music.Balance);
  // Recorded after the comparison above, which needs the previous name. The stopped mark is
  // cleared for the off entry too.
  Music[kCurrentMusic].Assign(music);
  MusicStopped = 0;
  services.Platform->ResetTiming();
}

void TLcfgSystem::FadeOutMusic(int32_t milliseconds) {
  // A second fade, or one after a stop, is ignored. The mark is set as soon as a fade begins, so
  // PlayMusic with the same name then restarts the track.
  if (MusicStopped) return;
  GameServices().Audio->FadeOutMusic(milliseconds);
  MusicStopped = 1;
}

void TLcfgSystem::StopMusic() {
  GameServices().Audio->StopMusic();
  MusicStopped = 1;
}

void TLcfgSystem::PlaySound(const TLcfSound& sound) {
  if (sound.FileName == kSoundOff) return;
  GameServices().Audio->PlaySound(FindAsset(sound.FileName, "Sound", TAssetKind::Sound),
                                  sound.Volume, sound.Tempo, sound.Balance);
}

TLcfMusic TLcfgSystem::SystemMusic(size_t index) const {
  TLcfMusic result;
  // An index above 7 throws std::out_of_range here, whereas the setter ignores it.
  const TLcfMusic& slot = Music.at(kFirstSystemMusic + index);
  result.Assign(slot.FileName.empty() ? DbSystem().MusicAt(index) : slot);
  return result;
}

void TLcfgSystem::SetSystemMusic(size_t index, const TLcfMusic& music) {
  if (index == 0 || index >= TLcfSystem::kMusicCount) return;
  TLcfMusic& slot = Music[kFirstSystemMusic + index];
  // Choosing the database's own entry empties the slot, so it follows the database again.
  if (music == DbSystem().MusicAt(index)) {
    ClearMusicSlot(slot);
  } else {
    slot.Assign(music);
  }
}

TLcfSound TLcfgSystem::SystemSound(size_t slot) const {
  TLcfSound result;
  // An unknown slot yields a default sound.
  if (slot < 1 || slot > Sounds.size()) return result;
  const TLcfSound& own = Sounds[slot - 1];
  result.Assign(own.FileName.empty() ? DbSystem().SoundAt(slot) : own);
  return result;
}

void TLcfgSystem::SetSystemSound(size_t slot, const TLcfSound& sound) {
  if (slot < 1 || slot > Sounds.size()) return;
  TLcfSound& own = Sounds[slot - 1];
  if (sound == DbSystem().SoundAt(slot)) {
    ClearSoundSlot(own);
  } else {
    own.Assign(sound);
  }
}

uint8_t TLcfgSystem::Transition(size_t index) const {
  if (index >= Transitions.size()) return 0;
  return Transitions[index] != 255 ? Transitions[index] : DbSystem().TransitionAt(index);
}

void TLcfgSystem::SetTransition(size_t index, uint8_t transition) {
  if (index >= Transitions.size()) return;
  // Passing 255 itself also selects the database's transition.
  Transitions[index] = transition == DbSystem().TransitionAt(index) ? 255 : transition;
}

// --- System graphic -----------------------------------------------------------

void TLcfgSystem::ChangeSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font) {
  const TLcfSystem& db = DbSystem();
  // The three values are replaced as a group: if only the font differs, name and wallpaper are
  // stored as well, because the getters test the name alone to see whether a replacement is set.
  if (name != db.SystemGraphic || wallpaper != db.WallpaperMode || font != db.FontSelection) {
    SystemGraphicOverride = name;
    WallpaperOverride = wallpaper;
    FontOverride = font;
  } else {
    SystemGraphicOverride.clear();
    WallpaperOverride = 0;
    FontOverride = 0;
  }
  ReloadSystemGraphic();
}

std::string TLcfgSystem::SystemGraphicName() const {
  return SystemGraphicOverride.empty() ? DbSystem().SystemGraphic : SystemGraphicOverride;
}

std::string TLcfgSystem::SystemGraphic2Name() const {
  return DbSystem().SystemGraphic2;
}

int32_t TLcfgSystem::CurrentWallpaperMode() const {
  return SystemGraphicOverride.empty() ? DbSystem().WallpaperMode : WallpaperOverride;
}

int32_t TLcfgSystem::CurrentFont() const {
  return SystemGraphicOverride.empty() ? DbSystem().FontSelection : FontOverride;
}

void TLcfgSystem::ReloadSystemGraphic() {
  platform::IFontSource* fonts = GameServices().Fonts;
  if (!fonts) return;
  // Made once and then reused, so a pointer from SystemGraphic() outlives later reloads.
  if (!systemGraphic_) systemGraphic_ = std::make_unique<TLcfSystemGraphic>(*fonts);
  const TLcfSystem& db = DbSystem();
  systemGraphic_->LoadGraphics(SystemGraphicName(), SystemGraphic2Name(),
                               db.FrameEnabled != 0 ? db.FrameGraphic : std::string());
  systemGraphic_->TiledWallpaper = CurrentWallpaperMode() != 0;
  systemGraphic_->SetFont(CurrentFont() != 0);
}

// --- Face ---------------------------------------------------------------------

void TLcfgSystem::SetFace(const std::string& name, int32_t index, bool right, bool mirrored) {
  FaceName = name;
  FaceIndex = index;
  FaceRight = right ? 1 : 0;
  FaceMirrored = mirrored ? 1 : 0;
  RefreshFace();
}

void TLcfgSystem::RefreshFace() {
  // Emptied first, so that no old picture remains when the name is empty.
  FaceSheet.Clear();
  if (FaceName.empty()) return;
  const int cell = std::max(FaceIndex, 0);
  // Faces lie four to a row, 48 pixels apart: index 6 is column 2, row 1, at (96, 48).
  LoadAssetImage(FaceSheet, FaceName, "FaceSet", (cell % 4) * 48, (cell / 4) * 48);
  // Mirrors the freshly loaded picture; flipping without reloading would turn it back on every
  // second refresh.
  if (FaceMirrored) FaceSheet.FlipHorizontal();
}

}  // namespace quorin
