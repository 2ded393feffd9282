// Glyphs from 12-pixel PCF bitmap fonts through FreeType. The fonts are
// opened by file name: fontconfig hides bitmap fonts on Debian, and the
// faces must be exactly these 12-pixel ones.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/Errors.h"
#include "platform/FontSource.h"

namespace quorin::platform {
namespace {

struct TLibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct TFaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using TLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, TLibraryCloser>;
using TFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceCloser>;

constexpr char32_t kYenSign = 0xA5;
// The baseline in the 12 x 12 cell: the 12-pixel faces have an ascent of
// 10; a face that claims more (the Chinese one says 12) would push its
// glyphs' last rows out of the cell.
constexpr int kMaxBaseline = 10;
constexpr char32_t kWonSign = 0x20A9;

// Shift-JIS double-byte characters to their JIS X 0208 row and cell, through
// EUC-JP (the fonts' own encoding plus 0x8080).
class TJisConverter {
 public:
  TJisConverter() : cd_(iconv_open("EUC-JP-MS", "CP932")) {}
  ~TJisConverter() {
    if (Valid()) iconv_close(cd_);
  }
  TJisConverter(const TJisConverter&) = delete;
  TJisConverter& operator=(const TJisConverter&) = delete;

  // The JIS X 0208 code (row * 256 + cell, 0x2121 and up), or 0 when the
  // character lies outside JIS X 0208.
  uint32_t Convert(uint16_t code) {
    if (!Valid()) return 0;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char out[8];
    char* src = in;
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = 2, dstLeft = sizeof out;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
      return 0;
    if (sizeof out - dstLeft != 2 || out[0] < 0xA1) return 0;
    return ((out[0] & 0x7Fu) << 8) | (out[1] & 0x7Fu);
  }

 private:
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

// A page whose letters are mostly outside the Latin alphabets (Cyrillic,
// Greek, Hebrew, Arabic, Thai): its text is drawn from the Unicode face
// throughout, ASCII included, so that one word never mixes two styles.
bool HasNonLatinLetters(TCodePageDecoder& decoder) {
  int latin = 0, other = 0;
  for (uint16_t b = 0x80; b <= 0xFF; ++b) {
    const auto u = decoder.Decode(b);
    if (!u) continue;
    if (*u >= 0xC0 && *u <= 0x24F) ++latin;
    if (*u >= 0x370 && *u <= 0x1FFF) ++other;
  }
  return other > latin;
}

class TFreeTypeFontSource final : public IFontSource {
 public:
  TFreeTypeFontSource(const TFontFiles& files, ECodePage page) : page_(page) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw EQuorinError("Cannot start the font library");
    lib_.reset(lib);
    latin_ = Open(files.Latin, TFontFiles::kLatinSetting);
    unicode_ = Open(files.Unicode, TFontFiles::kUnicodeSetting);
    switch (page) {
      case ECodePage::Cp932:
        kana_ = Open(files.Kana, TFontFiles::kKanaSetting);
        first_ = Open(files.Gothic, TFontFiles::kGothicSetting);
        second_ = Open(files.Mincho, TFontFiles::kMinchoSetting);
        break;
      case ECodePage::Cp949:
        first_ = Open(files.Korean, TFontFiles::kKoreanSetting);
        second_ = Open(files.KoreanSerif, TFontFiles::kKoreanSerifSetting);
        break;
      case ECodePage::Cp936:
      case ECodePage::Cp950:
        first_ = Open(files.Chinese, TFontFiles::kChineseSetting);
        break;
      default:
        break;
    }
  }

  const TGlyphMask& Glyph(EFontFace face, ECodePage page, uint16_t code) override {
    const uint64_t key = (static_cast<uint64_t>(face) << 32) |
                         (static_cast<uint64_t>(CodePageNumber(page)) << 16) | code;
    auto [it, added] = cache_.try_emplace(key);
    if (added) Render(face, page, code, it->second);
    return it->second;
  }

 private:
  // What the source knows of one code page.
  struct TPage {
    explicit TPage(ECodePage page) : Decoder(page), UnicodeFirst(HasNonLatinLetters(Decoder)) {}
    TCodePageDecoder Decoder;
    bool UnicodeFirst;
  };

