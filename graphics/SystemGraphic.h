#pragma once
// The look of the game's windows, taken from the project's system graphics
// (window background and frame, cursor, arrows, text colours, timer digits,
// gauges), and the one text renderer: every character is a 12-pixel glyph
// painted with a colour pattern and a shadow into a sheet.
#include <string>
#include <string_view>

#include "graphics/CodePage.h"
#include "graphics/Sheet.h"
#include "platform/FontSource.h"

namespace quorin {

class TLcfSystemGraphic {
 public:
  explicit TLcfSystemGraphic(platform::IFontSource& fonts);

  // Loads "System", "System2" (and the gauge rows from y 64 of it) and, when
  // a name is given, "Frame"; errors propagate. Without a frame name the
  // frame sheet is cleared.
  void LoadGraphics(const std::string& systemName, const std::string& system2Name,
                    const std::string& frameName);
  void SetFont(bool second) { secondFont_ = second; }
  bool SecondFont() const { return secondFont_; }
  void SetCodePage(ECodePage page) { codePage_ = page; }
  ECodePage CodePage() const { return codePage_; }

  bool TiledWallpaper = false;

  // The palette colour of pixel (0, 32): the menus' screen background.
  TKireloPaletteEntry BackgroundColor() const;

  // Composition into a sheet that shares the system graphic's palette.
  void DrawWindow(TKireloSheet& sheet, int x, int y, int width, int height);
  void DrawBackground(TKireloSheet& sheet, int x, int y, int width, int height);
  void DrawFrame(TKireloSheet& sheet, int x, int y, int width, int height);
  void DrawCursor(TKireloSheet& sheet, const TRect& rect, int frame);
  // Text bytes in the code page, in text colour 0..19. Every pixel is
  // clipped to the sheet.
  void DrawText(TKireloSheet& sheet, int x, int y, std::string_view text, int colour);

  // Straight onto a board.
  void DrawUpArrow(TKireloBoard& board, int x, int y);
  void DrawDownArrow(TKireloBoard& board, int x, int y);
  void DrawTimer(TKireloBoard& board, int x, int y, int frames);
  void DrawIndicator(TKireloBoard& board, int x, int y, int column, int row);
  void DrawShadow(TKireloBoard& board, int x, int y, int level);
  void DrawGauge(TKireloBoard& board, int x, int y, int kind, int fillWidth);
  void DrawGaugeTranslucent(TKireloBoard& board, int x, int y, int fillWidth);
  void DrawAnimIcon1(TKireloBoard& board, int x, int y, int counter);
  void DrawAnimIcon2(TKireloBoard& board, int x, int y, int counter);
  void DrawBattleNumber(TKireloBoard& board, int x, int y, int value);
  void DrawScreenFrame(TKireloBoard& board);

  TKireloSheet SystemSheet;   // 160 x 80
  TKireloSheet ExFontSheet;   // 156 x 48
  TKireloSheet System2Sheet;  // 80 x 96
  TKireloSheet GaugeSheet;    // 80 x 16
  TKireloSheet FrameSheet;    // 320 x 240

 private:
  void DrawGaugeFrom(TKireloBoard& board, TKireloSheet& sheet, int row, int x, int y, int fill);
  void PutGlyph(TKireloSheet& sheet, int x, int y, const platform::TGlyphMask& glyph, int colour);

  platform::IFontSource& fonts_;
  bool secondFont_ = false;
  ECodePage codePage_ = ECodePage::Cp932;
};

}  // namespace quorin
