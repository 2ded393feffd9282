#pragma once
// The run-time side of one combatant, actor or monster: hit and skill points,
// held states with their turn counters, battle-time parameter modifiers,
// attribute resistance shifts, the chosen action, the time gauge and the
// battle figure's effects. Every rule that is the same for both kinds lives
// here; what differs is reached through the virtual operations.
//
// Battle-only effects (popup, flash, shake, pose) are data and small calls:
// the battle scene draws them and lowers the popup timer.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/Sheet.h"
#include "storage/Catalog.h"

namespace quorin {

class TLcfSkillItem;
class TLcfItemItem;
class TLcfStatusItem;

// The action a battler has chosen.
class TLcfgUnitActItem {
 public:
  enum EKind : uint8_t { kBasic = 0, kSkill = 1, kTransform = 2, kItem = 3, kNone = 4, kAuto = 5 };
  enum EBasic : uint8_t {
    kAttack = 0,
    kDoubleAttack = 1,
    kDefend = 2,
    kObserve = 3,
    kCharge = 4,
    kSelfDestruct = 5,
    kEscape = 6,
    kDoNothing = 7,
    kChangeRow = 8,
  };
  enum ETarget : uint8_t {
    kNoTarget = 0,
    kOneMember = 1,
    kWholeParty = 2,
    kOneMonster = 3,
    kAllMonsters = 4,
  };

  uint8_t Kind = kNone;
  uint8_t Basic = kAttack;
  int32_t SkillId = 0;
  int32_t TransformId = 0;
  int32_t ItemId = 0;
  int32_t SkillListTop = 0;
  int32_t SwitchOnId = 0;
  int32_t SwitchOffId = 0;
  uint8_t TargetKind = kNoTarget;
  int32_t TargetIndex = 0;

  void Reset() { *this = TLcfgUnitActItem{}; }
};

// The two rows of the party's side.
enum class EBattleRow : int32_t { Front = 0, Back = 1 };

// Whether a battler in row (0 front, 1 back) counts as standing in the front
// or the back row under a battle condition (0 normal, 1 initiative, 2 back
// attack, 3 surround, 4 pincer); damage, hits and the battle's row rules
// all ask this.
bool StandsInRow(int condition, int32_t row, EBattleRow which);

// Battle poses the base rules set.
namespace poses {
inline constexpr uint8_t kDead = 7, kState = 9;
}

class TLcfgUnitItem : public TCatalogItem {
 public:
  static constexpr int32_t kFullGauge = 300000;
  static constexpr int32_t kKnockOut = 1;  // the knocked-out state

  TLcfgUnitItem();
  ~TLcfgUnitItem() override;

  // Monsters save nothing; actors list their chunks.
  void DescribeField(TFieldTable& /*t*/) override {}

  // --- What differs between actors and monsters ---------------------------
  virtual std::string GetName() const = 0;
  virtual int32_t MaxHp() const = 0;
  virtual int32_t MaxSp() const = 0;
  virtual int32_t BaseAttack() const = 0;
  virtual int32_t BaseDefense() const = 0;
  virtual int32_t BaseSpirit() const = 0;
  virtual int32_t BaseAgility() const = 0;
  virtual int32_t HandAgility() const = 0;
  virtual int AttributeRank(int32_t attribute) const = 0;
  virtual int StateRank(int32_t state) const = 0;
  virtual bool HasAttackAttribute(int32_t /*attribute*/) const { return false; }
  virtual int32_t WeaponStateChance(int32_t /*state*/) const { return 0; }
  virtual int32_t ArmorStateGuard(int32_t /*state*/) const { return 0; }
  virtual double CriticalRate() const = 0;
  virtual int32_t HitRate() const = 0;
  virtual bool StrongDefense() const { return false; }
  virtual bool Preemptive() const { return false; }
  virtual bool DualAttack() const { return false; }
  virtual bool AttackAll() const { return false; }
  virtual bool IgnoreEvasion() const { return false; }
  virtual bool PreventCritical() const { return false; }
  virtual bool RaiseEvasion() const { return false; }
  virtual bool HalfSpCost() const { return false; }
  virtual bool NoTerrainDamage() const { return false; }
  virtual int32_t WeaponSpCost() const { return 0; }
  virtual bool SameSide(const TLcfgUnitItem& other) const = 0;
  virtual bool IsActor() const = 0;
  virtual bool IsMonster() const = 0;
  virtual bool CanUseItem(int32_t /*item*/) const { return false; }
  virtual bool CanUseSkill(int32_t skill) const;
  virtual void ChooseAutoAction() = 0;
  // Actors: the class in use (ClassId, or the database actor's); monsters 0.
  virtual int32_t ClassOf() const { return 0; }

  // --- Parameters -----------------------------------------------------------
  int32_t Attack() const;
  int32_t Defense() const;
  int32_t Spirit() const;
  int32_t Agility() const;
  // which 2 attack, 3 defense, 4 spirit, 5 agility; returns the change made.
  int32_t ChangeParameter(int which, int32_t amount);

  // --- Attribute resistance ------------------------------------------------
  int32_t AttributeShift(int32_t attribute) const;
  int EffectiveAttributeRank(int32_t attribute) const;
  bool WeakenResistance(int32_t attribute);
  bool StrengthenResistance(int32_t attribute);

