#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// Helpers for names from game data (raw 8-bit bytes).

bool IsValidUtf8(std::string_view bytes);

// True for the first byte of a Shift-JIS double-byte character.
constexpr bool IsShiftJisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Splits at '\' and '/'. With shiftJis set, a byte after a lead byte is
// part of that character and never a separator. Empty parts are dropped.
std::vector<std::string> SplitAssetName(std::string_view name, bool shiftJis);

// The text converted from the code page (an iconv name such as "CP932" or
// "WINDOWS-1252") to UTF-8, or nothing when it does not convert.
std::optional<std::string> DecodeToUtf8(std::string_view bytes, const char* codePage);

// The spellings under which a name part may be stored on disk: the raw
// bytes, then, when they are not valid UTF-8, the part decoded from the
// preferred code page and from the other one (932 or 1252). Duplicates are
// left out.
std::vector<std::string> NameSpellings(std::string_view part, int preferredCodePage);

// Upper-cases ASCII letters only.
std::string FoldAsciiCase(std::string_view s);

}  // namespace quorin
