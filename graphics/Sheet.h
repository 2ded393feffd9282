#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/Board.h"
#include "graphics/SheetColourCache.h"
#include "graphics/images/Bitmap.h"

namespace quorin {

class TKireloSheet;

// A tone (red, green, blue and saturation per cent, 100 neutral) and a flash
// (colour 0..31 per channel, green too in 5-bit units, level 0..32 in 32nds).
// Setters store only real changes and then, when asked to, rebuild the owner
// sheet's colour table.
class TKireloColorControl {
 public:
  explicit TKireloColorControl(TKireloSheet& owner) : owner_(&owner) {}

  int Red() const { return red_; }
  int Green() const { return green_; }
  int Blue() const { return blue_; }
  int Saturation() const { return saturation_; }
  int FlashRed() const { return flashRed_; }
  int FlashGreen() const { return flashGreen_; }
  int FlashBlue() const { return flashBlue_; }
  int FlashLevel() const { return flashLevel_; }
  bool IsNeutral() const;

  void Reset(bool rebuild);
  void SetTone(int red, int green, int blue, int saturation, bool rebuild);
  void SetFlash(int red, int green, int blue, int level, bool rebuild);
  void SetAll(int red, int green, int blue, int saturation, int flashRed, int flashGreen,
              int flashBlue, int flashLevel, bool rebuild);
  // Takes the eight values of another control (no rebuild).
  void CopyValues(const TKireloColorControl& other);

 private:
  friend class TKireloSheet;
  TKireloSheet* owner_;  // not owned
  int red_ = 100, green_ = 100, blue_ = 100, saturation_ = 100;
  int flashRed_ = 0, flashGreen_ = 0, flashBlue_ = 0, flashLevel_ = 0;
};

// An 8-bit paletted image with its own palette and a table of screen colours
// built from the palette, the two tones and the brightness. Drawing onto a
// board is one table look-up per pixel; colour effects only rebuild the table.
// The looked-up colours are kept until the pixels or the table change, so a
// sheet drawn again unchanged is copied. Copies are deep (pixels, palette,
// table, settings).
class TKireloSheet {
 public:
  TKireloSheet();
  TKireloSheet(int width, int height);
  TKireloSheet(const TKireloSheet& other);
  TKireloSheet& operator=(const TKireloSheet& other);
  TKireloSheet(TKireloSheet&& other) noexcept;
  TKireloSheet& operator=(TKireloSheet&& other) noexcept;
  ~TKireloSheet() = default;

  // Palette indices, Width() x Height(), top row first, no gaps. Taking a
  // writable pointer counts as changing the pixels then: after the sheet has
  // been drawn, take the pointer again before writing more.
  uint8_t* Pixels() {
    colours_.PixelsChanged();
    return pixels_.data();
  }
  const uint8_t* Pixels() const { return pixels_.data(); }
  uint8_t* ScanLine(int row) {
    colours_.PixelsChanged();
    return pixels_.data() + static_cast<size_t>(row) * width_;
  }
  const uint8_t* ScanLine(int row) const {
    return pixels_.data() + static_cast<size_t>(row) * width_;
  }
  uint8_t Pixel(int x, int y) const { return ScanLine(y)[x]; }
  void SetPixel(int x, int y, uint8_t index) { ScanLine(y)[x] = index; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect GetRect() const { return TRect{0, 0, width_, height_}; }

  // The image's colours. After writing entries directly call UpdateColors.
  TKireloPalette Palette{};
  // Screen colour of every index after tone, flash and brightness; only
  // UpdateColors (and Clear) change it.
  const std::array<uint16_t, 256>& ColorTable() const { return colorTable_; }
  // When true, index 0 is never drawn.
  bool Transparent = false;
  // 255 (and anything above 254) draws opaquely; lower values blend.
  int Opacity = 255;
  // When true, loading an image resizes the sheet to the image.
  bool AutoSize = false;
  // The sheet's own tone and flash, and the screen-wide one.
  TKireloColorControl OwnTone;
  TKireloColorControl ScreenTone;

  // Per cent; boards hand theirs over before every draw. Rebuilds the colour
  // table when the value changes.
  int Brightness() const { return brightness_; }
  void SetBrightness(int percent) {
    if (percent != brightness_) ChangeBrightness(percent);
  }

  // Nothing when unchanged; otherwise width x height zeroed indices.
  void SetSize(int width, int height);
  // All pixels, palette entries and colour-table entries 0.
  void Clear();
  // Size 0 x 0.
  void FreeImage();
  // Writes one entry (flags untouched) without rebuilding the table.
  void SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue);
  void UpdateColors();
  // Turns the hue of entries 1..255 by degrees, then rebuilds the table.
  void HueShift(int degrees);

