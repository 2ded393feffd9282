#pragma once
// The system record: start party, vehicles, title and game-over pictures,
// system graphics, system music and sounds, transitions, main-menu commands
// and the battle-test settings.
#include <array>
#include <cstdint>
#include <string>

#include "database/Music.h"
#include "storage/Catalog.h"

namespace quorin {

// One member of the battle-test party.
class TLcfTestPlayerItem : public TCatalogItem {
 public:
  int32_t ActorID = 1;
  int32_t Level = 1;
  std::array<uint16_t, 5> Equipment{};  // item IDs of slots 0..4

  TLcfTestPlayerItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // 0 for a slot outside 0..4.
  uint16_t EquipmentAt(int64_t slot) const {
    return slot >= 0 && slot < 5 ? Equipment[static_cast<size_t>(slot)] : 0;
  }
};

class TLcfTestPlayer : public TCatalogOf<TLcfTestPlayerItem> {
 public:
  TLcfTestPlayer() : TCatalogOf("Battle test member") {}
};

class TLcfSystem : public TCatalogBaseItem {
 public:
  static constexpr size_t kMusicCount = 8;
  static constexpr size_t kSoundCount = 12;
  static constexpr size_t kTransitionCount = 6;

  int32_t Reserved10 = 2000;  // carried, not used by the player
  std::string Vehicle1Sprite;
  std::string Vehicle2Sprite;
  std::string Vehicle3Sprite;
  int32_t Vehicle1SpriteIndex = 0;
  int32_t Vehicle2SpriteIndex = 0;
  int32_t Vehicle3SpriteIndex = 0;
  std::string TitlePicture;
  std::string GameOverPicture;
  std::string SystemGraphic;
  std::string SystemGraphic2;
  int32_t StartPartySize = 1;
  TBytes StartParty;  // unsigned 16-bit little-endian actor IDs
  int32_t MenuCommandCount = 1;
  TBytes MenuCommands;  // unsigned 16-bit little-endian command codes
  TLcfMusic TitleMusic;
  TLcfMusic BattleMusic;
  TLcfMusic BattleEndMusic;
  TLcfMusic InnMusic;
  TLcfMusic Vehicle1Music;
  TLcfMusic Vehicle2Music;
  TLcfMusic Vehicle3Music;
  TLcfMusic GameOverMusic;
  TLcfSound CursorSound;
  TLcfSound DecisionSound;
  TLcfSound CancelSound;
  TLcfSound BuzzerSound;
  TLcfSound BattleStartSound;
  TLcfSound EscapeSound;
  TLcfSound EnemyAttackSound;
  TLcfSound EnemyDamagedSound;
  TLcfSound ActorDamagedSound;
  TLcfSound DodgeSound;
  TLcfSound EnemyDeathSound;
  TLcfSound ItemUseSound;
  uint8_t TeleportEraseTransition = 0;
  uint8_t TeleportShowTransition = 0;
  uint8_t BattleStartEraseTransition = 0;
  uint8_t BattleStartShowTransition = 0;
  uint8_t BattleEndEraseTransition = 0;
  uint8_t BattleEndShowTransition = 0;
  int32_t WallpaperMode = 0;
  int32_t FontSelection = 0;
  int32_t Reserved81 = 1;  // carried, not used by the player
  uint8_t Reserved82 = 1;  // carried, not used by the player
  std::string BattleTestBackdrop;
  TLcfTestPlayer BattleTestParty;
  int32_t SaveCount = 0;
  int32_t Reserved94 = 1;  // carried, not used by the player
  int32_t Reserved95 = 0;  // carried, not used by the player
  int32_t Reserved96 = 0;  // carried, not used by the player
  int32_t EquipByClass = 0;
  int32_t Reserved98 = 0;  // carried, not used by the player
  int32_t FrameEnabled = 0;
  std::string FrameGraphic;
  uint8_t BattlerFacingOption = 0;

  TLcfSystem() { Clear(); }
  void DescribeField(TFieldTable& t) override;
  // Counts one more write of the database, then writes.
  void SaveToStream(TWriter& writer) override;

  // Entry i of the buffer, or 0 outside it.
  uint16_t StartPartyAt(int64_t i) const;
  uint16_t MenuCommandAt(int64_t i) const;
  // Entries in use: the stored count, limited to what the buffer holds.
  size_t StartPartyCount() const;
  size_t MenuCommandCountUsed() const;
  void SetStartParty(std::initializer_list<uint16_t> actors);
  void SetMenuCommands(std::initializer_list<uint16_t> codes);

  // The system music in database order (title, battle, battle end, inn,
  // vehicles 1 to 3, game over); index 0..7.
  TLcfMusic& MusicAt(size_t index);
  const TLcfMusic& MusicAt(size_t index) const;
  // The system sounds by slot 1..12 (cursor, decision, cancel, buzzer, battle
  // start, escape, enemy attack, enemy damaged, actor damaged, dodge, enemy
  // death, item use).
  TLcfSound& SoundAt(size_t slot);
  const TLcfSound& SoundAt(size_t slot) const;
  // The transition bytes in database order; index 0..5.
  uint8_t& TransitionAt(size_t index);
  uint8_t TransitionAt(size_t index) const;
};

}  // namespace quorin
