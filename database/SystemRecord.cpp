/*
 * Maps the system record to numbered chunks and gives indexed access to members that are declared
 * one by one. MusicAt, SoundAt and TransitionAt hold ordered lists of members; DescribeField walks
 * them to assign chunk numbers, so their order is part of the stored layout. The start party and
 * the menu commands are byte buffers with a separate count, and the accessors and setters here
 * reconcile the two.
 */
#include "database/SystemRecord.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "storage/ByteSet.h"

namespace quorin {

void TLcfTestPlayerItem::DescribeField(TFieldTable& t) {
  t.Integer(1, ActorID, 1);
  t.Integer(2, Level, 1);
  // Slots 0 to 4 take chunks 11 to 15.
  for (int32_t slot = 0; slot < 5; ++slot) t.Integer(11 + slot, Equipment[slot], 0);
}

void TLcfSystem::DescribeField(TFieldTable& t) {
  t.Integer(10, Reserved10, 2000);
  t.String(11, Vehicle1Sprite);
  t.String(12, Vehicle2Sprite);
  t.String(13, Vehicle3Sprite);
  t.Integer(14, Vehicle1SpriteIndex, 0);
  t.Integer(15, Vehicle2SpriteIndex, 0);
  t.Integer(16, Vehicle3SpriteIndex, 0);
  t.String(17, TitlePicture);
  t.String(18, GameOverPicture);
  t.String(19, SystemGraphic);
  t.String(20, SystemGraphic2);
  t.Integer(21, StartPartySize, 1);
  // The bytes 1, 0 are the little-endian ID 1, one entry to match the default size of 1.
  t.Buffer(22, StartParty, {1, 0});
  t.Integer(26, MenuCommandCount, 1);
  t.Buffer(27, MenuCommands, {0, 0});
  for (int32_t i = 0; i < static_cast<int32_t>(kMusicCount); ++i)
    t.Object(31 + i, MusicAt(static_cast<size_t>(i)));
  // Sound slots count from 1, hence the + 1: i = 6 puts slot 7, the enemy attack sound, in chunk
  // 47.
  for (int32_t i = 0; i < static_cast<int32_t>(kSoundCount); ++i)
    t.Object(41 + i, SoundAt(static_cast<size_t>(i) + 1));
  for (int32_t i = 0; i < static_cast<int32_t>(kTransitionCount); ++i)
    t.Fixed(61 + i, TransitionAt(static_cast<size_t>(i)), uint8_t{0});
  t.Integer(71, WallpaperMode, 0);
  t.Integer(72, FontSelection, 0);
  t.Integer(81, Reserved81, 1);
  t.Fixed(82, Reserved82, uint8_t{1});
  t.String(84, BattleTestBackdrop);
  t.Object(85, BattleTestParty);
  t.Integer(91, SaveCount, 0);
  t.Integer(94, Reserved94, 1);
  t.Integer(95, Reserved95, 0);
  t.Integer(96, Reserved96, 0);
  t.Integer(97, EquipByClass, 0);
  t.Integer(98, Reserved98, 0);
  t.Integer(99, FrameEnabled, 0);
  t.String(100, FrameGraphic);
  t.Boolean(101, BattlerFacingOption, false);
}

void TLcfSystem::SaveToStream(TWriter& writer) {
  // Raised before the write so that the stored count includes this save: 4 in memory is written as
  // 5.
  ++SaveCount;
  TCatalogBaseItem::SaveToStream(writer);
}

uint16_t TLcfSystem::StartPartyAt(int64_t i) const {
  return LittleU16At(StartParty, i);
}
uint16_t TLcfSystem::MenuCommandAt(int64_t i) const {
  return LittleU16At(MenuCommands, i);
}

size_t TLcfSystem::StartPartyCount() const {
  // A negative count must stop here, since the cast to size_t would make it huge. A count of 4
  // over 6 bytes gives 3.
  if (StartPartySize <= 0) return 0;
  return std::min<size_t>(static_cast<size_t>(StartPartySize), StartParty.size() / 2);
}

size_t TLcfSystem::MenuCommandCountUsed() const {
  if (MenuCommandCount <= 0) return 0;
  return std::min<size_t>(static_cast<size_t>(MenuCommandCount), MenuCommands.size() / 2);
}

void TLcfSystem::SetStartParty(std::initializer_list<uint16_t> actors) {
  StartParty = LittleU16Buffer(std::vector<uint16_t>(actors));
  // Buffer and count change together; two actors give 4 bytes and a count of 2.
  StartPartySize = static_cast<int32_t>(actors.size());
}

void TLcfSystem::SetMenuCommands(std::initializer_list<uint16_t> codes) {
  MenuCommands = LittleU16Buffer(std::vector<uint16_t>(codes));
  MenuCommandCount = static_cast<int32_t>(codes.size());
}

TLcfMusic& TLcfSystem::MusicAt(size_t index) {
  // as_const picks the const overload; without it this would call itself forever. The cast only
  // restores the write access the caller already had.
  return const_cast<TLcfMusic&>(std::as_const(*this).MusicAt(index));
}

const TLcfMusic& TLcfSystem::MusicAt(size_t index) const {
  const TLcfMusic* list[kMusicCount] = {&TitleMusic,    &BattleMusic,   &BattleEndMusic,
                                        &InnMusic,      &Vehicle1Music, &Vehicle2Music,
                                        &Vehicle3Music, &GameOverMusic};
  if (index >= kMusicCount) throw std::out_of_range("system music index");
  return *list[index];
}

TLcfSound& TLcfSystem::SoundAt(size_t slot) {
  return const_cast<TLcfSound&>(std::as_const(*this).SoundAt(slot));
}

const TLcfSound& TLcfSystem::SoundAt(size_t slot) const {
  const TLcfSound* list[kSoundCount] = {&CursorSound,      &DecisionSound,     &CancelSound,
                                        &BuzzerSound,      &BattleStartSound,  &EscapeSound,
                                        &EnemyAttackSound, &EnemyDamagedSound, &ActorDamagedSound,
                                        &DodgeSound,       &EnemyDeathSound,   &ItemUseSound};
  // Slot 0 is refused before the subtraction, which would wrap around in size_t.
  if (slot < 1 || slot > kSoundCount) throw std::out_of_range("system sound slot");
  return *list[slot - 1];
}

uint8_t& TLcfSystem::TransitionAt(size_t index) {
  uint8_t* list[kTransitionCount] = {&TeleportEraseTransition,    &TeleportShowTransition,
                                     &BattleStartEraseTransition, &BattleStartShowTransition,
                                     &BattleEndEraseTransition,   &BattleEndShowTransition};
  if (index >= kTransitionCount) throw std::out_of_range("system transition index");
  return *list[index];
}

uint8_t TLcfSystem::TransitionAt(size_t index) const {
  // The reverse of MusicAt: here the const version borrows the writable one, and returns a copy so
  // that nothing is changed through it.
  return const_cast<TLcfSystem&>(*this).TransitionAt(index);
}

}  // namespace quorin
