#pragma once
// The game-wide run-time state that belongs to no map, character or party:
// the current scene, the frame counter, switches and variables, message
// settings and the face beside messages, run-time replacements of the
// database's system graphic, music, sounds and transitions, permissions,
// the battle background, save counters and the battle wait mode. One
// instance lives in the save data holder; it is saved with the game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/Music.h"
#include "graphics/Sheet.h"
#include "shell/SceneNumber.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfSystemGraphic;

class TLcfgSystem : public TCatalogBaseItem {
 public:
  // Switches and variables grow on demand up to this many entries; writes
  // beyond it are ignored (a script cannot make the store allocate without
  // bound).
  static constexpr int32_t kStoreLimit = 1000000;
  // Music slots (index into Music).
  enum : size_t {
    kCurrentMusic = 0,
    kBeforeVehicleMusic = 1,
    kBeforeBattleMusic = 2,
    kMemorizedMusic = 3,
    kFirstSystemMusic = 4,  // slots 4..11 replace the database's eight entries
    kMusicSlots = 12,
  };

  TLcfgSystem();
  ~TLcfgSystem() override;

  void DescribeField(TFieldTable& t) override;

  // --- Switches and variables (index 1..count) ---------------------------
  bool GetSwitch(int64_t index) const;
  void SetSwitch(int64_t index, bool value);
  int32_t SwitchCount() const { return static_cast<int32_t>(Switches.size()); }
  int32_t GetVariable(int64_t index) const;
  // Stores the value, then runs the service variables (see SystemState.cpp).
  void SetVariable(int64_t index, int32_t value);
  int32_t VariableCount() const { return static_cast<int32_t>(Variables.size()); }

  // --- Music and sounds ---------------------------------------------------
  void PlayMusic(const TLcfMusic& music, bool force = false);
  void FadeOutMusic(int32_t milliseconds);
  void StopMusic();
  void PlaySound(const TLcfSound& sound);
  // A system sound by slot 1..12 (cursor ... item use).
  void PlaySystemSound(size_t slot) { PlaySound(SystemSound(slot)); }

  // Replaceable entries: the run-time slot when set, else the database's.
  // Music by database index 0..7 (title, battle, battle end, inn, boat,
  // ship, airship, game over); the title (0) has no setter.
  TLcfMusic SystemMusic(size_t index) const;
  void SetSystemMusic(size_t index, const TLcfMusic& music);
  TLcfSound SystemSound(size_t slot) const;  // slot 1..12
  void SetSystemSound(size_t slot, const TLcfSound& sound);
  uint8_t Transition(size_t index) const;  // index 0..5
  void SetTransition(size_t index, uint8_t transition);

  // --- System graphic -----------------------------------------------------
  void ChangeSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font);
  std::string SystemGraphicName() const;
  std::string SystemGraphic2Name() const;
  int32_t CurrentWallpaperMode() const;
  int32_t CurrentFont() const;
  // Reloads the system graphic set (when fonts are available).
  void ReloadSystemGraphic();
  // Null when no font source was given (tests, tools).
  TLcfSystemGraphic* SystemGraphic() { return systemGraphic_.get(); }

  // --- Face ---------------------------------------------------------------
  void SetFace(const std::string& name, int32_t index, bool right, bool mirrored);
  void RefreshFace();
  bool FaceShown() const { return !FaceName.empty() && EventMessageShown; }

  // Saved fields.
  EScene SceneNumber = EScene::Field;  // saved in one byte
  int32_t FrameCount = 0;
  std::string SystemGraphicOverride;
  int32_t WallpaperOverride = 0;
  int32_t FontOverride = 0;
  TBytes Switches;                 // one byte per switch, index 1 first
  std::vector<int32_t> Variables;  // index 1 first
  int32_t MessageTransparent = 0;
  int32_t MessagePosition = 2;
  uint8_t MessageAutoPosition = 1;
  uint8_t EventsRunDuringMessage = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t FaceRight = 0;
  uint8_t FaceMirrored = 0;
  uint8_t EventMessageShown = 0;
  uint8_t MusicStopped = 0;
  std::array<TLcfMusic, kMusicSlots> Music;
  std::array<TLcfSound, 12> Sounds;      // slot n is Sounds[n - 1]
  std::array<uint8_t, 6> Transitions{};  // 255: the database's
  uint8_t TeleportAllowed = 1;
  uint8_t EscapeAllowed = 1;
  uint8_t SaveAllowed = 1;
  uint8_t MenuAllowed = 1;
  std::string BattleBackground;
  int32_t SaveCount = 0;
  int32_t LastSaveSlot = 1;
  uint8_t BattleWaitMode = 0;

  // Not saved.
  TKireloSheet FaceSheet{48, 48};

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;

 private:
  void RunServices(int64_t index, int32_t value);
  void StoreVariable(int64_t index, int32_t value);  // no services
  void MouseService();
  void KeyService(int32_t value);
  void ArithmeticService(int32_t value);

  uint8_t sceneByte_ = 0;  // SceneNumber as saved
  int32_t switchCount_ = 0;
  int32_t variableCount_ = 0;
  TBytes variableBytes_;
  std::unique_ptr<TLcfSystemGraphic> systemGraphic_;
};

}  // namespace quorin
