#pragma once
// The vocabulary: every text of the user interface the game author can change.
// All texts are raw bytes and are written even when empty.
#include <array>
#include <string>

#include "storage/Catalog.h"

namespace quorin {

// The eleven texts of one shop style.
struct TLcfVocabularyShop {
  std::string Greeting;
  std::string Regreeting;
  std::string BuyChoice;
  std::string SellChoice;
  std::string LeaveChoice;
  std::string BuyPrompt;
  std::string BuyQuantityPrompt;
  std::string BoughtText;
  std::string SellPrompt;
  std::string SellQuantityPrompt;
  std::string SoldText;
};

// The five texts of one inn style.
struct TLcfVocabularyInn {
  std::string InnGreeting;
  std::string InnPriceSuffix;
  std::string InnExtraLine;
  std::string InnStayChoice;
  std::string InnCancelChoice;
};

class TLcfVocabulary : public TCatalogBaseItem {
 public:
  std::string PreemptiveText;
  std::string EscapeFailedText;
  std::string VictoryText;
  std::string DefeatText;
  std::string ExpGainedText;
  std::string GoldGainedPrefix;
  std::string GoldGainedSuffix;
  std::string ItemFoundText;
  std::array<std::string, 25> BattleMessages;  // chunks 11..35, not shown by this player
  std::string LevelUpText;
  std::string SkillLearnedText;
  std::string EnemyAppearsText;
  std::string MissText;
  std::array<TLcfVocabularyShop, 3> Shops;
  std::array<TLcfVocabularyInn, 2> Inns;
  std::string PossessedLabel;
  std::string EquippedLabel;
  std::string CurrencyText;
  std::string BattleFightCommand;
  std::string BattleAutoCommand;
  std::string BattleEscapeCommand;
  std::string Unused104;  // not shown by this player
  std::string Unused105;  // not shown by this player
  std::string ItemCommand;
  std::string SkillCommand;
  std::string EquipCommand;
  std::string SaveCommand;
  std::string EndGameCommand;
  std::string NewGameCommand;
  std::string ContinueCommand;
  std::string QuitCommand;
  std::string StatusCommand;
  std::string RowCommand;
  std::string OrderCommand;
  std::string WaitOnCommand;
  std::string WaitOffCommand;
  std::string LevelLabel;
  std::string HPLabel;
  std::string SPLabel;
  std::string NormalConditionText;
  std::string ExpLabel;
  std::string LevelShort;
  std::string HPShort;
  std::string SPShort;
  std::string SPCostLabel;
  std::string AttackLabel;
  std::string DefenseLabel;
  std::string SpiritLabel;
  std::string AgilityLabel;
  std::string WeaponLabel;
  std::string ShieldLabel;
  std::string ArmorLabel;
  std::string HelmetLabel;
  std::string AccessoryLabel;
  std::string SavePrompt;
  std::string LoadPrompt;
  std::string FileLabel;
  std::string EndGamePrompt;
  std::string YesText;
  std::string NoText;

  TLcfVocabulary() { Clear(); }
  void DescribeField(TFieldTable& t) override;

  // Shop style 0..2 and inn style 0..1; other styles give the first.
  const TLcfVocabularyShop& ShopTexts(int32_t style) const;
  const TLcfVocabularyInn& InnTexts(int32_t style) const;
};

}  // namespace quorin
