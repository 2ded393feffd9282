/*
 * Does the pixel work of a frame buffer that needs no sheet: sizing, filling, copying and
 * stretching. ScanLine checks nothing, so each operation cuts its rectangle to the buffers before
 * it touches a row. Brightness acts only on FillRect here; copies and stretches move pixels as
 * they are.
 */
#include "graphics/Board.h"

#include <algorithm>
#include <cstring>

namespace quorin {

bool ClipCopy(const TRect& src, int sourceWidth, int sourceHeight, int dx, int dy, int destWidth,
              int destHeight, TClippedCopy& out) {
  // 64-bit so that extreme rectangles cannot overflow.
  int64_t sx = src.Left, sy = src.Top;
  int64_t w = static_cast<int64_t>(src.Right) - src.Left;
  int64_t h = static_cast<int64_t>(src.Bottom) - src.Top;
  int64_t x = dx, y = dy;
  // A cut on the left or top moves the other side along by the same amount. Source left -10, width
  // 50 and target 20 become source 0, width 40 and target 30.
  if (sx < 0) {
    w += sx;
    x -= sx;
    sx = 0;
  }
  // The width turns negative when the source starts beyond the right edge; the test near the end
  // catches that.
  if (sx + w > sourceWidth) w = sourceWidth - sx;
  if (sy < 0) {
    h += sy;
    y -= sy;
    sy = 0;
  }
  if (sy + h > sourceHeight) h = sourceHeight - sy;
  if (x < 0) {
    w += x;
    sx -= x;
    x = 0;
  }
  if (x + w > destWidth) w = destWidth - x;
  if (y < 0) {
    h += y;
    sy -= y;
    y = 0;
  }
  if (y + h > destHeight) h = destHeight - y;
  if (w <= 0 || h <= 0) return false;
  out = TClippedCopy{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(x),
                     static_cast<int>(y),  static_cast<int>(w),  static_cast<int>(h)};
  return true;
}

TKireloBoard::TKireloBoard() : TKireloBoard(320, 240) {}

TKireloBoard::TKireloBoard(int width, int height) {
  SetSize(width, height);
}

void TKireloBoard::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) {
    Clear();
    return;
  }
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  width_ = width;
  height_ = height;
}

void TKireloBoard::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint16_t{0});
}

void TKireloBoard::SetBrightness(int percent) {
  brightness_ = std::clamp(percent, 0, 200);
}

namespace {

int BrightChannel(int c, int brightness) {
  // Below 100 a channel is scaled towards 0, above it towards 255. A value of 200 becomes 100 at
  // 50 per cent, 227 at 150 and 255 at 200.
  if (brightness < 100) return c * brightness / 100;
  if (brightness > 100) return c + (brightness - 100) * (255 - c) / 100;
  return c;
}

}  // namespace

void TKireloBoard::FillRect(const TRect& rect, uint8_t red, uint8_t green, uint8_t blue) {
  const int left = std::max(rect.Left, 0), right = std::min(rect.Right, width_);
  const int top = std::max(rect.Top, 0), bottom = std::min(rect.Bottom, height_);
  if (left >= right || top >= bottom) return;
  const uint16_t colour =
      PackRgb565(BrightChannel(red, brightness_) >> 3, BrightChannel(green, brightness_) >> 2,
                 BrightChannel(blue, brightness_) >> 3);
  for (int y = top; y < bottom; ++y) std::fill(ScanLine(y) + left, ScanLine(y) + right, colour);
}

void TKireloBoard::CopyBoard(int x, int y, const TRect& source, const TKireloBoard& from) {
  TClippedCopy c;
  if (!ClipCopy(source, from.width_, from.height_, x, y, width_, height_, c)) return;
  const size_t bytes = static_cast<size_t>(c.W) * sizeof(uint16_t);
  if (&from == this) {
    // Overlapping rows: copy in the order that never reads a written row.
    if (c.Dy > c.Sy) {
      for (int r = c.H - 1; r >= 0; --r)
        std::memmove(ScanLine(c.Dy + r) + c.Dx, ScanLine(c.Sy + r) + c.Sx, bytes);
    } else {
      // When the rows are the same, source and target can overlap within a row, which memmove
      // allows and memcpy does not.
      for (int r = 0; r < c.H; ++r)
        std::memmove(ScanLine(c.Dy + r) + c.Dx, ScanLine(c.Sy + r) + c.Sx, bytes);
    }
    return;
  }
  for (int r = 0; r < c.H; ++r)
    std::memcpy(ScanLine(c.Dy + r) + c.Dx, from.ScanLine(c.Sy + r) + c.Sx, bytes);
}

void TKireloBoard::DrawTo(TKireloBoard& target, const TRect& dest) const {
  const int64_t dw = static_cast<int64_t>(dest.Right) - dest.Left;
  const int64_t dh = static_cast<int64_t>(dest.Bottom) - dest.Top;
  // Also keeps the divisions below from dividing by zero.
  if (dw <= 0 || dh <= 0 || width_ == 0 || height_ == 0) return;
  const int left = std::max(dest.Left, 0), right = std::min(dest.Right, target.width_);
  const int top = std::max(dest.Top, 0), bottom = std::min(dest.Bottom, target.height_);
  for (int y = top; y < bottom; ++y) {
    // Measured from the uncut top of dest, so clipping cuts the picture off instead of squeezing
    // it. Stretching 240 rows to 480 shows each row twice: 0 and 1 read row 0, 479 reads row 239.
    const uint16_t* src = ScanLine(static_cast<int>((y - dest.Top) * height_ / dh));
    uint16_t* out = target.ScanLine(y);
    for (int x = left; x < right; ++x) out[x] = src[(x - dest.Left) * width_ / dw];
  }
}

}  // namespace quorin
