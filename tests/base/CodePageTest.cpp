// Code page names, the double-byte rules of each page, the conversion to
// Unicode and the splitting of file names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/AssetNames.h"
#include "base/CodePage.h"

namespace quorin {
namespace {

TEST(CodePage, ParsesNamesOfEveryWindowsPage) {
  const struct {
    const char* Name;
    std::optional<ECodePage> Page;
  } cases[] = {
      {"cp1251", ECodePage::Windows1251},
      {"1250", ECodePage::Windows1250},
      {"Windows-1257", ECodePage::Windows1257},
      {"CP874", ECodePage::Windows874},
      {"cp949", ECodePage::Cp949},
      {"UHC", ECodePage::Cp949},
      {"gbk", ECodePage::Cp936},
      {"Big5", ECodePage::Cp950},
      {"Shift_JIS", ECodePage::Cp932},
      {"cp866", static_cast<ECodePage>(866)},  // a DOS page iconv has
      {"", std::nullopt},
      {"utf-8", std::nullopt},
      {"cp65001", std::nullopt},
      {"cp1361", std::nullopt},   // Johab: double-byte, but not a page the player reads
      {"cp1047", std::nullopt},   // EBCDIC: iconv has it, but it is not ASCII
      {"cp99999", std::nullopt},  // no such page
      {"cp+1251", std::nullopt},
      {"cp 1251", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCodePage(c.Name), c.Page) << c.Name;
  EXPECT_EQ(CodePageName(ECodePage::Windows1251), "cp1251");
}

TEST(CodePage, LeadAndTrailBytesOfEachPage) {
  const struct {
    ECodePage Page;
    unsigned char Lead, NotLead, Trail, NotTrail;
  } cases[] = {
      {ECodePage::Cp932, 0xE0, 0xA0, 0x40, 0x7F},  // 0xA0 to 0xDF: half-width kana
      {ECodePage::Cp932, 0xFC, 0xFD, 0xFC, 0xFD},
      {ECodePage::Cp936, 0x81, 0x80, 0x80, 0xFF},
      {ECodePage::Cp936, 0xFE, 0xFF, 0x40, 0x3F},
      {ECodePage::Cp949, 0x81, 0x80, 0x41, 0x5C},  // no backslash among the trails
      {ECodePage::Cp949, 0xFE, 0xFF, 0x7A, 0x80},
      {ECodePage::Cp950, 0x81, 0x80, 0x5C, 0x80},  // Big5 trails: 0x40-0x7E, 0xA1-0xFE
      {ECodePage::Cp950, 0xFE, 0xFF, 0xA1, 0xA0},
  };
  for (const auto& c : cases) {
    const int page = CodePageNumber(c.Page);
    EXPECT_TRUE(IsLeadByte(c.Page, c.Lead)) << page << " " << int(c.Lead);
    EXPECT_FALSE(IsLeadByte(c.Page, c.NotLead)) << page << " " << int(c.NotLead);
    EXPECT_TRUE(IsTrailByte(c.Page, c.Trail)) << page << " " << int(c.Trail);
    EXPECT_FALSE(IsTrailByte(c.Page, c.NotTrail)) << page << " " << int(c.NotTrail);
  }
  for (ECodePage page : {ECodePage::Windows1251, ECodePage::Windows1252, ECodePage::Windows874}) {
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsLeadByte(page, static_cast<unsigned char>(b)));
  }
}

TEST(CodePage, CharacterBytes) {
  const struct {
    ECodePage Page;
    std::string Text;
    size_t At, Bytes;
  } cases[] = {
      {ECodePage::Cp949, "\xC7\xD1", 0, 2},  // "한"
      {ECodePage::Cp949, "\xB0\x5C", 0, 1},  // the lead stands alone before a backslash
      {ECodePage::Cp950, "\xA5\x5C", 0, 2},  // "功": its trail is a backslash
      {ECodePage::Cp936, "\xD6\xD0", 0, 2},  // "中"
      {ECodePage::Cp932, "\x82\xA0", 1, 1},  // from the trail on
      {ECodePage::Cp932, "\x82", 0, 1},      // a lead at the end
      {ECodePage::Windows1251, "\xC6\xE4", 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterBytes(c.Page, c.Text, c.At), c.Bytes)
        << CodePageNumber(c.Page) << " at " << c.At;
  }
}

TEST(CodePage, DecodesCharactersToUnicode) {
  const struct {
    ECodePage Page;
    uint16_t Code;
    std::optional<char32_t> Unicode;
  } cases[] = {
      {ECodePage::Windows1251, 0xC6, U'\u0416'},  // Ж
      {ECodePage::Windows1252, 0x80, U'\u20AC'},  // €
      {ECodePage::Windows1252, 0x81, std::nullopt},
      {ECodePage::Windows1258, 0xC3, U'\u0102'},  // a letter the page holds back for an accent
      {ECodePage::Cp949, 0xC7D1, U'\uD55C'},      // 한
      {ECodePage::Cp936, 0xD6D0, U'\u4E2D'},      // 中
      {ECodePage::Cp950, 0xA4A4, U'\u4E2D'},      // 中
      {ECodePage::Cp932, 0x82A0, U'\u3042'},      // あ
      {ECodePage::Cp932, 'A', U'A'},
  };
  for (const auto& c : cases) {
    TCodePageDecoder decoder(c.Page);
    EXPECT_EQ(decoder.Decode(c.Code), c.Unicode) << CodePageNumber(c.Page) << " " << c.Code;
    EXPECT_EQ(decoder.Decode(c.Code), c.Unicode) << "remembered";
  }
}

TEST(CodePage, FileNamesSplitOnlyAtSeparatorsOutsideDoubleByteCharacters) {
  using TParts = std::vector<std::string>;
  const struct {
    ECodePage Page;
    std::string Name;
    TParts Parts;
  } cases[] = {
      {ECodePage::Cp932, "\x83\x5C\\a", {"\x83\x5C", "a"}},  // "ソ"
      {ECodePage::Cp950, "\xA5\x5C\\a", {"\xA5\x5C", "a"}},  // "功"
      {ECodePage::Cp936, "\xD6\x5C/a", {"\xD6\x5C", "a"}},
      {ECodePage::Cp949,
       "\xB0\x5C"
       "a",
       {"\xB0", "a"}},  // not a trail in 949: a separator
      {ECodePage::Windows1252, "\xE9\\a", {"\xE9", "a"}},
      {ECodePage::Cp932, "\\\\a\\\\", {"a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitAssetName(c.Name, c.Page), c.Parts) << CodePageNumber(c.Page) << " " << c.Name;
  }
}

}  // namespace
}  // namespace quorin