  // --- States -----------------------------------------------------------------
  // Turns the state has been held (0: not held); 0 for unknown IDs.
  int32_t StateTurnsOf(int32_t state) const;
  bool HasState(int32_t state) const { return StateTurnsOf(state) > 0; }
  void SetStateTurns(int32_t state, int32_t turns);
  void AddState(int32_t state);
  void RemoveState(int32_t state);
  void RankStates();
  int32_t WorstState() const;
  std::string StateCaption() const;
  int32_t StateColor() const;
  int32_t StateHitRate() const;
  bool AvoidsAttacks() const;
  bool ReflectsSkills() const;
  bool LocksEquipment() const;
  bool CanAct() const;
  bool AttacksEnemiesAtRandom() const;
  bool AttacksAlliesAtRandom() const;
  bool ActsFreely() const;
  bool IsDown() const;
  bool IsAlive() const { return Visible != 0 && Hp > 0; }
  bool TurnCountMatches(int32_t a, int32_t b) const;

  // --- Hit points and skill points -------------------------------------------
  int32_t RecoverHp(int64_t amount);
  int32_t DamageHp(int64_t amount, bool canKill);
  void LoseHp(int64_t amount, bool canKill);
  int32_t HurtHp(int64_t amount);
  int32_t RecoverSp(int64_t amount);
  int32_t SpendSp(int64_t amount);
  virtual void RecoverAll();

  // --- Skills and damage ------------------------------------------------------
  // The cost as the skill states it (a percent cost taken of MaxSp), before
  // equipment halves it; SkillSpCost is what casting spends.
  int32_t FullSkillSpCost(const TLcfSkillItem& skill) const;
  int32_t SkillSpCost(const TLcfSkillItem& skill) const;
  bool SkillWouldAffect(int32_t skill) const;
  int32_t NormalAttackDamage(const TLcfgUnitItem& target) const;
  int32_t SkillEffectAmount(int32_t skill, const TLcfgUnitItem& target) const;
  virtual void ResetAfterBattle();

  // --- Display helpers --------------------------------------------------------
  void ShowPopupText(const std::string& text);
  void ShowPopupNumber(int32_t value, int colour);
  void StartFlash(int red, int green, int blue, double strength, int frames);
  void StartShake(int power, int speed, int frames);
  // One battle frame of the flash and the shake.
  void UpdateEffects();
  // The popup while its timer is 1..127, rising and falling by up to 8
  // pixels above (X, Y); the screen shake is added.
  void DrawPopup(TKireloBoard& board, int shakeX, int shakeY);

  // Fields.
  uint8_t Visible = 1;
  TLcfgUnitActItem Action;
  int32_t Hp = 0;
  int32_t Sp = 0;
  int32_t AttackMod = 0, DefenseMod = 0, SpiritMod = 0, AgilityMod = 0;
  std::vector<uint16_t> AttributeShifts;  // shift + 1 per attribute
  std::vector<uint16_t> StateTurns;       // per state ID - 1
  uint8_t Charged = 0;
  int32_t Gauge = 0;
  int32_t Facing = 0;
  int32_t Frame = 0;
  uint8_t Pose = 0;
  int32_t X = 0, Y = 0, HomeX = 0, HomeY = 0, GoalX = 0, GoalY = 0;
  int32_t PendingRow = 0;
  int32_t Row = 0;
  int32_t PopupTimer = 0;
  TKireloSheet PopupSheet{64, 16};
  std::string PopupText;  // what the popup sheet shows
  int PopupColour = 0;
  int32_t FlashRed = 0, FlashGreen = 0, FlashBlue = 0;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;
  int32_t ShakePower = 0, ShakeSpeed = 0, ShakeOffset = 0, ShakeFrames = 0;
  int32_t Turns = 0;
  uint8_t UsingSkill = 0;
  int32_t ActState = 0;
  int32_t ClassId = -1;
  uint8_t ReturnPose = 0;
  int32_t TopStates[5] = {};

  // Visits the record of every held state, IDs ascending; counters of IDs
  // the database does not hold are not states held.
  void ForHeldStates(const std::function<void(const TLcfStatusItem&)>& visit) const;

 protected:
  // The reset shared by both kinds (called from AfterClear).
  void ResetUnit();
  void AfterClear() override { ResetUnit(); }
  // Actors refuse to drop a state their armour forces (see RemoveState).
  virtual bool KeepsState(int32_t /*state*/) const { return false; }
  // Actors take the pose of their states after one was removed in battle.
  virtual void PoseAfterStateChange() {}
  // Applies the attribute rates of an attack carrying the given attributes.
  int64_t ApplyAttributes(int64_t base, const TLcfgUnitItem& target,
                          const std::function<bool(int32_t)>& carries) const;
  // The halve / double rule of Attack applied to an attack value.
  int32_t AttackWithStates(int32_t value) const;
  // The normal-attack formula for a given attack value and attributes.
  int32_t DamageFrom(int32_t attack, const TLcfgUnitItem& target,
                     const std::function<bool(int32_t)>& carries) const;
  // Whether the record of any held state passes the test.
  bool AnyHeldState(const std::function<bool(const TLcfStatusItem&)>& test) const;

 private:
  void RenderPopup();
  bool InBattle() const;
};

}  // namespace quorin
