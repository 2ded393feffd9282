/*
 * Picks the font file paths from the settings and supplies the headless glyphs, which are built on
 * first request and then served from the cache.
 */
#include "platform/FontSource.h"

#include "base/SettingsStore.h"

namespace quorin::platform {

TFontFiles TFontFiles::FromSettings(ISettingsStore& settings) {
  TFontFiles files;
  auto take = [&](const char* name, std::string& file) {
    std::string value = settings.ReadString(kSettingsKey, name);
    // An empty value leaves the default path in place.
    if (!value.empty()) file = std::move(value);
  };
  take(kLatinSetting, files.Latin);
  take(kUnicodeSetting, files.Unicode);
  take(kKanaSetting, files.Kana);
  take(kGothicSetting, files.Gothic);
  take(kMinchoSetting, files.Mincho);
  take(kKoreanSetting, files.Korean);
  take(kKoreanSerifSetting, files.KoreanSerif);
  take(kChineseSetting, files.Chinese);
  return files;
}

const TGlyphMask& THeadlessFontSource::Glyph(EFontFace face, ECodePage page, uint16_t code) {
  // Face from bit 32, page number from bit 16, code in bits 0..15, so equal codes of different
  // pages or faces get separate entries.
  const uint64_t key = (static_cast<uint64_t>(face) << 32) |
                       (static_cast<uint64_t>(CodePageNumber(page)) << 16) | code;
  // References to unordered_map elements survive rehashing and nothing is erased, so the returned
  // reference stays valid.
  auto [it, added] = cache_.try_emplace(key);
  // The space keeps its blank mask in both faces.
  if (added && code != 0x20) {
    TGlyphMask& glyph = it->second;
    glyph.Ink[0] = 1;
    if (code > 0xFF) glyph.Ink[TGlyphMask::kSize - 1] = 1;
    if (face == EFontFace::Second) glyph.Ink[(TGlyphMask::kSize - 1) * TGlyphMask::kSize] = 1;
  }
  return it->second;
}

}  // namespace quorin::platform
