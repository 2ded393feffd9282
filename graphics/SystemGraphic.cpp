/*
 * Draws windows, text and small screen pieces by cutting fixed rectangles out of the sheets that
 * LoadGraphics fills. Windows, cursors and text are composed into another sheet, where wallpaper
 * and text are written as raw palette indices and so need a target with the same palette; the
 * other draws go straight to a board. DrawText decodes the bytes, fetches a glyph mask for each
 * character and leaves the painting to PutGlyph. The font and code page set beforehand decide how
 * text is read and which glyphs it gets.
 */
#include "graphics/SystemGraphic.h"

#include <algorithm>
#include <cstdio>

#include "base/AssetLookup.h"
#include "graphics/AssetImage.h"
#include "graphics/ExtraGlyphs.h"

namespace quorin {
namespace {

using platform::TGlyphMask;

// The % operator keeps the sign of value, so a negative remainder is moved up: Mod(-1, 4) is 3.
int Mod(int value, int n) {
  const int r = value % n;
  return r < 0 ? r + n : r;
}

int CeilDiv8(int value) {
  return (value + 7) / 8;
}

void LoadImage(TKireloSheet& sheet, const std::string& name, const char* folder, int x = 0,
               int y = 0) {
  LoadAssetImage(sheet, name, folder, x, y);
}

// Full-width punctuation that may use the last cell of a line: "、", "。",
// "，", "．".
bool IsLineEndPunctuation(ECodePage page, uint16_t code) {
  switch (page) {
    case ECodePage::Cp932:
      return code >= 0x8141 && code <= 0x8144;
    case ECodePage::Cp936:
    case ECodePage::Cp949:
      return code == 0xA1A2 || code == 0xA1A3 || code == 0xA3AC || code == 0xA3AE;
    case ECodePage::Cp950:
      return code >= 0xA141 && code <= 0xA144;
    default:
      return false;
  }
}

}  // namespace

// Keeps only a reference to the font source, which must therefore outlive this object.
TLcfSystemGraphic::TLcfSystemGraphic(platform::IFontSource& fonts) : fonts_(fonts) {
  SystemSheet.SetSize(160, 80);
  SystemSheet.Transparent = true;
  System2Sheet.SetSize(80, 96);
  System2Sheet.Transparent = true;
  GaugeSheet.SetSize(80, 16);
  GaugeSheet.Transparent = true;
  GaugeSheet.Opacity = 96;
  FrameSheet.SetSize(320, 240);
  FrameSheet.Transparent = true;

  ExFontSheet.SetSize(kExFontWidth, kExFontHeight);
  const std::vector<uint8_t> glyphs = BuildExFontPixels();
  // The copy is as long as the built glyphs, so they must not exceed the sheet size set above.
  std::copy(glyphs.begin(), glyphs.end(), ExFontSheet.Pixels());
  ExFontSheet.SetPaletteEntry(1, 255, 255, 255);
  ExFontSheet.UpdateColors();
}

void TLcfSystemGraphic::LoadGraphics(const std::string& systemName, const std::string& system2Name,
                                     const std::string& frameName) {
  LoadImage(SystemSheet, systemName, "System");
  LoadImage(System2Sheet, system2Name, "System2");
  // The gauge rows get a sheet of their own so that their opacity of 96 does not touch the other
  // System2 pieces.
  LoadImage(GaugeSheet, system2Name, "System2", 0, 64);
  if (frameName.empty()) {
    FrameSheet.Clear();
  } else {
    LoadImage(FrameSheet, frameName, "Frame");
  }
}

TKireloPaletteEntry TLcfSystemGraphic::BackgroundColor() const {
  return SystemSheet.Palette[SystemSheet.Pixel(0, 32)];
}

void TLcfSystemGraphic::DrawWindow(TKireloSheet& sheet, int x, int y, int width, int height) {
  DrawBackground(sheet, x, y, width, height);
  if (width > 7 && height > 7) DrawFrame(sheet, x, y, width, height);
}

void TLcfSystemGraphic::DrawBackground(TKireloSheet& sheet, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Only the part inside the target sheet is written.
  const int i0 = std::max(0, -y), i1 = std::min(height, sheet.Height() - y);
  // Clips the loop but still counts j from the window's own left edge, so the pattern does not
  // shift when the window hangs over the side. With x = -5 the first column written is j = 5.
  const int j0 = std::max(0, -x), j1 = std::min(width, sheet.Width() - x);
  for (int i = i0; i < i1; ++i) {
    // The wallpaper is the 32 x 32 square at the sheet's top left, either repeated or stretched.
    // Stretched to a height of 64, row 10 reads source row 5.
    const int wy = TiledWallpaper ? i % 32 : i * 32 / height;
    const uint8_t* wallpaper = SystemSheet.ScanLine(wy);
    uint8_t* row = sheet.ScanLine(y + i);
    for (int j = j0; j < j1; ++j) {
      row[x + j] = wallpaper[TiledWallpaper ? j % 32 : j * 32 / width];
    }
  }
}

void TLcfSystemGraphic::DrawFrame(TKireloSheet& sheet, int x, int y, int width, int height) {
  if (width < 8 || height < 8) return;
  // Rounding up makes the tiles reach the far side when the size is no multiple of 8. A width of
  // 20 gives 3 columns: one tile at 8..15 and the right corner at 12..19, which overlaps it.
  const int columns = CeilDiv8(width), rows = CeilDiv8(height);
  for (int i = 1; i <= columns - 2; ++i) {
    const int px = i % 2 ? 48 : 40;
    sheet.Draw(x + 8 * i, y, SystemSheet, RectOf(px, 0, 8, 8));
    sheet.Draw(x + 8 * i, y + height - 8, SystemSheet, RectOf(px, 24, 8, 8));
  }
  for (int i = 1; i <= rows - 2; ++i) {
    const int py = i % 2 ? 16 : 8;
    sheet.Draw(x, y + 8 * i, SystemSheet, RectOf(32, py, 8, 8));
    sheet.Draw(x + width - 8, y + 8 * i, SystemSheet, RectOf(56, py, 8, 8));
  }
  // Corners come last because they must cover the ends of overlapping edge tiles.
  sheet.Draw(x, y, SystemSheet, RectOf(32, 0, 8, 8));
  sheet.Draw(x + width - 8, y, SystemSheet, RectOf(56, 0, 8, 8));
  sheet.Draw(x, y + height - 8, SystemSheet, RectOf(32, 24, 8, 8));
  sheet.Draw(x + width - 8, y + height - 8, SystemSheet, RectOf(56, 24, 8, 8));
}

void TLcfSystemGraphic::DrawCursor(TKireloSheet& sheet, const TRect& rect, int frame) {
  const int w = rect.Width(), h = rect.Height();
  if (w < 8 || h < 8) return;
  // Each cursor frame is a 32 x 32 square: frame 0 starts at x 64, frame 1 at x 96.
  const int ox = 64 + 32 * frame;
  const int left = rect.Left, top = rect.Top;
  const int columns = CeilDiv8(w), rows = CeilDiv8(h);
  auto piece = [&](int dx, int dy, int px, int py) {
    sheet.Draw(left + dx, top + dy, SystemSheet, RectOf(ox + px, py, 8, 8));
  };
  // Inside, then edges, then corners: at sizes that are no multiple of 8 the pieces overlap, and
  // the later ones have to win.
  for (int i = 1; i <= rows - 2; ++i) {
    for (int j = 1; j <= columns - 2; ++j) piece(8 * j, 8 * i, j % 2 ? 16 : 8, i % 2 ? 16 : 8);
  }
  for (int j = 1; j <= columns - 2; ++j) {
    piece(8 * j, 0, j % 2 ? 16 : 8, 0);
    piece(8 * j, h - 8, j % 2 ? 16 : 8, 24);
  }
  for (int i = 1; i <= rows - 2; ++i) {
    piece(0, 8 * i, 0, i % 2 ? 16 : 8);
    piece(w - 8, 8 * i, 24, i % 2 ? 16 : 8);
  }
  piece(0, 0, 0, 0);
  piece(w - 8, 0, 24, 0);
  piece(0, h - 8, 0, 24);
  piece(w - 8, h - 8, 24, 24);
}

void TLcfSystemGraphic::DrawText(TKireloSheet& sheet, int x, int y, std::string_view text,
                                 int colour) {
  const platform::EFontFace face =
      secondFont_ ? platform::EFontFace::Second : platform::EFontFace::First;
  TGlyphMask exGlyph;
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const bool hasNext = i + 1 < text.size();
    // Byte 1 draws nothing and moves the pen by 3 pixels, half a half-width cell.
    if (b == 1) {
      x += 3;
      ++i;
      continue;
    }
    const TGlyphMask* glyph = nullptr;
    uint16_t code = b;
    int bytes = 1;  // bytes consumed
    int cells = 1;  // width in half-width cells
    if (IsLeadByte(codePage_, b)) {
      if (CharacterBytes(codePage_, text, i) == 2) {
        code = static_cast<uint16_t>(b << 8 | next);
        bytes = cells = 2;
        glyph = &fonts_.Glyph(face, codePage_, code);
      }
      // A lead byte without its trail is a half-width space.
    } else if (b == '$' && hasNext && IsAsciiLetter(next)) {
      // Letters count A..Z as 0..25 and a..z as 26..51, laid out 13 to a row. "$a" is index 26,
      // the first glyph of the third row.
      const int index = next <= 'Z' ? next - 'A' : 26 + next - 'a';
      const int gx = (index % 13) * kExFontGlyph, gy = (index / 13) * kExFontGlyph;
      for (int gy2 = 0; gy2 < kExFontGlyph; ++gy2) {
        for (int gx2 = 0; gx2 < kExFontGlyph; ++gx2) {
          exGlyph.Ink[gy2 * TGlyphMask::kSize + gx2] = ExFontSheet.Pixel(gx + gx2, gy + gy2) != 0;
        }
      }
      glyph = &exGlyph;
      bytes = cells = 2;
    } else {
      if (b == '$' && next == '$' && hasNext) bytes = 2;  // "$$" is one "$"
      glyph = &fonts_.Glyph(face, codePage_, code);
    }
    // Leaves one spare half-width cell at the right. On a 320-pixel sheet a full-width glyph must
    // start before 302, though line-end punctuation may start at exactly 302. Glyphs beyond the
    // limit are skipped while x still advances.
    const int limit = sheet.Width() - 6 * cells - 6;
    if (glyph &&
        (x < limit || (x == limit && cells == 2 && IsLineEndPunctuation(codePage_, code)))) {
      PutGlyph(sheet, x, y, *glyph, colour);
    }
    x += 6 * cells;
    i += bytes;
  }
}

