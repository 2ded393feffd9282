/*
 * Sets palette entries, tones, flashes and brightness on small sheets and compares the resulting
 * colour table with RGB565 values worked out by hand. A palette entry reaches the table only when
 * the colours are rebuilt, either by UpdateColors or by a tone setter whose last argument is true.
 * The tests use that delay: a table entry still at 0 proves that no rebuild has happened. Hue
 * shifts differ in that they rewrite the palette itself.
 */
#include <gtest/gtest.h>

#include <limits>

#include "graphics/Sheet.h"

namespace quorin {
namespace {

// The defaults are neutral, so a short initialiser such as {150} changes red alone. The cases fill
// this by position, so the order of the fields matters.
struct TTone {
  int Red = 100, Green = 100, Blue = 100, Saturation = 100;
  int FlashRed = 0, FlashGreen = 0, FlashBlue = 0, FlashLevel = 0;
};

// Extreme tones for the cases whose sums leave the 32-bit range.
constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();

// One palette colour with everything applied to it. Own and Screen are combined as own + screen -
// 100 for tones, while their flashes are applied one after the other.
struct TColorCase {
  const char* Name;
  uint8_t R, G, B;
  TTone Own, Screen;
  int Brightness;
  uint16_t Expected;
};

// Palette (200, 100, 50) is 5-6-5 (25, 25, 6); its grey e = 156 / 10 = 15.
TEST(SheetColors, UpdateColorsTable) {
  // PackRgb565 takes channels already cut to 5, 6 and 5 bits, so grey 15 needs green 30. A tone or
  // brightness below 100 scales a channel down; above 100 it moves the channel towards its
  // maximum: blue 6 at 130 gives 6 + 25 * 30 / 100 = 13, and green 25 at brightness 150 gives 25 +
  // 38 * 50 / 100 = 44. Flash green is given in 5 bits and doubled, so 40 becomes 80 and clamps to
  // 63. Divisions drop the fraction.
  const TColorCase cases[] = {
      {"neutral", 200, 100, 50, {}, {}, 100, 0xCB26},
      {"white", 255, 255, 255, {}, {}, 100, 0xFFFF},
      {"grey at saturation 0", 200, 100, 50, {100, 100, 100, 0}, {}, 100, PackRgb565(15, 30, 15)},
      {"saturation 50", 200, 100, 50, {100, 100, 100, 50}, {}, 100, PackRgb565(20, 27, 10)},
      // (50*25 + 50*45) / 100 = 35 -> 31; (1250 + 750) / 100 = 20; (300 - 600) / 100 -> 0.
      {"saturation 150 clamps", 200, 100, 50, {100, 100, 100, 150}, {}, 100, PackRgb565(31, 20, 0)},
      {"combined red 150 + 150 is 200", 200, 100, 50, {150}, {150}, 100, PackRgb565(31, 25, 6)},
      {"combined red 50 + 40 is 0", 200, 100, 50, {50}, {40}, 100, PackRgb565(0, 25, 6)},
      {"green 50", 200, 100, 50, {100, 50}, {}, 100, PackRgb565(25, 12, 6)},
      {"blue 130", 200, 100, 50, {100, 100, 130}, {}, 100, PackRgb565(25, 25, 13)},
      {"combined saturation 60 + 40 is grey",
       200,
       100,
       50,
       {100, 100, 100, 60},
       {100, 100, 100, 40},
       100,
       PackRgb565(15, 30, 15)},
      {"flash level 32 replaces",
       200,
       100,
       50,
       {100, 100, 100, 100, 31, 0, 0, 32},
       {},
       100,
       PackRgb565(31, 0, 0)},
      // (16*31 + 16*25) / 32 = 28, (16*62 + 16*25) / 32 = 43, (16*31 + 16*6) / 32 = 18.
      {"flash level 16 mixes half",
       200,
       100,
       50,
       {100, 100, 100, 100, 31, 31, 31, 16},
       {},
       100,
       PackRgb565(28, 43, 18)},
      {"own flash, then screen flash",
       200,
       100,
       50,
       {100, 100, 100, 100, 31, 0, 0, 32},
       {100, 100, 100, 100, 0, 0, 31, 16},
       100,
       PackRgb565(15, 0, 15)},
      {"flash green beyond 31 clamps",
       0,
       0,
       0,
       {100, 100, 100, 100, 0, 40, 0, 32},
       {},
       100,
       PackRgb565(0, 63, 0)},
      {"brightness 50", 200, 100, 50, {}, {}, 50, PackRgb565(12, 12, 3)},
      {"brightness 150", 200, 100, 50, {}, {}, 150, PackRgb565(28, 44, 18)},
      {"brightness 0", 200, 100, 50, {}, {}, 0, 0},
      {"brightness 200", 200, 100, 50, {}, {}, 200, 0xFFFF},
      {"brightness 300 clamps", 200, 100, 50, {}, {}, 300, 0xFFFF},
      // Tone first, then brightness: red 25 -> 12 (tone 50) -> 6.
      {"tone then brightness", 200, 100, 50, {50}, {}, 50, PackRgb565(6, 12, 3)},
      // Game data may hold any 32-bit tone or flash colour: sums and products
      // beyond 32 bits still end at the channel's limit.
      {"red tones summing beyond 32 bits", 200, 100, 50, {kMax}, {200}, 100, PackRgb565(31, 25, 6)},
      {"red tones summing below 32 bits", 200, 100, 50, {kMin}, {0}, 100, PackRgb565(0, 25, 6)},
      {"flash red of 400000000",
       200,
       100,
       50,
       {100, 100, 100, 100, 400000000, 0, 0, 32},
       {},
       100,
       PackRgb565(31, 0, 0)},
      {"flash red of -400000000",
       200,
       100,
       50,
       {100, 100, 100, 100, -400000000, 0, 0, 32},
       {},
       100,
       PackRgb565(0, 0, 0)},
  };
  for (const TColorCase& c : cases) {
    // Puts the name of the case into the failure message, since all cases share one assertion.
    SCOPED_TRACE(c.Name);
    TKireloSheet sheet(1, 1);
    sheet.SetPaletteEntry(7, c.R, c.G, c.B);
    // The final false stores the values without a rebuild; UpdateColors below builds the table
    // once everything is set.
    sheet.OwnTone.SetAll(c.Own.Red, c.Own.Green, c.Own.Blue, c.Own.Saturation, c.Own.FlashRed,
                         c.Own.FlashGreen, c.Own.FlashBlue, c.Own.FlashLevel, false);
    sheet.ScreenTone.SetAll(c.Screen.Red, c.Screen.Green, c.Screen.Blue, c.Screen.Saturation,
                            c.Screen.FlashRed, c.Screen.FlashGreen, c.Screen.FlashBlue,
                            c.Screen.FlashLevel, false);
    sheet.SetBrightness(c.Brightness);
    sheet.UpdateColors();
    EXPECT_EQ(sheet.ColorTable()[7], c.Expected);
  }
}

// White makes the steps easy to tell apart: 0 is a stale table, 0xFFFF a neutral rebuild and
// 0xF800 full red.
TEST(SheetColors, SettersRebuildOnlyOnRealChanges) {
  TKireloSheet sheet(1, 1);
  sheet.SetPaletteEntry(1, 255, 255, 255);
  // Same values: nothing stored, nothing rebuilt, the table stays stale.
  sheet.OwnTone.SetTone(100, 100, 100, 100, true);
  sheet.ScreenTone.SetFlash(0, 0, 0, 0, true);
  sheet.OwnTone.Reset(true);
  EXPECT_EQ(sheet.ColorTable()[1], 0);
  sheet.OwnTone.SetTone(100, 100, 100, 99, false);  // stored, not rebuilt
  EXPECT_EQ(sheet.ColorTable()[1], 0);
  EXPECT_EQ(sheet.OwnTone.Saturation(), 99);
  // Going back to 100 is a real change because 99 was stored, so this rebuilds and white appears
  // for the first time.
  sheet.OwnTone.SetTone(100, 100, 100, 100, true);
  EXPECT_EQ(sheet.ColorTable()[1], 0xFFFF);
  // Level 32 replaces the colour completely: red 31 shifted left by 11 is 0xF800.
  sheet.ScreenTone.SetFlash(31, 0, 0, 32, true);
  EXPECT_EQ(sheet.ColorTable()[1], 0xF800);
  // With a flash set, Reset has something to undo and rebuilds, unlike the Reset on neutral tones
  // above.
  sheet.ScreenTone.Reset(true);
  EXPECT_EQ(sheet.ColorTable()[1], 0xFFFF);
  EXPECT_TRUE(sheet.ScreenTone.IsNeutral());
}

// A tone setter rebuilds the sheet that holds the tone, so copying or moving a sheet must not
// leave its tones tied to the source.
TEST(SheetColors, CopiesKeepTheirOwnTones) {
  TKireloSheet a(2, 2);
  a.SetPaletteEntry(1, 255, 255, 255);
  TKireloSheet b(a);
  b.OwnTone.SetTone(0, 100, 100, 100, true);  // must rebuild b, not a
  EXPECT_EQ(b.ColorTable()[1], PackRgb565(0, 63, 31));
  // Still 0, as nothing has ever rebuilt a.
  EXPECT_EQ(a.ColorTable()[1], 0);
  TKireloSheet c(std::move(b));
  // Green 0 removes green from white, and red 100 brings back the red that b had lost.
  c.OwnTone.SetTone(100, 0, 100, 100, true);
  EXPECT_EQ(c.ColorTable()[1], PackRgb565(31, 0, 31));
}

// Input colour, turn in degrees and expected colour. Turns wrap at 360, so 480 acts as 120 and
// -120 as 240.
struct THueCase {
  uint8_t R, G, B;
  int Degrees;
  uint8_t ER, EG, EB;
};

TEST(SheetColors, HueShift) {
  const THueCase cases[] = {
      {255, 0, 0, 120, 0, 255, 0},
      {255, 0, 0, 240, 0, 0, 255},
      {255, 0, 0, -120, 0, 0, 255},  // a backward turn stays a hue
      {255, 0, 0, 480, 0, 255, 0},
      // H = 128/255*60 = 30.1 -> 90 after +60: sector 1, f 0.5, p = 127.5 -> 128.
      {255, 128, 0, 60, 127, 255, 0},
      {90, 90, 90, 77, 90, 90, 90},  // grey has no hue
  };
  for (const THueCase& c : cases) {
    SCOPED_TRACE(c.Degrees);
    TKireloSheet sheet(1, 1);
    // Entry 0 is pure red, which any of these turns would visibly change, yet it must stay as it
    // is.
    sheet.SetPaletteEntry(0, 255, 0, 0);
    sheet.SetPaletteEntry(9, c.R, c.G, c.B);
    // Nonzero flags show that the shift writes the entry anew with Flags 0.
    sheet.Palette[9].Flags = 3;
    sheet.HueShift(c.Degrees);
    EXPECT_EQ(sheet.Palette[9], (TKireloPaletteEntry{c.ER, c.EG, c.EB, 0}));
    EXPECT_EQ(sheet.Palette[0], (TKireloPaletteEntry{255, 0, 0, 0}));
    // No UpdateColors call comes before this, so HueShift must have rebuilt the table itself.
    EXPECT_EQ(sheet.ColorTable()[0], 0xF800);
  }
}

}  // namespace
}  // namespace quorin
