#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Display.h"

namespace quorin {

// Left, top, right, bottom; right and bottom exclusive.
using TRect = platform::TRect;

// The rectangle of width w and height h whose top-left corner is (x, y).
constexpr TRect RectOf(int x, int y, int w, int h) {
  return TRect{x, y, x + w, y + h};
}

class TKireloSheet;

// Packs 5-6-5 channels into one screen pixel.
constexpr uint16_t PackRgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// A frame buffer of 16-bit pixels (red 5 bits, green 6, blue 5), stored top
// row first without gaps. Brightness (per cent, 0 black, 100 normal, 200
// white) is handed to every sheet drawn here, which is how scenes fade.
class TKireloBoard {
 public:
  // A black board of 320 x 240.
  TKireloBoard();
  TKireloBoard(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect GetRect() const { return TRect{0, 0, width_, height_}; }

  // Unchanged size: only Clear. Otherwise a new black buffer of that size.
  void SetSize(int width, int height);
  void Clear();

  int Brightness() const { return brightness_; }
  // Limited to 0..200.
  void SetBrightness(int percent);

  // Signed distance in bytes from row 0 to row 1; 0 when the board has fewer
  // than two rows.
  ptrdiff_t Pitch() const { return height_ < 2 ? 0 : static_cast<ptrdiff_t>(width_) * 2; }
  // Row 0; with Pitch (or ScanLine) gives direct pixel access.
  uint16_t* Bits() { return pixels_.data(); }
  const uint16_t* Bits() const { return pixels_.data(); }
  uint16_t* ScanLine(int row) { return pixels_.data() + static_cast<ptrdiff_t>(row) * width_; }
  const uint16_t* ScanLine(int row) const {
    return pixels_.data() + static_cast<ptrdiff_t>(row) * width_;
  }
  uint16_t Pixel(int x, int y) const { return ScanLine(y)[x]; }

  // Fills the rectangle (clipped) with a 24-bit colour after applying
  // Brightness to each channel; the colour lands as its top 5-6-5 bits.
  void FillRect(const TRect& rect, uint8_t red, uint8_t green, uint8_t blue);
  // Copies pixels of another board (clipped, no transparency).
  void CopyBoard(int x, int y, const TRect& source, const TKireloBoard& from);
  // Stretches the whole board into dest of target (nearest pixel, clipped).
  void DrawTo(TKireloBoard& target, const TRect& dest) const;

  // Sheet blits. Each hands Brightness to the sheet first; then the sheet's
  // colour table, Transparent and Opacity decide what lands.
  void Draw(int x, int y, TKireloSheet& sheet, const TRect& source);
  void StretchDraw(const TRect& dest, TKireloSheet& sheet, const TRect& source);
  // Zoom about a pivot: the sheet's point (pivotX, pivotY) lands on (x, y).
  void ZoomDraw(double x, double y, TKireloSheet& sheet, const TRect& source, double pivotX,
                double pivotY, double zoom);
  // Rotation by angle 256ths of a turn (taken modulo 256) and zoom.
  void RotateDraw(double x, double y, TKireloSheet& sheet, const TRect& source, double pivotX,
                  double pivotY, int angle, double zoom);
  // Zoom with every row shifted by a sine wave.
  void WaveDraw(int x, int y, TKireloSheet& sheet, const TRect& source, int halfWidth,
                int halfHeight, int amplitude, int period, int phase, double zoom);

 private:
  std::vector<uint16_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  int brightness_ = 100;
};

// Unscaled clipping of a copy from a source of (sourceWidth x sourceHeight)
// at source rectangle src to position (dx, dy) of a destination of
// (destWidth x destHeight). On return (sx, sy, dx, dy, w, h) describe what is
// left; false when nothing is.
struct TClippedCopy {
  int Sx = 0, Sy = 0, Dx = 0, Dy = 0, W = 0, H = 0;
};
bool ClipCopy(const TRect& src, int sourceWidth, int sourceHeight, int dx, int dy, int destWidth,
              int destHeight, TClippedCopy& out);

}  // namespace quorin
