#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/CodePage.h"

namespace quorin {

// Helpers for names from game data (raw 8-bit bytes).

bool IsValidUtf8(std::string_view bytes);

// Splits at '\' and '/'. In a double-byte page a trail byte (0x5C may be
// one) is part of its character and never a separator. Empty parts are
// dropped.
std::vector<std::string> SplitAssetName(std::string_view name, ECodePage page);

// The text converted from the code page (an iconv name such as "CP932" or
// "WINDOWS-1252") to UTF-8, or nothing when it does not convert.
std::optional<std::string> DecodeToUtf8(std::string_view bytes, const char* codePage);

// The spellings under which a name part may be stored on disk: the raw
// bytes, then, when they are not valid UTF-8, the part decoded from the
// preferred code page, then from 932 and 1252 (the pages most games use,
// for a name unpacked under the other one). Duplicates are left out.
std::vector<std::string> NameSpellings(std::string_view part, ECodePage preferred);

// Upper-cases ASCII letters only.
std::string FoldAsciiCase(std::string_view s);

}  // namespace quorin
