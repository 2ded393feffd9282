// Glyphs from the shinonome PCF bitmap fonts through FreeType. The fonts are
// opened by file name: fontconfig hides bitmap fonts on Debian, and the
// faces must be exactly these 12-pixel ones.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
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

// One iconv conversion, opened once and reused for every glyph miss.
class TConverter {
 public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (Valid()) iconv_close(cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;
  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in` completely; false when the input has no mapping.
  bool Convert(const char* in, size_t inLen, unsigned char* out, size_t outCap, size_t& outLen) {
    if (!Valid()) return false;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    char* dst = reinterpret_cast<char*>(out);
    size_t srcLeft = inLen, dstLeft = outCap;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
    if (srcLeft != 0) return false;
    outLen = outCap - dstLeft;
    return true;
  }

 private:
  iconv_t cd_;
};

class TFreeTypeFontSource final : public IFontSource {
 public:
  explicit TFreeTypeFontSource(const TFontFiles& files)
      : toJis_("EUC-JP-MS", "CP932"), fromLatin_("UCS-4BE", "CP1252") {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) throw EQuorinError("Cannot start the font library");
    lib_.reset(lib);
    latin_ = Open(files.Latin, TFontFiles::kLatinSetting);
    kana_ = Open(files.Kana, TFontFiles::kKanaSetting);
    gothic_ = Open(files.Gothic, TFontFiles::kGothicSetting);
    mincho_ = Open(files.Mincho, TFontFiles::kMinchoSetting);
  }

  const TGlyphMask& Glyph(EFontFace face, ECodePage page, uint16_t code) override {
    const uint32_t key =
        (static_cast<uint32_t>(face) << 24) | (static_cast<uint32_t>(page) << 16) | code;
    auto [it, added] = cache_.try_emplace(key);
    if (added) Render(face, page, code, it->second);
    return it->second;
  }

 private:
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

  // Picks the face and the font's own code for a character of the text.
  void Render(EFontFace which, ECodePage page, uint16_t code, TGlyphMask& mask) {
    FT_Face face = nullptr;
    uint32_t fontCode = 0;
    if (code > 0xFF) {
      if (page != ECodePage::Cp932) return;
      const char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      unsigned char out[8];
      size_t len = 0;
      if (!toJis_.Convert(in, 2, out, sizeof out, len) || len != 2 || out[0] < 0xA1) return;
      face = which == EFontFace::Second ? mincho_.get() : gothic_.get();
      fontCode = ((out[0] & 0x7Fu) << 8) | (out[1] & 0x7Fu);
    } else if (page == ECodePage::Cp932) {
      if (code < 0x80) {
        face = latin_.get();
        fontCode = code;
      } else if (code >= 0xA1 && code <= 0xDF) {
        face = kana_.get();
        fontCode = code;
      } else {
        return;
      }
    } else {
      const char in[1] = {static_cast<char>(code)};
      unsigned char out[8];
      size_t len = 0;
      if (!fromLatin_.Convert(in, 1, out, sizeof out, len) || len != 4) return;
      const uint32_t unicode =
          (uint32_t{out[0]} << 24) | (uint32_t{out[1]} << 16) | (uint32_t{out[2]} << 8) | out[3];
      face = latin_.get();
      fontCode = LatinStandIn(unicode);
      if (fontCode > 0xFF) return;  // the ISO 8859-1 face has nothing else
    }
    Paint(face, fontCode, mask);
  }

  // Windows-1252 punctuation outside ISO 8859-1 drawn with its plain
  // counterpart: curly quotes as straight ones, dashes as hyphens, the
  // bullet as the middle dot.
  static uint32_t LatinStandIn(uint32_t unicode) {
    switch (unicode) {
      case 0x2018:
      case 0x2019:
      case 0x201A:
        return '\'';
      case 0x201C:
      case 0x201D:
      case 0x201E:
        return '"';
      case 0x2013:
      case 0x2014:
        return '-';
      case 0x2022:
        return 0xB7;
      default:
        return unicode;
    }
  }

  static void Paint(FT_Face face, uint32_t fontCode, TGlyphMask& mask) {
    const FT_UInt index = FT_Get_Char_Index(face, fontCode);
    if (index == 0) return;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      return;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int left = slot->bitmap_left;
    const int top = ascent - slot->bitmap_top;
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
  }

  TLibrary lib_;
  TFace latin_, kana_, gothic_, mincho_;
  TConverter toJis_;
  TConverter fromLatin_;
  std::unordered_map<uint32_t, TGlyphMask> cache_;
};

}  // namespace

std::unique_ptr<IFontSource> CreateFreeTypeFontSource(const TFontFiles& files) {
  return std::make_unique<TFreeTypeFontSource>(files);
}

}  // namespace quorin::platform
