// The guess of a game's code page from its texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/DataBase.h"
#include "graphics/CodePage.h"

namespace quorin {
namespace {

// Texts written here in UTF-8 and stored in a code page, as the editor of a
// game in that language stores them.
std::vector<std::string> InPage(const char* iconvName, std::vector<std::string> texts) {
  iconv_t cd = iconv_open(iconvName, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << iconvName;
  for (std::string& text : texts) {
    std::string out(text.size() * 2 + 4, '\0');
    char* src = text.data();
    char* dst = out.data();
    size_t srcLeft = text.size(), dstLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &srcLeft, &dst, &dstLeft), static_cast<size_t>(-1)) << text;
    out.resize(out.size() - dstLeft);
    text = out;
  }
  iconv_close(cd);
  return texts;
}

struct TGuessCase {
  const char* What;
  const char* StoredIn;
  std::vector<std::string> Texts;
  ECodePage Expected;
};

void ExpectGuesses(const std::vector<TGuessCase>& cases) {
  for (const TGuessCase& c : cases) {
    EXPECT_EQ(CodePageNumber(DetectCodePage(InPage(c.StoredIn, c.Texts))),
              CodePageNumber(c.Expected))
        << c.What;
  }
}

TEST(CodePageGuess, TellsTheLanguagesOfGames) {
  ExpectGuesses({
      {"Japanese",
       "CP932",
       {"アレックス", "戦士", "ポーション", "HPを50回復する。", "ファイア",
        "敵単体に炎のダメージを与える。", "スライム", "戦闘不能", "ﾎﾟｰｼｮﾝ", "Lvアップ"},
       ECodePage::Cp932},
      {"English, with typographic punctuation only",
       "CP1252",
       {"Alex", "Potion", "Restores 20 MP…", "Burns one enemy – “hot”.", "Knocked out"},
       ECodePage::Windows1252},
      {"French",
       "CP1252",
       {"Guerrier", "Rend 50 PV à un allié.", "Éther", "Inflige des dégâts de feu.", "Gelée",
        "Épée du héros", "Château"},
       ECodePage::Windows1252},
      {"German: its letters are also in 1250, so the tie goes to 1252",
       "CP1252",
       {"Jürgen", "Heiltrank", "Äther", "Fügt einem Gegner Feuerschaden zu.", "Größe", "Rüstung"},
       ECodePage::Windows1252},
      {"Spanish",
       "CP1252",
       {"Begoña", "Poción", "Éter", "¿Restaura 20 PM?", "Espada del héroe", "Corazón"},
       ECodePage::Windows1252},
      {"Polish",
       "CP1250",
       {"Bożena", "Mikstura", "Przywraca 50 punktów zdrowia.", "Ogień", "Zadaje obrażenia.", "Łuk",
        "Żelazna zbroja"},
       ECodePage::Windows1250},
      {"Czech",
       "CP1250",
       {"Božena", "Válečník", "Obnoví 50 bodů zdraví.", "Oheň", "Způsobí poškození ohněm.", "Skřet",
        "Štít", "Ťuk"},
       ECodePage::Windows1250},
      {"Russian",
       "CP1251",
       {"Александр", "Воин", "Зелье", "Восстанавливает 50 HP.", "Наносит урон огнём одному врагу.",
        "Слизень", "Яд", "Без сознания", "Меч героя"},
       ECodePage::Windows1251},
      {"Ukrainian",
       "CP1251",
       {"Олександр", "Воїн", "Зілля", "Відновлює 50 HP.", "Завдає шкоди вогнем.", "Гоблін"},
       ECodePage::Windows1251},
      {"Greek",
       "CP1253",
       {"Αλέξανδρος", "Πολεμιστής", "Φίλτρο", "Αποκαθιστά 50 HP.", "Καίει έναν εχθρό.", "Δηλητήριο",
        "Σπαθί του ήρωα"},
       ECodePage::Windows1253},
      {"Hebrew",
       "CP1255",
       {"אלכסנדר", "לוחם", "שיקוי", "מחזיר 50 נקודות חיים.", "שורף אויב אחד.", "רעל", "חרב הגיבור"},
       ECodePage::Windows1255},
      {"Korean: every KS X 1001 syllable is a GB 2312 character, the tie goes to 949",
       "CP949",
       {"알렉스", "전사", "포션", "HP를 50 회복한다.", "적 하나에게 불 피해를 준다.", "슬라임",
        "전투 불능", "용사의 검"},
       ECodePage::Cp949},
      {"simplified Chinese",
       "CP936",
       {"亚历克斯", "战士", "药水", "恢复50点生命值。", "对一个敌人造成火焰伤害。", "史莱姆",
        "无法战斗", "勇者之剑"},
       ECodePage::Cp936},
      {"traditional Chinese",
       "CP950",
       {"亞歷克斯", "戰士", "藥水", "恢復50點生命值。", "對一個敵人造成火焰傷害。", "史萊姆",
        "無法戰鬥", "勇者之劍"},
       ECodePage::Cp950},
      {"only ASCII: nothing to tell", "CP1252", {"Hero", "Slime"}, ECodePage::Windows1252},
  });
}

// Each case turns on one rule of the guess.
TEST(CodePageGuess, Rules) {
  ExpectGuesses({
      // Read as 1252, Russian is words of accented small letters, but no
      // Latin word lacks an ASCII letter.
      {"Latin words hold an ASCII letter", "CP1251", {"зелье", "яд"}, ECodePage::Windows1251},
      // "żRestaura" would be a Polish word, "ΦΠΞΔ" a Greek one.
      {"no capital after the first letter",
       "CP1252",
       {"¿Restaura 20 PM?", "Poción"},
       ECodePage::Windows1252},
      {"no capital after the first letter", "CP936", {"中文"}, ECodePage::Cp936},
      // "שָׁלוֹם": the vowel points neither count nor break the word.
      {"Hebrew vowel points", "CP1255", {"שָׁלוֹם"}, ECodePage::Windows1255},
      // Read as 932, "\x93h" and "\x94" start kanji; "“hot”" is no Japanese word.
      {"no small ASCII letter inside a Japanese or Chinese word",
       "CP1252",
       {"“hot”", "“good”"},
       ECodePage::Windows1252},
      // 1252 has no "ť", and the Shift-JIS reading "\x9Duk" is no word.
      {"what a page cannot decode counts against it", "CP1250", {"ťuk"}, ECodePage::Windows1250},
      // "±Ііі" read as 1251, half-width katakana in 932.
      {"a Cyrillic word has three letters", "CP932", {"ｱｲｳ"}, ECodePage::Windows1252},
      // Read as Greek, "стена" is "ρςενα", as Hebrew "סעוםא": a final letter
      // inside a word.
      {"final letters only at the end", "CP1251", {"стена"}, ECodePage::Windows1251},
      // Read as Greek, "кругу" is "κπσγσ".
      {"no plain sigma at the end of a Greek word", "CP1251", {"кругу"}, ECodePage::Windows1251},
  });
}

// Only the common characters of 949, 936 and 950 earn a score: Japanese
// "あい" read as 949 is two Hangul syllables outside KS X 1001, read as 936
// two characters outside the first level of GB 2312; "中文" of 936 read as
// 950 two characters of the rare Big5 rows, while the same word of 950 read
// as 936 starts with the hiragana of GB 2312's row 4.
TEST(CodePageGuess, CommonCharactersScore) {
  const struct {
    const char* Text;
    const char* StoredIn;
    std::vector<std::pair<ECodePage, long>> Scores;
  } cases[] = {
      {"あい", "CP932", {{ECodePage::Cp932, 4}, {ECodePage::Cp949, 0}, {ECodePage::Cp936, 0}}},
      {"한글", "CP949", {{ECodePage::Cp949, 4}, {ECodePage::Cp936, 4}}},
      {"中文", "CP936", {{ECodePage::Cp936, 4}, {ECodePage::Cp950, 0}, {ECodePage::Cp949, 0}}},
      {"中文", "CP950", {{ECodePage::Cp950, 4}, {ECodePage::Cp936, 0}, {ECodePage::Cp949, 0}}},
  };
  for (const auto& c : cases) {
    const auto scores = CodePageScores(InPage(c.StoredIn, {c.Text}));
    for (const auto& [page, expected] : c.Scores) {
      const auto it = std::find_if(scores.begin(), scores.end(),
                                   [&](const TCodePageScore& s) { return s.Page == page; });
      ASSERT_NE(it, scores.end());
      EXPECT_EQ(it->Score, expected)
          << c.Text << " in " << c.StoredIn << " read as " << CodePageNumber(page);
    }
  }
}

TEST(CodePageGuess, SettingWinsOverTheDatabaseGuess) {
  TLcfDataBase db;
  db.Item.ByID(1).Name = "\x96\xF2\x91\x90";    // "薬草" in Shift-JIS
  db.Player.ByID(1).Name = "\x83\x41\x83\x8B";  // "アル"
  EXPECT_EQ(ChooseCodePage("", db), ECodePage::Cp932);
  EXPECT_EQ(ChooseCodePage("cp1252", db), ECodePage::Windows1252);
  EXPECT_EQ(ChooseCodePage("949", db), ECodePage::Cp949);
  db.Item.ByID(1).Name = "P\xE2te";
  db.Player.ByID(1).Name = "Ren\xE9";
  EXPECT_EQ(ChooseCodePage("", db), ECodePage::Windows1252);
  EXPECT_EQ(ChooseCodePage("cp932", db), ECodePage::Cp932);
  // A setting that names no code page is ignored.
  EXPECT_EQ(ChooseCodePage("klingon", db), ECodePage::Windows1252);
}

}  // namespace
}  // namespace quorin
