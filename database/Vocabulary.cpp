/*
 * Assigns chunk numbers to the texts of the user interface and picks the text block for a shop or
 * inn style. DescribeField passes the members through Text, which fixes how empty strings are
 * handled. Single texts have literal numbers, while shops and inns repeat one layout from a start
 * number per style. The numbers have gaps and are the stored format, so they must not be closed
 * up.
 */
#include "database/Vocabulary.h"

namespace quorin {

namespace {

void Text(TFieldTable& t, int32_t chunk, std::string& member) {
  // EEmpty::Write keeps an empty text in the output, so a text that was blanked out is still
  // recorded.
  t.String(chunk, member, EEmpty::Write);
}

}  // namespace

void TLcfVocabulary::DescribeField(TFieldTable& t) {
  Text(t, 2, PreemptiveText);
  Text(t, 4, EscapeFailedText);
  Text(t, 5, VictoryText);
  Text(t, 6, DefeatText);
  Text(t, 7, ExpGainedText);
  Text(t, 8, GoldGainedPrefix);
  Text(t, 9, GoldGainedSuffix);
  Text(t, 10, ItemFoundText);
  for (int32_t i = 0; i < 25; ++i) Text(t, 11 + i, BattleMessages[static_cast<size_t>(i)]);
  Text(t, 36, LevelUpText);
  Text(t, 37, SkillLearnedText);
  Text(t, 38, EnemyAppearsText);
  Text(t, 39, MissText);
  // Each style fills 11 chunks from its start: 41 to 51, 54 to 64 and 67 to 77.
  const int32_t shopStart[3] = {41, 54, 67};
  for (size_t s = 0; s < 3; ++s) {
    TLcfVocabularyShop& shop = Shops[s];
    // The position in this list decides the chunk: for the second style SoldText has k = 10, so 54
    // + 10 = 64.
    std::string* texts[11] = {&shop.Greeting,           &shop.Regreeting,  &shop.BuyChoice,
                              &shop.SellChoice,         &shop.LeaveChoice, &shop.BuyPrompt,
                              &shop.BuyQuantityPrompt,  &shop.BoughtText,  &shop.SellPrompt,
                              &shop.SellQuantityPrompt, &shop.SoldText};
    for (int32_t k = 0; k < 11; ++k) Text(t, shopStart[s] + k, *texts[k]);
  }
  // The two inn blocks adjoin, 80 to 84 and 85 to 89, so a sixth text would run into the second
  // style.
  const int32_t innStart[2] = {80, 85};
  for (size_t s = 0; s < 2; ++s) {
    TLcfVocabularyInn& inn = Inns[s];
    std::string* texts[5] = {&inn.InnGreeting, &inn.InnPriceSuffix, &inn.InnExtraLine,
                             &inn.InnStayChoice, &inn.InnCancelChoice};
    for (int32_t k = 0; k < 5; ++k) Text(t, innStart[s] + k, *texts[k]);
  }
  Text(t, 92, PossessedLabel);
  Text(t, 93, EquippedLabel);
  Text(t, 95, CurrencyText);
  Text(t, 101, BattleFightCommand);
  Text(t, 102, BattleAutoCommand);
  Text(t, 103, BattleEscapeCommand);
  Text(t, 104, Unused104);
  Text(t, 105, Unused105);
  Text(t, 106, ItemCommand);
  Text(t, 107, SkillCommand);
  Text(t, 108, EquipCommand);
  Text(t, 110, SaveCommand);
  Text(t, 112, EndGameCommand);
  Text(t, 114, NewGameCommand);
  Text(t, 115, ContinueCommand);
  Text(t, 117, QuitCommand);
  Text(t, 118, StatusCommand);
  Text(t, 119, RowCommand);
  Text(t, 120, OrderCommand);
  Text(t, 121, WaitOnCommand);
  Text(t, 122, WaitOffCommand);
  Text(t, 123, LevelLabel);
  Text(t, 124, HPLabel);
  Text(t, 125, SPLabel);
  Text(t, 126, NormalConditionText);
  Text(t, 127, ExpLabel);
  Text(t, 128, LevelShort);
  Text(t, 129, HPShort);
  Text(t, 130, SPShort);
  Text(t, 131, SPCostLabel);
  Text(t, 132, AttackLabel);
  Text(t, 133, DefenseLabel);
  Text(t, 134, SpiritLabel);
  Text(t, 135, AgilityLabel);
  Text(t, 136, WeaponLabel);
  Text(t, 137, ShieldLabel);
  Text(t, 138, ArmorLabel);
  Text(t, 139, HelmetLabel);
  Text(t, 140, AccessoryLabel);
  Text(t, 146, SavePrompt);
  Text(t, 147, LoadPrompt);
  Text(t, 148, FileLabel);
  Text(t, 151, EndGamePrompt);
  Text(t, 152, YesText);
  Text(t, 153, NoText);
}

const TLcfVocabularyShop& TLcfVocabulary::ShopTexts(int32_t style) const {
  // The range is tested while style is still signed, so -1 and 3 both fall back to entry 0.
  return Shops[style >= 0 && style < 3 ? static_cast<size_t>(style) : 0];
}

const TLcfVocabularyInn& TLcfVocabulary::InnTexts(int32_t style) const {
  return Inns[style >= 0 && style < 2 ? static_cast<size_t>(style) : 0];
}

}  // namespace quorin
