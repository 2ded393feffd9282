#pragma once
// The code pages of game text: how bytes group into characters (one byte, or
// a lead byte and a trail byte in the double-byte pages), the names a
// setting may give, and the conversion of a character to Unicode.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A Windows code page, by its number. The named ones are those the player
// knows by name and guesses; ParseCodePage also accepts any other
// single-byte page iconv converts ("cp866", "cp437", ...).
enum class ECodePage : uint16_t {
  Windows874 = 874,    // Thai
  Cp932 = 932,         // Japanese (Shift-JIS with the Windows extensions)
  Cp936 = 936,         // simplified Chinese (GBK)
  Cp949 = 949,         // Korean (unified Hangul code)
  Cp950 = 950,         // traditional Chinese (Big5)
  Windows1250 = 1250,  // central European
  Windows1251 = 1251,  // Cyrillic
  Windows1252 = 1252,  // western European
  Windows1253 = 1253,  // Greek
  Windows1254 = 1254,  // Turkish
  Windows1255 = 1255,  // Hebrew
  Windows1256 = 1256,  // Arabic
  Windows1257 = 1257,  // Baltic
  Windows1258 = 1258,  // Vietnamese
};

constexpr int CodePageNumber(ECodePage page) {
  return static_cast<int>(page);
}

// The four double-byte pages; every other page has one byte per character.
constexpr bool IsDoubleBytePage(ECodePage page) {
  return page == ECodePage::Cp932 || page == ECodePage::Cp936 || page == ECodePage::Cp949 ||
         page == ECodePage::Cp950;
}

// True when b starts a double-byte character in the page.
constexpr bool IsLeadByte(ECodePage page, unsigned char b) {
  switch (page) {
    case ECodePage::Cp932:
      return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case ECodePage::Cp936:
    case ECodePage::Cp949:
    case ECodePage::Cp950:
      return b >= 0x81 && b <= 0xFE;
    default:
      return false;
  }
}

// True when b may follow a lead byte of the page.
constexpr bool IsTrailByte(ECodePage page, unsigned char b) {
  switch (page) {
    case ECodePage::Cp932:
      return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case ECodePage::Cp936:
      return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
    case ECodePage::Cp949:
      return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    case ECodePage::Cp950:
      return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
    default:
      return false;
  }
}

// The byte count of the character that starts at text[i]: 2 for a lead byte
// followed by a valid trail byte, else 1 (a lead byte without its trail
// stands alone). Text is measured, wrapped, drawn and split into file name
// parts by this one rule.
constexpr size_t CharacterBytes(ECodePage page, std::string_view text, size_t i) {
  return i + 1 < text.size() && IsLeadByte(page, static_cast<unsigned char>(text[i])) &&
                 IsTrailByte(page, static_cast<unsigned char>(text[i + 1]))
             ? 2
             : 1;
}

// A code page named in the settings or on the command line, in any case: the
// number ("1251"), "cpN" or "windows-N", or "shift-jis", "shift_jis", "sjis"
// (932), "gbk", "gb2312" (936), "uhc", "euc-kr" (949), "big5" (950). Nothing
// for an empty or unknown name, a page iconv does not have, or a multi-byte
// page other than the four double-byte ones.
std::optional<ECodePage> ParseCodePage(std::string_view name);

// "cp1251", as the command line takes it.
std::string CodePageName(ECodePage page);

// The page's name for iconv ("CP1251").
std::string CodePageIconvName(ECodePage page);

// Converts the characters of one code page to Unicode, remembering each
// answer. A character is given as the code the fonts use: its byte, or
// lead * 256 + trail.
class TCodePageDecoder {
 public:
  explicit TCodePageDecoder(ECodePage page);
  ~TCodePageDecoder();
  TCodePageDecoder(TCodePageDecoder&&) noexcept;
  TCodePageDecoder& operator=(TCodePageDecoder&&) noexcept;

  ECodePage Page() const { return page_; }
  // The Unicode code point, or nothing when the page has no such character.
  std::optional<char32_t> Decode(uint16_t code);

 private:
  struct TConversion;
  // Answers by code, filled as they are asked: kNotAsked or kNoCharacter or
  // the code point. The guess asks for every character of a database.
  static constexpr char32_t kNotAsked = 0xFFFFFFFF;
  static constexpr char32_t kNoCharacter = 0xFFFFFFFE;
  ECodePage page_;
  std::unique_ptr<TConversion> conversion_;
  std::vector<char32_t> answers_;
};

}  // namespace quorin
