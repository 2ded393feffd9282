#pragma once
// Actors at run time: the database actor plus everything that changes while
// playing (name and title, graphics, level and experience, bonuses, skills,
// equipment, class, battle commands, row). TLcfgPlayer holds one per
// database actor for the whole game and is saved with it.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battlers/Battler.h"
#include "database/Items.h"
#include "graphics/AnimationGraphic.h"

namespace quorin {

class TLcfPlayerItem;
class TLcfJobItem;

class TLcfgPlayerItem : public TLcfgUnitItem {
 public:
  static constexpr int32_t kMaxExp = 9999999;
  static constexpr int kSlots = 5;

  TLcfgPlayerItem() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // The database actor (raises the database's not-found error).
  const TLcfPlayerItem& Db() const;
  // The class record while ClassId > 0, else null.
  const TLcfJobItem* Job() const;
  // Parameter p (0 max HP ... 5 agility) at level L from the class or actor.
  int32_t Curve(int p, int64_t level) const;

  // --- Names and graphics ---------------------------------------------------
  std::string GetName() const override;
  std::string GetTitle() const;
  void SetName(const std::string& name);
  void SetTitle(const std::string& title);
  std::string CurrentSpriteName() const;
  int32_t CurrentSpriteIndex() const;
  int32_t CurrentSpriteTransparent() const;  // 3 or 0
  void SetSprite(const std::string& name, int32_t index, bool transparent);
  std::string CurrentFaceName() const;
  int32_t CurrentFaceIndex() const;
  // Also reloads the party's face sheet when the actor is a member.
  void SetFace(const std::string& name, int32_t index);

  // --- Parameters -------------------------------------------------------------
  int32_t MaxHp() const override;
  int32_t MaxSp() const override;
  int32_t BaseAttack() const override;
  int32_t BaseDefense() const override;
  int32_t BaseSpirit() const override;
  int32_t BaseAgility() const override;
  int32_t HandAgility() const override;
  int AttributeRank(int32_t attribute) const override;
  int StateRank(int32_t state) const override;
  bool HasAttackAttribute(int32_t attribute) const override;
  int32_t WeaponStateChance(int32_t state) const override;
  int32_t ArmorStateGuard(int32_t state) const override;
  double CriticalRate() const override;
  int32_t HitRate() const override;
  bool StrongDefense() const override { return StrongGuard != 0; }
  bool Preemptive() const override;
  bool DualAttack() const override;
  bool AttackAll() const override;
  bool IgnoreEvasion() const override;
  bool PreventCritical() const override;
  bool RaiseEvasion() const override;
  bool HalfSpCost() const override;
  bool NoTerrainDamage() const override;
  int32_t WeaponSpCost() const override;
  bool SameSide(const TLcfgUnitItem& other) const override { return other.IsActor(); }
  bool IsActor() const override { return true; }
  bool IsMonster() const override { return false; }
  bool CanUseItem(int32_t item) const override;
  void ChooseAutoAction() override;
  int32_t ClassOf() const override;
  void RecoverAll() override;

  // --- Experience and levels ------------------------------------------------
  // Experience needed for a level (10000000 once it passes 9999999).
  int32_t ExpForLevel(int64_t level) const;
  int32_t MaxLevel() const;
  void GainExp(int64_t amount, bool showMessages);
  void LoseExp(int64_t amount);
  void GainLevels(int64_t levels, bool showMessages);
  void LoseLevels(int64_t levels);
  // which 0 max HP, 1 max SP, 2 attack, 3 defense, 4 spirit, 5 agility.
  void ChangeBonus(int which, int64_t amount);
  // skillMode 0 keeps the skills, 1 only the new class's, 2 both;
  // parameterMode 0 keeps, 1 halves, 2 takes the level-1 values.
  void ChangeClass(int32_t classId, bool keepLevelOne, bool showMessages, int parameterMode,
                   int skillMode);

  // --- Skills -----------------------------------------------------------------
  void LearnSkill(int32_t skill);
  void ForgetSkill(int32_t skill);
  bool KnowsSkill(int32_t skill) const;

