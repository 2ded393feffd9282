/*
 * Breaks raw 8-bit names from game data into folder parts and works out the byte strings under
 * which a part may be stored. Splitting works on the undecoded bytes, because only the code page
 * tells whether a 0x5C is a separator or half of a character. NameSpellings then takes one part,
 * tests it as UTF-8 and converts it through iconv when that test fails. No state is kept between
 * calls, and a failed conversion just adds no spelling.
 */
#include "base/AssetNames.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>

namespace quorin {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t extra;
    uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid; this test also keeps the loop below
    // inside the view.
    if (i + extra >= bytes.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E3 81 82 gives 3, then 193, then 12354 (U+3042).
      code = (code << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values beyond U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

std::vector<std::string> SplitAssetName(std::string_view name, ECodePage page) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < name.size();) {
    // In page 932 the bytes 83 5C count as one character, so the 5C is copied into the part and
    // does not split it.
    const size_t bytes = CharacterBytes(page, name, i);
    if (bytes == 1 && (name[i] == '\\' || name[i] == '/')) {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part.append(name.substr(i, bytes));
    }
    i += bytes;
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

std::optional<std::string> DecodeToUtf8(std::string_view bytes, const char* codePage) {
  iconv_t cd = ::iconv_open("UTF-8", codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(bytes);
  // A UTF-8 character takes at most four bytes, so four per input byte leaves room for the whole
  // text.
  std::string out(bytes.size() * 4 + 4, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t result = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  ::iconv_close(cd);
  // A text ending in half a character fails too, so a partly converted name is never returned.
  if (result == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::vector<std::string> NameSpellings(std::string_view part, ECodePage preferred) {
  std::vector<std::string> spellings{std::string(part)};
  if (IsValidUtf8(part)) return spellings;
  // The preferred page may be 932 or 1252 itself; its second result is equal and is dropped by the
  // search.
  for (ECodePage page : {preferred, ECodePage::Cp932, ECodePage::Windows1252}) {
    auto decoded = DecodeToUtf8(part, CodePageIconvName(page).c_str());
    if (decoded && std::find(spellings.begin(), spellings.end(), *decoded) == spellings.end()) {
      spellings.push_back(std::move(*decoded));
    }
  }
  return spellings;
}

std::string FoldAsciiCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

}  // namespace quorin
