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
  auto fonts = CreateFreeTypeFontSource(TFontFiles{});
  // "Hé!" in Windows-1252: narrow glyphs inside the left six columns.
  for (unsigned char c : std::string("H\xE9!")) {
    const TGlyphMask& glyph = fonts->Glyph(EFontFace::First, ECodePage::Windows1252, c);
    EXPECT_GT(InkCount(glyph, 0, 6), 0) << int(c);
    EXPECT_EQ(InkCount(glyph, 6, 12), 0) << int(c);
  }
  EXPECT_EQ(InkCount(fonts->Glyph(EFontFace::First, ECodePage::Windows1252, ' '), 0, 12), 0);
  // Curly quotes of Windows-1252 look like the straight ones; the euro sign
  // has no glyph in the ISO 8859-1 face.
  EXPECT_EQ(fonts->Glyph(EFontFace::First, ECodePage::Windows1252, 0x94).Ink,
            fonts->Glyph(EFontFace::First, ECodePage::Windows1252, '"').Ink);
  EXPECT_EQ(InkCount(fonts->Glyph(EFontFace::First, ECodePage::Windows1252, 0x80), 0, 12), 0);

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

TEST(FreeTypeFontSource, MissingFileNamesTheSetting) {
  TMemorySettingsStore settings;
  settings.WriteString(TFontFiles::kSettingsKey, TFontFiles::kMinchoSetting,
                       "/nonexistent/quorin-font.pcf.gz");
  const TFontFiles files = TFontFiles::FromSettings(settings);
  EXPECT_EQ(files.Gothic, TFontFiles{}.Gothic);
  try {
    CreateFreeTypeFontSource(files);
    FAIL() << "no error";
  } catch (const EQuorinError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find("FontMincho"), std::string::npos) << text;
    EXPECT_NE(text.find("/nonexistent/quorin-font.pcf.gz"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace quorin::platform
