// Code page names and the guess from a game's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/DataBase.h"
#include "graphics/CodePage.h"

namespace quorin {
namespace {

TEST(CodePage, ParsesSettingNames) {
  EXPECT_EQ(ParseCodePage("932"), ECodePage::Cp932);
  EXPECT_EQ(ParseCodePage("Shift_JIS"), ECodePage::Cp932);
  EXPECT_EQ(ParseCodePage("Windows-1252"), ECodePage::Windows1252);
  EXPECT_EQ(ParseCodePage("1252"), ECodePage::Windows1252);
  EXPECT_EQ(ParseCodePage(""), std::nullopt);
  EXPECT_EQ(ParseCodePage("utf-8"), std::nullopt);
}

TEST(CodePage, DetectsFromTexts) {
  struct Case {
    std::vector<std::string> texts;
    ECodePage expected;
  };
  const Case cases[] = {
      // "はい", "いいえ", "勇者" and plain ASCII.
      {{"\x82\xCD\x82\xA2", "\x82\xA2\x82\xA2\x82\xA6", "\x97\x45\x8E\xD2", "Potion"},
       ECodePage::Cp932},
      // "Épée", "Château", "déjà vu", "Über".
      {{"\xC9p\xE9\x65", "Ch\xE2teau", "d\xE9j\xE0 vu", "\xDC\x62\x65r"}, ECodePage::Windows1252},
      // Only ASCII: nothing to tell, Windows-1252.
      {{"Hero", "Slime"}, ECodePage::Windows1252},
      // A Japanese game with a few rare kanji (lead bytes 0xE0 and up).
      {{"\x82\xA0\x82\xA2\x82\xA4", "\xE0\x40\x82\xA8"}, ECodePage::Cp932},
      // Half-width katakana alone votes for neither.
      {{"\xB1\xB2\xB3"}, ECodePage::Windows1252},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectCodePage(c.texts), c.expected) << c.texts[0];
}

TEST(CodePage, LeadBytes) {
  EXPECT_TRUE(IsLeadByte(ECodePage::Cp932, 0x81));
  EXPECT_TRUE(IsLeadByte(ECodePage::Cp932, 0x9F));
  EXPECT_FALSE(IsLeadByte(ECodePage::Cp932, 0xA0));
  EXPECT_FALSE(IsLeadByte(ECodePage::Cp932, 0xDF));
  EXPECT_TRUE(IsLeadByte(ECodePage::Cp932, 0xE0));
  EXPECT_TRUE(IsLeadByte(ECodePage::Cp932, 0xFC));
  EXPECT_FALSE(IsLeadByte(ECodePage::Cp932, 0xFD));
  EXPECT_FALSE(IsLeadByte(ECodePage::Windows1252, 0x82));
}

TEST(CodePage, SettingWinsOverTheDatabaseGuess) {
  TLcfDataBase db;
  db.Item.ByID(1).Name = "\x96\xF2\x91\x90";    // "薬草" in Shift-JIS
  db.Player.ByID(1).Name = "\x83\x41\x83\x8B";  // "アル"
  EXPECT_EQ(ChooseCodePage("", db), ECodePage::Cp932);
  EXPECT_EQ(ChooseCodePage("cp1252", db), ECodePage::Windows1252);
  db.Item.ByID(1).Name = "P\xE2te";
  db.Player.ByID(1).Name = "Ren\xE9";
  EXPECT_EQ(ChooseCodePage("", db), ECodePage::Windows1252);
  EXPECT_EQ(ChooseCodePage("cp932", db), ECodePage::Cp932);
}

}  // namespace
}  // namespace quorin