void TLcfSystemGraphic::PutGlyph(TKireloSheet& sheet, int x, int y, const TGlyphMask& glyph,
                                 int colour) {
  const uint8_t shadow = SystemSheet.Pixel(16, 32);
  // Ten 16-pixel swatches to a row, two rows from y 48; other colour numbers wrap round. Colour 13
  // is column 3 of the second row, so its pattern starts at (50, 68).
  const int swatchX = 16 * Mod(colour, 10) + 2;
  const int swatchY = 48 + 16 * Mod(colour / 10, 2) + 4;
  const int w = sheet.Width(), h = sheet.Height();
  for (int i = 0; i < TGlyphMask::kSize; ++i) {
    for (int j = 0; j < TGlyphMask::kSize; ++j) {
      if (!glyph.At(j, i)) continue;
      // The shadow lies one pixel right and down of the glyph pixel. Scanning from the top left
      // means a glyph pixel at that spot is painted later and covers it.
      const int sx = x + j + 1, sy = y + i + 3;
      if (shadow != 0 && sx >= 0 && sx < w && sy >= 0 && sy < h) sheet.SetPixel(sx, sy, shadow);
      const int gx = x + j, gy = y + i + 2;
      if (gx >= 0 && gx < w && gy >= 0 && gy < h) {
        sheet.SetPixel(gx, gy, SystemSheet.Pixel(swatchX + j, swatchY + i));
      }
    }
  }
}