  // --- Equipment ----------------------------------------------------------------
  const TLcfItemItem* EquippedItem(int slot) const;
  bool CanEquip(int slot, int32_t item) const;
  // Through the party inventory (menus, shop, events).
  void Equip(int slot, int32_t item);
  void Unequip(int slot) { Equip(slot, 0); }
  // No inventory, no checks (new game, battle test).
  void SetEquipment(int slot, int32_t item);
  int EquipCandidateCount(int slot) const;
  // Item ID of candidate n (inventory order); 0 for the last (take off).
  int32_t EquipCandidateAt(int slot, int n) const;
  void ApplyArmorStates();
  // At the end of a battle: the armour states that end with it.
  void RemoveArmorBattleStates();
  void PoseFromStates();
  // Rebuilds UsableItemList before the battle item window opens.
  void UsableItems();

  // --- Battle commands ------------------------------------------------------
  int32_t CommandAt(int position) const;
  void ChangeCommand(int32_t command, bool add);

  // --- Walking, attacks and the automatic action ----------------------------
  void StepEffects(int32_t steps);
  int32_t HandAttack() const;
  int32_t HandAttackDamage(const TLcfgUnitItem& target) const;
  double SkillValue(int32_t skill) const;
  double SkillValueOn(int32_t skill, const TLcfgUnitItem& target) const;
  double AttackValue(const TLcfgUnitItem& target) const;

  // Saved fields (with the base's Hp, Sp, states, ClassId and Row).
  std::string Name = "\x01";
  std::string Title = "\x01";
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  int32_t SpriteTransparent = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t Level = 1;
  int32_t Exp = 0;
  int32_t MaxHpBonus = 0, MaxSpBonus = 0, AttackBonus = 0, DefenseBonus = 0, SpiritBonus = 0,
          AgilityBonus = 0;
  std::vector<uint16_t> Skills;  // ascending, no repeats
  std::array<uint16_t, kSlots> Equipment{};
  uint8_t TwoWeapons = 0, LockEquipment = 0, AutoBattle = 0, StrongGuard = 0;
  int32_t BattlerAnimation = 0;
  uint8_t OwnCommands = 0;
  std::array<uint32_t, 7> Commands{};  // signed values; -1 after the end

  // Battle state, not saved.
  int32_t Hand = 0;
  int32_t LastCommand = 0, ComboCommand = 0, ComboCount = 1;
  std::vector<std::pair<uint16_t, uint8_t>> UsableItemList;  // item, quantity
  uint8_t AutoThisBattle = 0;
  uint8_t FigureReady = 0;

 protected:
  void AfterClear() override;
  void AfterLoad(const TReader& reader) override;
  void BeforeSave() override;
  bool KeepsState(int32_t state) const override;
  void PoseAfterStateChange() override { PoseFromStates(); }

 private:
  int32_t ItemsSum(int32_t TLcfItemItem::*field, int firstSlot, int lastSlot) const;
  const TLcfItemItem* HandWeapon() const;
  int32_t HandItemsSum(int32_t TLcfItemItem::*field) const;
  bool AnyWorn(bool weapons, uint8_t TLcfItemItem::*flag) const;
  bool MayUse(const TLcfItemItem& item) const;
  bool SlotAccepts(int slot, const TLcfItemItem& item) const;
  void LearnFromList(int64_t above, int64_t upTo, bool showMessages, bool levelOneToo);
  void ClampHpSp();
  void AddArmorStates(const TLcfItemItem& item);
  int PartyPosition() const;

  int32_t skillCount_ = 0;
  int32_t stateCount_ = 0;
  TBytes skillBytes_, stateBytes_;
  bool classChanging_ = false;
};

// Every actor of the game, one per database actor.
class TLcfgPlayer : public TCatalogOf<TLcfgPlayerItem> {
 public:
  TLcfgPlayer() : TCatalogOf("Actor") {}
  // One freshly reset actor per database actor.
  void ResetAll();
  // Reads the saved actors, then adds any database actor the save lacks.
  void LoadFromStream(TReader& reader) override;
  TLcfgPlayerItem& Actor(int32_t id) { return ByID(id); }

  // The party side's battle animation (target: party position, -1 the whole
  // party, -2 the screen). The battle scene draws AnimationGraphic at the
  // frame Animation.Counter / 2 while Animation.Playing.
  struct TAnimation {
    int32_t Id = 0;
    int32_t Target = 0;
    bool Mirror = false;
    int32_t Counter = 0;
    bool Playing = false;
  };
  TAnimation Animation;
  TLcfAnimationGraphic AnimationGraphic;
  void PlayAnimation(int32_t id, bool mirror, int32_t target);
  // One battle frame: the members' flash and shake, then the animation with
  // its screen and target flashes, shakes and sounds.
  void UpdateAnimation();

 private:
  void Complete();
};

}  // namespace quorin
