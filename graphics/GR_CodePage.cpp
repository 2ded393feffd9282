/*
 * Picks the code page of game text, either from a name or by counting telltale byte patterns in
 * sample texts.
 */
#include "graphics/GR_CodePage.h"

#include <algorithm>
#include <cctype>

namespace quorin {

std::optional<ECodePage> ParseCodePage(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "932" || lower == "cp932" || lower == "shift-jis" || lower == "shift_jis" ||
      lower == "sjis") {
    return ECodePage::Cp932;
  }
  if (lower == "1252" || lower == "cp1252" || lower == "windows-1252") {
    return ECodePage::Windows1252;
  }
  return std::nullopt;
}

ECodePage DetectCodePage(std::span<const std::string> texts) {
  long japanese = 0, latin = 0;
  for (const std::string& text : texts) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      const bool paired = i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1]));
      // These lead bytes with a trail byte count as a Japanese character; the trail byte is
      // skipped.
      if (b >= 0x81 && b <= 0x9F && paired) {
        ++japanese;
        ++i;
      } else if (b >= 0xE0 && b <= 0xFC && paired) {
        const auto t = static_cast<unsigned char>(text[i + 1]);
        // Such a pair can be either. E9 74 reads as "ét" in Windows-1252, so a small letter or
        // another high byte second counts as Latin.
        if ((t >= 'a' && t <= 'z') || t >= 0xE0) ++latin;
        ++i;
      } else if (b >= 0xE0) {
        ++latin;
      }
    }
  }
  // A tie, and so an empty list, gives Windows-1252.
  return japanese > latin ? ECodePage::Cp932 : ECodePage::Windows1252;
}

}  // namespace quorin