void TLcfSystemGraphic::DrawUpArrow(TKireloBoard& board, int x, int y) {
  board.Draw(x, y, SystemSheet, RectOf(40, 8, 16, 8));
}

void TLcfSystemGraphic::DrawDownArrow(TKireloBoard& board, int x, int y) {
  board.Draw(x, y, SystemSheet, RectOf(40, 16, 16, 8));
}

void TLcfSystemGraphic::DrawTimer(TKireloBoard& board, int x, int y, int frames) {
  char text[32];
  // Counts 60 frames to a second: 5445 frames give "01:30". The colon shows only in the last 30
  // frames of each second, here because 5445 % 60 is 45, so it blinks.
  std::snprintf(text, sizeof text, "%.2d:%.2d", frames / 3600, (frames / 60) % 60);
  for (int i = 0; text[i] != 0; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      board.Draw(x + 8 * i, y, SystemSheet, RectOf(32 + 8 * (c - '0'), 32, 8, 16));
    } else if (c == ':' && frames % 60 >= 30) {
      board.Draw(x + 8 * i, y, SystemSheet, RectOf(112, 32, 8, 16));
    }
  }
}

void TLcfSystemGraphic::DrawIndicator(TKireloBoard& board, int x, int y, int column, int row) {
  board.Draw(x, y, SystemSheet, RectOf(128 + 8 * column, 8 * row, 8, 8));
}

