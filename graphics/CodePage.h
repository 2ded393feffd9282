#pragma once
// The guess of a game's code page from its own texts when none is
// configured. The rules of the pages themselves are in base/CodePage.h.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/CodePage.h"

namespace quorin {

class TLcfDataBase;

// Guesses the code page of a game from its texts. Each candidate page, in
// the order 1252, 932, 1250, 1255, 1253, 1251, 949, 936, 950, reads every
// text into characters and words (runs of letters) and scores the words that
// look like its own language:
// - 1252 and 1250: a word of Latin letters holding at least one ASCII
//   letter and one accented letter;
// - 1255, 1253, 1251: a word of three or more Hebrew, Greek or Cyrillic
//   letters (Greek: no final sigma inside a word and no plain sigma at its
//   end; Hebrew: no final letter form inside a word);
// - in both cases no capital follows the first letter;
// - 932: a word of kana and kanji; 949: a word of Hangul; 936 and 950: a
//   word of Chinese characters; capital ASCII letters may stand inside,
//   small ones may not.
// A scoring word earns the bytes of its accented or non-Latin letters (for
// 949, 936 and 950 only those of the common characters: the Hangul of KS X
// 1001, the first level of GB 2312, the frequent Big5 characters). A byte
// sequence the page cannot decode costs 2. The highest score wins, a tie goes
// to the earlier page, and without any score above zero the guess is 1252.
ECodePage DetectCodePage(std::span<const std::string> texts);

struct TCodePageScore {
  ECodePage Page;
  long Score;
};
// The score of every candidate page, in the order ties are decided in.
std::vector<TCodePageScore> CodePageScores(std::span<const std::string> texts);

// The names and descriptions of actors, classes, skills, items, monsters and
// states: the texts the guess looks at.
std::vector<std::string> CodePageSampleTexts(const TLcfDataBase& db);

// The configured code page (--encoding or the settings file) when it names
// one, else the guess from the database's texts.
ECodePage ChooseCodePage(std::string_view setting, const TLcfDataBase& db);

}  // namespace quorin