  // Copies an 8-bit bitmap's indices from its point (x, y) into the sheet
  // from (0, 0), takes its palette and rebuilds the table. Resizes first when
  // AutoSize is set. Any other depth: EInvalidGraphic.
  void LoadFromBitmap(const TKireloBitmap& bitmap, int x = 0, int y = 0);
  // Clear, then (unless path is empty) read the image file (PNG, XYZ or BMP
  // by its first bytes) and LoadFromBitmap. On failure the error propagates
  // only when raiseErrors is set; otherwise the sheet stays cleared.
  void LoadFromFile(const std::string& path, int x = 0, int y = 0, bool raiseErrors = true);
  // The same from image bytes held in memory (pictures built into the program).
  void LoadFromMemory(std::span<const uint8_t> bytes, int x = 0, int y = 0,
                      bool raiseErrors = true);
  // The same from XYZ bytes only.
  void LoadFromXyzMemory(std::span<const uint8_t> bytes, int x = 0, int y = 0,
                         bool raiseErrors = true);
  // The indices and palette as an 8-bit bitmap (for the image writers).
  TKireloBitmap ToBitmap() const;

  // Mirrors every row in place.
  void FlipHorizontal();
  // Same size and the same indices row by row.
  bool SameRect(const TRect& a, const TRect& b) const;
  // Every index in the rectangle is 0 (an empty rectangle counts as true).
  bool IsRectEmpty(const TRect& rect) const;
  // No index in the rectangle is 0.
  bool IsRectFull(const TRect& rect) const;
  // Fills the rectangle (clipped) with one index.
  void FillRect(const TRect& rect, uint8_t index);
  // Copies indices of a sheet (clipped); index 0 is skipped when the source
  // is Transparent. Palettes are not touched.
  void Draw(int x, int y, const TKireloSheet& source, const TRect& sourceRect);

  // The smallest rectangle holding every index that is not 0 (empty when
  // there is none); kept until the pixels change.
  TRect NonZeroBounds() { return colours_.NonZeroBounds(pixels_.data(), width_, height_); }
  // The pixels as screen colours under ColorTable, rows Width() apart,
  // current at least inside rect (which must lie inside the sheet).
  const uint16_t* ScreenColours(const TRect& rect) {
    return colours_.Convert(pixels_.data(), width_, height_, colorTable_.data(), rect);
  }

 private:
  // Everything but the pixels and the size: brightness, palette, colour
  // table, drawing flags and the two tones' values.
  void CopySettings(const TKireloSheet& other);
  void ChangeBrightness(int percent);

  std::vector<uint8_t> pixels_;
  std::array<uint16_t, 256> colorTable_{};
  TSheetColourCache colours_;
  int width_ = 0;
  int height_ = 0;
  int brightness_ = 100;
};

// The 256-entry sine and cosine tables: entry i is sin(i * pi / 128) and
// cos(i * pi / 128). Angles are 256ths of a full turn; any int is taken
// modulo 256.
double KireloSin(int angle);
double KireloCos(int angle);

}  // namespace quorin