void TLcfSystemGraphic::DrawShadow(TKireloBoard& board, int x, int y, int level) {
  SystemSheet.Opacity = level / 4;
  board.Draw(x, y, SystemSheet, RectOf(128, 32, 16, 16));
  board.Draw(x, y, SystemSheet, RectOf(144, 32, 16, 16));
  // The opacity belongs to the shared sheet, so it must go back to 255 or later draws from it
  // would stay translucent.
  SystemSheet.Opacity = 255;
}

// x is where the bar begins, with the left cap in the 16 pixels before it. The 25-pixel middle is
// stretched from 16, and the fill is stretched over it, taking another piece once it reaches 25.
// The fill width is not limited here.
void TLcfSystemGraphic::DrawGaugeFrom(TKireloBoard& board, TKireloSheet& sheet, int row, int x,
                                      int y, int fill) {
  board.Draw(x - 16, y, sheet, RectOf(0, row, 16, 16));
  board.StretchDraw(RectOf(x, y, 25, 16), sheet, RectOf(16, row, 16, 16));
  board.Draw(x + 25, y, sheet, RectOf(32, row, 16, 16));
  if (fill > 0) {
    board.StretchDraw(RectOf(x, y, fill, 16), sheet, RectOf(fill < 25 ? 48 : 64, row, 16, 16));
  }
}

void TLcfSystemGraphic::DrawGauge(TKireloBoard& board, int x, int y, int kind, int fillWidth) {
  // Kind 0 reads from y 32 and kind 2 from y 64, the row that GaugeSheet holds as its row 0.
  DrawGaugeFrom(board, System2Sheet, 16 * (kind + 2), x, y, fillWidth);
}

void TLcfSystemGraphic::DrawGaugeTranslucent(TKireloBoard& board, int x, int y, int fillWidth) {
  DrawGaugeFrom(board, GaugeSheet, 0, x, y, fillWidth);
}

namespace {
// Steps forward and back through three pictures, 20 counts each: counter 70 gives step 3 and shows
// picture 1 again.
constexpr int kIconFrames[4] = {0, 1, 2, 1};
}

void TLcfSystemGraphic::DrawAnimIcon1(TKireloBoard& board, int x, int y, int counter) {
  board.Draw(x, y, System2Sheet, RectOf(16 * kIconFrames[Mod(counter / 20, 4)], 0, 16, 16));
}

void TLcfSystemGraphic::DrawAnimIcon2(TKireloBoard& board, int x, int y, int counter) {
  board.Draw(x, y, System2Sheet, RectOf(16 * kIconFrames[Mod(counter / 20, 4)], 16, 16, 16));
}

void TLcfSystemGraphic::DrawBattleNumber(TKireloBoard& board, int x, int y, int value) {
  const std::string text = std::to_string(value);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A minus sign is not drawn but keeps its cell, so -12 starts 8 pixels further right.
    if (c < '0' || c > '9') continue;
    board.Draw(x + 8 * static_cast<int>(i), y, System2Sheet, RectOf(8 * (c - '0'), 80, 8, 16));
  }
}

void TLcfSystemGraphic::DrawScreenFrame(TKireloBoard& board) {
  board.Draw(0, 0, FrameSheet, FrameSheet.GetRect());
}

}  // namespace quorin
