// The guess of a game's code page: every candidate page reads the texts, and
// the page under which the most words look like words of its own language
// wins.
#include <vector>

#include "graphics/CodePage.h"

namespace quorin {
namespace {

enum class EScript : uint8_t {
  None,  // not a letter: digits, spaces, punctuation, signs
  Ascii,
  Latin,  // accented and other non-ASCII Latin letters
  Greek,
  Cyrillic,
  Hebrew,
  Kana,
  Han,
  Hangul,
  Mark,  // Hebrew vowel points: part of a word, but no letter of their own
};

enum class ECase : uint8_t { None, Upper, Lower };

EScript ScriptOf(char32_t u) {
  if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) return EScript::Ascii;
  if ((u >= 0xC0 && u <= 0x24F && u != 0xD7 && u != 0xF7)) return EScript::Latin;
  if (u >= 0x370 && u <= 0x3FF) return EScript::Greek;
  if (u >= 0x400 && u <= 0x4FF) return EScript::Cyrillic;
  if ((u >= 0x5D0 && u <= 0x5EA) || (u >= 0x5F0 && u <= 0x5F2)) return EScript::Hebrew;
  if ((u >= 0x5B0 && u <= 0x5BD) || u == 0x5BF || u == 0x5C1 || u == 0x5C2 || u == 0x5C4 ||
      u == 0x5C5 || u == 0x5C7)
    return EScript::Mark;
  if (u >= 0x3041 && u <= 0x30FF) return EScript::Kana;
  if ((u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF))
    return EScript::Han;
  if ((u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F))
    return EScript::Hangul;
  return EScript::None;
}

// Pairs of capital and small letter in one block: capital at even code
// points (Latin Extended-A from 0x100, Cyrillic from 0x460).
ECase AlternatingCase(char32_t u) {
  return u % 2 == 0 ? ECase::Upper : ECase::Lower;
}

ECase CaseOf(char32_t u) {
  if (u >= 'A' && u <= 'Z') return ECase::Upper;
  if (u >= 'a' && u <= 'z') return ECase::Lower;
  if (u >= 0xC0 && u <= 0xDE) return ECase::Upper;
  if (u >= 0xDF && u <= 0xFF) return ECase::Lower;
  if (u >= 0x100 && u <= 0x137) return AlternatingCase(u);
  if (u >= 0x139 && u <= 0x148) return AlternatingCase(u + 1);  // capital at odd code points
  if (u >= 0x14A && u <= 0x177) return AlternatingCase(u);
  if (u == 0x178) return ECase::Upper;
  if (u >= 0x179 && u <= 0x17E) return AlternatingCase(u + 1);
  if (u == 0x138 || u == 0x149 || u == 0x17F || u == 0x192) return ECase::Lower;
  if (u == 0x386 || (u >= 0x388 && u <= 0x3AB)) return ECase::Upper;
  if (u == 0x390 || (u >= 0x3AC && u <= 0x3CE)) return ECase::Lower;
  if (u >= 0x400 && u <= 0x42F) return ECase::Upper;
  if (u >= 0x430 && u <= 0x45F) return ECase::Lower;
  if ((u >= 0x460 && u <= 0x481) || (u >= 0x48A && u <= 0x4BF)) return AlternatingCase(u);
  return ECase::None;
}

enum class EWordKind : uint8_t {
  Latin,       // needs an ASCII letter beside its accented ones
  Alphabetic,  // three letters or more of the page's script
  Ideographic  // any length; ASCII letters may stand inside
};

struct TCandidate {
  ECodePage Page;
  EWordKind Kind;
  EScript Script;
  EScript SecondScript = EScript::None;  // a second script of the page's words
};

// In the order ties are decided in.
constexpr TCandidate kCandidates[] = {
    {ECodePage::Windows1252, EWordKind::Latin, EScript::Latin},
    {ECodePage::Cp932, EWordKind::Ideographic, EScript::Kana, EScript::Han},
    {ECodePage::Windows1250, EWordKind::Latin, EScript::Latin},
    {ECodePage::Windows1255, EWordKind::Alphabetic, EScript::Hebrew},
    {ECodePage::Windows1253, EWordKind::Alphabetic, EScript::Greek},
    {ECodePage::Windows1251, EWordKind::Alphabetic, EScript::Cyrillic},
    {ECodePage::Cp949, EWordKind::Ideographic, EScript::Hangul},
    {ECodePage::Cp936, EWordKind::Ideographic, EScript::Han},
    {ECodePage::Cp950, EWordKind::Ideographic, EScript::Han},
};

constexpr int kMinAlphabeticLetters = 3;
constexpr int kInvalidCost = 2;

// One character of a text read under a page.
struct TChar {
  uint16_t Code = 0;  // byte, or lead * 256 + trail
  char32_t Unicode = 0;
  EScript Script = EScript::None;
  bool Invalid = false;
  int Bytes() const { return Code > 0xFF ? 2 : 1; }
};

// Into chars, which is reused from text to text.
void ReadCharacters(ECodePage page, TCodePageDecoder& decoder, std::string_view text,
                    std::vector<TChar>& chars) {
  chars.clear();
  for (size_t i = 0; i < text.size();) {
    const size_t bytes = CharacterBytes(page, text, i);
    const auto lead = static_cast<unsigned char>(text[i]);
    TChar c;
    c.Code = bytes == 2 ? static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[i + 1]))
                        : lead;
    const auto unicode = decoder.Decode(c.Code);  // nothing for a lead byte alone
    c.Invalid = !unicode;
    c.Unicode = unicode.value_or(0);
    c.Script = unicode ? ScriptOf(*unicode) : EScript::None;
    chars.push_back(c);
    i += bytes;
  }
}

