#pragma once
// The 12-pixel bitmap fonts the text renderer paints from. Game text is raw
// 8-bit bytes in a code page; a character is one byte, or a lead byte and a
// trail byte in the double-byte pages (Japanese, Chinese, Korean).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/CodePage.h"

namespace quorin {
class ISettingsStore;
}

namespace quorin::platform {

using quorin::ECodePage;

// One character cell of 12 by 12 pixels: Ink[y * 12 + x] is 1 where the glyph
// has ink. Glyphs of one-byte characters use the left six columns.
struct TGlyphMask {
  static constexpr int kSize = 12;
  std::array<uint8_t, kSize * kSize> Ink{};
  bool At(int x, int y) const { return Ink[y * kSize + x] != 0; }
};

// The two faces of the game: the first font (gothic) and the second
// (mincho; the serif face in Korean), chosen by the system state.
enum class EFontFace : uint8_t { First = 0, Second = 1 };

class IFontSource {
 public:
  virtual ~IFontSource() = default;
  // The glyph of one character. `code` is the byte of a one-byte character,
  // or lead * 256 + trail for a double-byte one. A character the fonts do
  // not have gives an empty mask. The reference stays valid for the
  // lifetime of the source.
  virtual const TGlyphMask& Glyph(EFontFace face, ECodePage page, uint16_t code) = 0;
};

// Deterministic stand-in for tests and headless runs: a one-byte character
// other than the space has ink at (0, 0) only; a double-byte character has
// ink at (0, 0) and (11, 0); the second face adds ink at (0, 11).
class THeadlessFontSource final : public IFontSource {
 public:
  const TGlyphMask& Glyph(EFontFace face, ECodePage page, uint16_t code) override;

 private:
  std::unordered_map<uint64_t, TGlyphMask> cache_;
};

// The font files of the real source. Each is a setting; the defaults are
// Debian's 12-pixel bitmap fonts (packages xfonts-shinonome, xfonts-base,
// xfonts-baekmuk and xfonts-wqy).
struct TFontFiles {
  // Setting names, used in the error raised when a file is missing.
  static constexpr const char* kLatinSetting = "FontLatin";
  static constexpr const char* kUnicodeSetting = "FontUnicode";
  static constexpr const char* kKanaSetting = "FontKana";
  static constexpr const char* kGothicSetting = "FontGothic";
  static constexpr const char* kMinchoSetting = "FontMincho";
  static constexpr const char* kKoreanSetting = "FontKorean";
  static constexpr const char* kKoreanSerifSetting = "FontKoreanSerif";
  static constexpr const char* kChineseSetting = "FontChinese";

  // Section of the settings store holding them.
  static constexpr const char* kSettingsKey = "Fonts";

  // The defaults, each replaced by its setting when that is not empty.
  static TFontFiles FromSettings(ISettingsStore& settings);

  std::string Latin = "/usr/share/fonts/X11/misc/shnm6x12a.pcf.gz";        // 6x12 ISO 8859-1
  std::string Unicode = "/usr/share/fonts/X11/misc/6x12.pcf.gz";           // 6x12 ISO 10646
  std::string Kana = "/usr/share/fonts/X11/misc/shnm6x12r.pcf.gz";         // 6x12 JIS X 0201
  std::string Gothic = "/usr/share/fonts/X11/misc/shnmk12.pcf.gz";         // 12x12 JIS X 0208
  std::string Mincho = "/usr/share/fonts/X11/misc/shnmk12min.pcf.gz";      // 12x12 JIS X 0208
  std::string Korean = "/usr/share/fonts/X11/75dpi/gulim12.pcf.gz";        // 12x12 KS X 1001
  std::string KoreanSerif = "/usr/share/fonts/X11/75dpi/batang12.pcf.gz";  // 12x12 KS X 1001
  std::string Chinese = "/usr/share/fonts/X11/misc/wenquanyi_9pt.pcf";     // 12px ISO 10646
};

// The real source (FreeType reading the bitmap font files directly) for
// text in one code page: it opens the Latin and Unicode faces and the faces
// of that page's double-byte characters, and gives empty glyphs for the
// double-byte characters of any other page. Raises quorin::EQuorinError
// naming the setting when a file it needs is missing or unreadable.
std::unique_ptr<IFontSource> CreateFreeTypeFontSource(const TFontFiles& files, ECodePage page);

}  // namespace quorin::platform
