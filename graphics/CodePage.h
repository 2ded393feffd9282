#pragma once
// How the text renderer splits game text into characters, and the guess of
// a game's code page from its own texts when none is configured.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontSource.h"

namespace quorin {

class TLcfDataBase;
using platform::ECodePage;

// True when b starts a double-byte character in the code page.
constexpr bool IsLeadByte(ECodePage page, unsigned char b) {
  return page == ECodePage::Cp932 && ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC));
}

// True when b may follow a lead byte in Shift-JIS.
constexpr bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A code page named in the settings or on the command line: "932", "cp932",
// "shift-jis", "shift_jis", "sjis" or "1252", "cp1252", "windows-1252"
// (any case). Nothing for an empty or unknown name.
std::optional<ECodePage> ParseCodePage(std::string_view name);

// Guesses the code page of a game from its texts. A lead byte 0x81 to 0x9F
// with a valid trail (kana, punctuation and most kanji; rare punctuation or
// control bytes in Windows-1252) votes for Shift-JIS. A byte 0xE0 to 0xFF
// (the small accented letters of Windows-1252) votes for Windows-1252 when
// it does not start a pair, or starts one whose second byte is a small
// letter or another such byte; other pairs with these lead bytes (the rarer
// kanji) and the half-width kana 0xA1 to 0xDF vote for neither. Shift-JIS
// wins only with more votes, so text without such bytes gives Windows-1252.
ECodePage DetectCodePage(std::span<const std::string> texts);

// The names and descriptions of actors, classes, skills, items, monsters and
// states: the texts the guess looks at.
std::vector<std::string> CodePageSampleTexts(const TLcfDataBase& db);

// The configured code page (--encoding or the settings file) when it names
// one, else the guess from the database's texts.
ECodePage ChooseCodePage(std::string_view setting, const TLcfDataBase& db);

}  // namespace quorin