// The double-byte characters that earn a score: the common ones, so that
// the other pages' text, read under this page, earns little.
bool IsCommonCharacter(ECodePage page, uint16_t code) {
  const unsigned lead = code >> 8, trail = code & 0xFF;
  switch (page) {
    case ECodePage::Cp949:
      return lead >= 0xB0 && lead <= 0xC8 && trail >= 0xA1;  // KS X 1001 Hangul
    case ECodePage::Cp936:
      return lead >= 0xB0 && lead <= 0xD7 && trail >= 0xA1;  // GB 2312 level 1
    case ECodePage::Cp950:
      return lead >= 0xA4 && lead <= 0xC6;  // the frequent Big5 characters
    default:
      return true;
  }
}

// Greek and Hebrew letters that stand only at the end of a word.
bool IsFinalForm(ECodePage page, char32_t u) {
  if (page == ECodePage::Windows1253) return u == 0x3C2;  // ς
  if (page == ECodePage::Windows1255)
    return u == 0x5DA || u == 0x5DD || u == 0x5DF || u == 0x5E3 || u == 0x5E5;  // ך ם ן ף ץ
  return false;
}

// Spelling rules a word read under the wrong page often breaks: final
// forms only at the end, and in Greek no plain sigma there.
bool KeepsSpellingRules(ECodePage page, std::span<const TChar> word) {
  for (size_t k = 0; k + 1 < word.size(); ++k) {
    if (IsFinalForm(page, word[k].Unicode)) return false;
  }
  return !(page == ECodePage::Windows1253 && word.back().Unicode == 0x3C3);
}

// No capital after the first letter. Words of capitals only do occur, but
// Chinese and Korean bytes read as 1251 or 1253 make many of them, and a
// word of mixed case is a sign of the wrong page.
bool KeepsCase(std::span<const TChar> word) {
  for (size_t k = 1; k < word.size(); ++k) {
    if (CaseOf(word[k].Unicode) == ECase::Upper) return false;
  }
  return true;
}

int WordScore(const TCandidate& candidate, std::span<const TChar> word) {
  int ascii = 0, smallAscii = 0, own = 0, score = 0;
  for (const TChar& c : word) {
    if (c.Script == EScript::Mark) continue;
    if (c.Script == EScript::Ascii) {
      ++ascii;
      smallAscii += CaseOf(c.Unicode) == ECase::Lower;
    } else if (c.Script == candidate.Script || c.Script == candidate.SecondScript) {
      ++own;
      if (IsCommonCharacter(candidate.Page, c.Code)) score += c.Bytes();
    } else {
      return 0;
    }
  }
  switch (candidate.Kind) {
    case EWordKind::Latin:
      if (ascii == 0 || own == 0 || !KeepsCase(word)) return 0;
      break;
    case EWordKind::Alphabetic:
      if (own < kMinAlphabeticLetters || !KeepsCase(word)) return 0;
      break;
    case EWordKind::Ideographic:
      // "HP" may stand beside the characters; a small letter there is a
      // Latin word whose accented letter was read as a lead byte.
      if (own == 0 || smallAscii > 0) return 0;
      break;
  }
  return KeepsSpellingRules(candidate.Page, word) ? score : 0;
}

int TextScore(const TCandidate& candidate, std::span<const TChar> chars) {
  int score = 0;
  size_t start = 0;
  const auto isLetter = [&](size_t k) { return chars[k].Script != EScript::None; };
  for (size_t k = 0; k <= chars.size(); ++k) {
    if (k < chars.size() && isLetter(k)) continue;
    if (k > start) score += WordScore(candidate, chars.subspan(start, k - start));
    start = k + 1;
    if (k == chars.size()) break;
    if (chars[k].Invalid) score -= kInvalidCost;
  }
  return score;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::vector<TCodePageScore> CodePageScores(std::span<const std::string> texts) {
  std::vector<TCodePageScore> scores;
  for (const TCandidate& candidate : kCandidates) {
    TCodePageDecoder decoder(candidate.Page);
    std::vector<TChar> chars;
    long score = 0;
    for (const std::string& text : texts) {
      if (IsAscii(text)) continue;
      ReadCharacters(candidate.Page, decoder, text, chars);
      score += TextScore(candidate, chars);
    }
    scores.push_back({candidate.Page, score});
  }
  return scores;
}

ECodePage DetectCodePage(std::span<const std::string> texts) {
  TCodePageScore best{ECodePage::Windows1252, 0};
  for (const TCodePageScore& score : CodePageScores(texts)) {
    if (score.Score > best.Score) best = score;
  }
  return best.Page;
}

}  // namespace quorin
