// Smoke test of the real fonts: Latin and Shift-JIS text come out as ink in
// the expected part of the 12 x 12 cell.
#include <gtest/gtest.h>

#include <string>

#include "base/Errors.h"
#include "base/SettingsStore.h"
#include "platform/FontSource.h"

namespace quorin::platform {
namespace {

int InkCount(const TGlyphMask& glyph, int fromX, int toX) {
  int n = 0;
  for (int y = 0; y < TGlyphMask::kSize; ++y)
    for (int x = fromX; x < toX; ++x) n += glyph.At(x, y);
  return n;
}

TEST(FreeTypeFontSource, RendersLatinAndShiftJisText) {
  auto fonts = CreateFreeTypeFontSource(TFontFiles{}, ECodePage::Cp932);
  // "Hé!" in Windows-1252: narrow glyphs inside the left six columns.
  for (unsigned char c : std::string("H\xE9!")) {
    const TGlyphMask& glyph = fonts->Glyph(EFontFace::First, ECodePage::Windows1252, c);
    EXPECT_GT(InkCount(glyph, 0, 6), 0) << int(c);
    EXPECT_EQ(InkCount(glyph, 6, 12), 0) << int(c);
  }
  EXPECT_EQ(InkCount(fonts->Glyph(EFontFace::First, ECodePage::Windows1252, ' '), 0, 12), 0);
  // The letters and signs of Windows-1252 outside ISO 8859-1 (€, …, Š, Œ,
  // ™, œ, Ÿ and the curly quotes) come from the Unicode face.
  for (uint16_t c : {0x80, 0x85, 0x8A, 0x8C, 0x99, 0x9C, 0x9F, 0x93, 0x94}) {
    EXPECT_GT(InkCount(fonts->Glyph(EFontFace::First, ECodePage::Windows1252, c), 0, 6), 0) << c;
  }

  // "あ" (0x82 0xA0) and "漢" (0x8A 0xBF): full-width, both halves inked.
  for (uint16_t code : {uint16_t{0x82A0}, uint16_t{0x8ABF}}) {
    const TGlyphMask& gothic = fonts->Glyph(EFontFace::First, ECodePage::Cp932, code);
    EXPECT_GT(InkCount(gothic, 0, 6), 0) << code;
    EXPECT_GT(InkCount(gothic, 6, 12), 0) << code;
  }
  // The second font is the mincho face: the same character looks different.
  EXPECT_NE(fonts->Glyph(EFontFace::First, ECodePage::Cp932, 0x82A0).Ink,
            fonts->Glyph(EFontFace::Second, ECodePage::Cp932, 0x82A0).Ink);
  // Half-width katakana "ｱ" (0xB1) comes from the JIS X 0201 face.
  const TGlyphMask& kana = fonts->Glyph(EFontFace::First, ECodePage::Cp932, 0xB1);
  EXPECT_GT(InkCount(kana, 0, 6), 0);
  EXPECT_EQ(InkCount(kana, 6, 12), 0);
  // A double-byte code outside JIS X 0208 has no glyph.
  EXPECT_EQ(InkCount(fonts->Glyph(EFontFace::First, ECodePage::Cp932, 0x8540), 0, 12), 0);
}

// A missing face stops the player, naming the setting, when the game's code
// page needs it; the faces of the other pages are not opened.
TEST(FreeTypeFontSource, MissingFileNamesTheSetting) {
  const struct {
    const char* Setting;
    ECodePage Needs, DoesNotNeed;
  } cases[] = {
      {TFontFiles::kMinchoSetting, ECodePage::Cp932, ECodePage::Windows1252},
      {TFontFiles::kKoreanSerifSetting, ECodePage::Cp949, ECodePage::Cp932},
      {TFontFiles::kChineseSetting, ECodePage::Cp950, ECodePage::Cp949},
      {TFontFiles::kChineseSetting, ECodePage::Cp936, ECodePage::Windows1251},
      {TFontFiles::kUnicodeSetting, ECodePage::Windows1251, ECodePage::Windows1251},
  };
  for (const auto& c : cases) {
    TMemorySettingsStore settings;
    settings.WriteString(TFontFiles::kSettingsKey, c.Setting, "/nonexistent/quorin-font.pcf.gz");
    const TFontFiles files = TFontFiles::FromSettings(settings);
    EXPECT_EQ(files.Gothic, TFontFiles{}.Gothic);
    if (c.DoesNotNeed != c.Needs) {
      EXPECT_NO_THROW(CreateFreeTypeFontSource(files, c.DoesNotNeed));
    }
    try {
      CreateFreeTypeFontSource(files, c.Needs);
      ADD_FAILURE() << "no error for " << c.Setting;
    } catch (const EQuorinError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(c.Setting), std::string::npos) << text;
      EXPECT_NE(text.find("/nonexistent/quorin-font.pcf.gz"), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace quorin::platform