  TFace Open(const std::string& path, const char* setting) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      throw EQuorinError("Font file \"" + path + "\" not found (setting " + setting + ")");
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib_.get(), path.c_str(), 0, &face) != 0) {
      throw EQuorinError("Font file \"" + path + "\" cannot be read (setting " + setting + ")");
    }
    TFace owned(face);
    if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    return owned;
  }

  TPage& PageInfo(ECodePage page) { return pages_.try_emplace(page, page).first->second; }

  void Render(EFontFace which, ECodePage page, uint16_t code, TGlyphMask& mask) {
    if (code > 0xFF) {
      RenderDoubleByte(which, page, code, mask);
    } else if (page == ECodePage::Cp932 && code >= 0xA1 && code <= 0xDF) {
      if (kana_) Paint(kana_.get(), code, mask);  // half-width katakana
    } else if (IsLeadByte(page, static_cast<unsigned char>(code))) {
      // A lead byte without its trail has no glyph.
    } else if (page == ECodePage::Cp932 && code == '\\') {
      Paint(latin_.get(), kYenSign, mask);  // Japanese fonts show 0x5C as the yen sign
    } else if (page == ECodePage::Cp949 && code == '\\') {
      Paint(unicode_.get(), kWonSign, mask);  // and Korean ones as the won sign
    } else if (const auto unicode = PageInfo(page).Decoder.Decode(code)) {
      FT_Face first = PageInfo(page).UnicodeFirst ? unicode_.get() : latin_.get();
      FT_Face second = first == latin_.get() ? unicode_.get() : latin_.get();
      if (!Paint(first, *unicode, mask)) Paint(second, *unicode, mask);
    }
  }

  // Double-byte characters of the page the source was made for.
  void RenderDoubleByte(EFontFace which, ECodePage page, uint16_t code, TGlyphMask& mask) {
    if (page != page_ || !first_) return;
    FT_Face face = which == EFontFace::Second && second_ ? second_.get() : first_.get();
    if (page == ECodePage::Cp932) {
      if (const uint32_t jis = toJis_.Convert(code)) Paint(face, jis, mask);
    } else if (page == ECodePage::Cp949) {
      // The KS X 1001 part of the page is its bytes less 0x8080; the other
      // Hangul syllables of the page are not in the 12-pixel faces.
      if ((code >> 8) >= 0xA1 && (code & 0xFF) >= 0xA1) Paint(face, code & 0x7F7F, mask);
    } else if (const auto unicode = PageInfo(page).Decoder.Decode(code)) {
      Paint(face, *unicode, mask);
    }
  }

  // False when the face has no glyph for the code.
  static bool Paint(FT_Face face, uint32_t fontCode, TGlyphMask& mask) {
    const FT_UInt index = FT_Get_Char_Index(face, fontCode);
    if (index == 0) return false;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int baseline =
        std::min(static_cast<int>(face->size->metrics.ascender >> 6), kMaxBaseline);
    const int left = slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = top + static_cast<int>(row);
      if (y < 0 || y >= TGlyphMask::kSize) continue;
      const unsigned char* bits = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned col = 0; col < bitmap.width; ++col) {
        const int x = left + static_cast<int>(col);
        if (x < 0 || x >= TGlyphMask::kSize) continue;
        const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                             ? (bits[col >> 3] & (0x80 >> (col & 7))) != 0
                             : bits[col] >= 128;
        if (ink) mask.Ink[y * TGlyphMask::kSize + x] = 1;
      }
    }
    return true;
  }

  ECodePage page_;
  TLibrary lib_;
  TFace latin_, unicode_, kana_;
  TFace first_, second_;  // the double-byte faces of page_: first and second font
  TJisConverter toJis_;
  std::map<ECodePage, TPage> pages_;
  std::unordered_map<uint64_t, TGlyphMask> cache_;
};

}  // namespace

std::unique_ptr<IFontSource> CreateFreeTypeFontSource(const TFontFiles& files, ECodePage page) {
  return std::make_unique<TFreeTypeFontSource>(files, page);
}

}  // namespace quorin::platform
