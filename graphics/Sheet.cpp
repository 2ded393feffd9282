/*
 * Keeps pictures of 8-bit palette indices and works out the 16-bit colours they are shown in.
 * Loading fills the pixels and the palette, then UpdateColors mixes saturation, tone, flash and
 * brightness into the colour table. The palette itself stays free of tones, so the table can be
 * rebuilt from it at any time; a direct change to the palette needs an UpdateColors call to show.
 * Flipping, comparing, filling and drawing work on indices and ignore colours.
 */
#include "graphics/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "graphics/images/ImageFile.h"
#include "graphics/images/Xyz.h"

namespace quorin {

// ---------------------------------------------------------------------------
// Tone and flash.
// ---------------------------------------------------------------------------

bool TKireloColorControl::IsNeutral() const {
  // 100 means unchanged for each tone value, and a flash colour has no effect at level 0.
  return red_ == 100 && green_ == 100 && blue_ == 100 && saturation_ == 100 && flashLevel_ == 0;
}

void TKireloColorControl::Reset(bool rebuild) {
  SetAll(100, 100, 100, 100, 0, 0, 0, 0, rebuild);
}

void TKireloColorControl::SetTone(int red, int green, int blue, int saturation, bool rebuild) {
  SetAll(red, green, blue, saturation, flashRed_, flashGreen_, flashBlue_, flashLevel_, rebuild);
}

void TKireloColorControl::SetFlash(int red, int green, int blue, int level, bool rebuild) {
  SetAll(red_, green_, blue_, saturation_, red, green, blue, level, rebuild);
}

void TKireloColorControl::SetAll(int red, int green, int blue, int saturation, int flashRed,
                                 int flashGreen, int flashBlue, int flashLevel, bool rebuild) {
  // Equal values skip the rebuild of all 256 colours. After a call with rebuild off, call
  // UpdateColors on the sheet: repeating the same values with rebuild on returns here.
  if (red == red_ && green == green_ && blue == blue_ && saturation == saturation_ &&
      flashRed == flashRed_ && flashGreen == flashGreen_ && flashBlue == flashBlue_ &&
      flashLevel == flashLevel_)
    return;
  red_ = red;
  green_ = green;
  blue_ = blue;
  saturation_ = saturation;
  flashRed_ = flashRed;
  flashGreen_ = flashGreen;
  flashBlue_ = flashBlue;
  flashLevel_ = flashLevel;
  if (rebuild) owner_->UpdateColors();
}

// Leaves owner_ alone, so each tone keeps serving its own sheet.
void TKireloColorControl::CopyValues(const TKireloColorControl& other) {
  red_ = other.red_;
  green_ = other.green_;
  blue_ = other.blue_;
  saturation_ = other.saturation_;
  flashRed_ = other.flashRed_;
  flashGreen_ = other.flashGreen_;
  flashBlue_ = other.flashBlue_;
  flashLevel_ = other.flashLevel_;
}

// ---------------------------------------------------------------------------
// Construction. The tones point back at their sheet, so copies re-aim them.
// ---------------------------------------------------------------------------

TKireloSheet::TKireloSheet() : OwnTone(*this), ScreenTone(*this) {}

TKireloSheet::TKireloSheet(int width, int height) : TKireloSheet() {
  SetSize(width, height);
}

TKireloSheet::TKireloSheet(const TKireloSheet& other) : TKireloSheet() {
  *this = other;
}

TKireloSheet& TKireloSheet::operator=(const TKireloSheet& other) {
  if (this == &other) return *this;
  pixels_ = other.pixels_;
  width_ = other.width_;
  height_ = other.height_;
  CopySettings(other);
  // The cached colours are not copied, only marked as outdated for the new pixels.
  colours_.PixelsChanged();
  return *this;
}

TKireloSheet::TKireloSheet(TKireloSheet&& other) noexcept : TKireloSheet() {
  *this = std::move(other);
}

TKireloSheet& TKireloSheet::operator=(TKireloSheet&& other) noexcept {
  if (this == &other) return *this;
  pixels_ = std::move(other.pixels_);
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  // A moved-from vector has unspecified contents; clearing it makes the source a proper 0 x 0
  // sheet.
  other.pixels_.clear();
  CopySettings(other);
  // The colours belong to the pixels and the table, which both moved here.
  colours_ = std::move(other.colours_);
  other.colours_.Release();
  return *this;
}

// Takes the finished colour table along with the values behind it, so no UpdateColors is needed
// after a copy.
void TKireloSheet::CopySettings(const TKireloSheet& other) {
  brightness_ = other.brightness_;
  Palette = other.Palette;
  colorTable_ = other.colorTable_;
  Transparent = other.Transparent;
  Opacity = other.Opacity;
  AutoSize = other.AutoSize;
  OwnTone.CopyValues(other.OwnTone);
  ScreenTone.CopyValues(other.ScreenTone);
}

// ---------------------------------------------------------------------------
// Size and contents.
// ---------------------------------------------------------------------------

void TKireloSheet::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The same size keeps the pixels; any other size discards them all and starts from index 0.
  if (width == width_ && height == height_) return;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  width_ = width;
  height_ = height;
  colours_.PixelsChanged();
}

// The size stays. All colours are black until a palette is loaded or set and the table rebuilt.
void TKireloSheet::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  Palette.fill(TKireloPaletteEntry{});
  colorTable_.fill(0);
  colours_.PixelsChanged();
}

void TKireloSheet::FreeImage() {
  pixels_.clear();
  // clear() alone would keep the memory reserved. The palette, the table and the tones survive.
  pixels_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  colours_.Release();
}

// Does not touch the colour table, so several entries can be set before a single UpdateColors.
// Indices outside 0 to 255 are ignored.
void TKireloSheet::SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index > 255) return;
  Palette[index].Red = red;
  Palette[index].Green = green;
  Palette[index].Blue = blue;
}

void TKireloSheet::ChangeBrightness(int percent) {
  // Stored as given; UpdateColors limits it to 0 to 200 when it is used.
  brightness_ = percent;
  UpdateColors();
}

// ---------------------------------------------------------------------------
// Colour table.
// ---------------------------------------------------------------------------

namespace {

// Tones and flash colours come from game data unchecked, so the channels are
// worked in 64 bits and clamped to their range only when packed.
int64_t CombinedTone(int own, int screen) {
  // Two neutral tones of 100 stay 100; 150 with 80 gives 130, and 150 with 180 is cut from 230 to
  // 200.
  return std::clamp<int64_t>(int64_t{own} + screen - 100, 0, 200);
}

// Above 100 the channel moves towards its maximum, below 100 towards 0. For c = 10 and a maximum
// of 31, p = 150 gives 20 and p = 50 gives 5.
int64_t ToneChannel(int64_t c, int64_t p, int64_t maximum) {
  if (p > 100) return c + (p - 100) * (maximum - c) / 100;
  if (p < 100) return p * c / 100;
  return c;
}

struct TChannels {
  int64_t R, G, B;
};

void ApplyFlash(TChannels& c, const TKireloColorControl& tone) {
  // The level is a weight out of 32: at 32 the flash colour replaces the channel completely.
  const int64_t level = std::clamp(tone.FlashLevel(), 0, 32);
  if (level <= 0) return;
  c.R = (level * tone.FlashRed() + (32 - level) * c.R) / 32;
  // Flash colours use a 5-bit scale while green has 6 bits, hence the doubling. Level 16 with
  // flash green 31 over a green of 20 gives (992 + 320) / 32 = 41.
  c.G = (level * 2 * tone.FlashGreen() + (32 - level) * c.G) / 32;
  c.B = (level * tone.FlashBlue() + (32 - level) * c.B) / 32;
}

}  // namespace

// The order of the steps matters, as each works on the rounded result of the one before:
// saturation, tone, the sheet's flash, the screen's flash, then brightness.
void TKireloSheet::UpdateColors() {
  const int64_t pr = CombinedTone(OwnTone.Red(), ScreenTone.Red());
  const int64_t pg = CombinedTone(OwnTone.Green(), ScreenTone.Green());
  const int64_t pb = CombinedTone(OwnTone.Blue(), ScreenTone.Blue());
  const int64_t ps = CombinedTone(OwnTone.Saturation(), ScreenTone.Saturation());
  const int64_t bright = std::clamp(brightness_, 0, 200);  // as the board keeps it
  for (int i = 0; i < 256; ++i) {
    // Reduced to 5, 6 and 5 bits first, so the limits below are 31 for red and blue and 63 for
    // green.
    TChannels c{Palette[i].Red >> 3, Palette[i].Green >> 2, Palette[i].Blue >> 3};
    // Grey level on the 5-bit scale. Green already runs to 63, so its factor 3 weighs like 6:
    // white gives (93 + 189 + 31) / 10 = 31.
    const int64_t e = (3 * c.R + 3 * c.G + c.B) / 10;
    if (ps < 100) {
      // Blends towards grey; at 0 only e remains, doubled for green.
      c.R = ((100 - ps) * e + ps * c.R) / 100;
      c.G = ((100 - ps) * 2 * e + ps * c.G) / 100;
      c.B = ((100 - ps) * e + ps * c.B) / 100;
    } else if (ps > 100) {
      // Pushes the channel away from grey, up to 3c - 2e at 200. Red 20 with e = 10 at 150 gives
      // (1000 + 2000) / 100 = 30. The result can leave the range, so it is clamped before the tone
      // uses it.
      c.R = std::clamp<int64_t>(((200 - ps) * c.R + (ps - 100) * (3 * c.R - 2 * e)) / 100, 0, 31);
      c.G = std::clamp<int64_t>(((200 - ps) * c.G + (ps - 100) * (3 * c.G - 4 * e)) / 100, 0, 63);
      c.B = std::clamp<int64_t>(((200 - ps) * c.B + (ps - 100) * (3 * c.B - 2 * e)) / 100, 0, 31);
    }
    c.R = ToneChannel(c.R, pr, 31);
    c.G = ToneChannel(c.G, pg, 63);
    c.B = ToneChannel(c.B, pb, 31);
    ApplyFlash(c, OwnTone);
    ApplyFlash(c, ScreenTone);
    // Comes last, so it darkens or lightens the flashes too.
    if (bright < 100) {
      c.R = bright * c.R / 100;
      c.G = bright * c.G / 100;
      c.B = bright * c.B / 100;
    } else if (bright > 100) {
      // Moves towards white: a red of 11 at 150 becomes 11 + 50 * 20 / 100 = 21.
      c.R += (bright - 100) * (31 - c.R) / 100;
      c.G += (bright - 100) * (63 - c.G) / 100;
      c.B += (bright - 100) * (31 - c.B) / 100;
    }
    // Out-of-range flash colours or brightness must not spill into the
    // neighbouring channel.
    colorTable_[i] = PackRgb565(static_cast<int>(std::clamp<int64_t>(c.R, 0, 31)),
                                static_cast<int>(std::clamp<int64_t>(c.G, 0, 63)),
                                static_cast<int>(std::clamp<int64_t>(c.B, 0, 31)));
  }
  colours_.TableChanged();
}

// ---------------------------------------------------------------------------
// Hue.
// ---------------------------------------------------------------------------

namespace {

// Turns a colour to hue, saturation and value, adds the degrees and turns it back. Greys have
// saturation 0 and come out unchanged.
TKireloPaletteEntry ShiftHue(const TKireloPaletteEntry& in, int degrees) {
  const int r = in.Red, g = in.Green, b = in.Blue;
  const int v = std::max({r, g, b});
  const int m = std::min({r, g, b});
  // Black is caught first, as its value of 0 would be a divisor.
  const int s = v == 0 ? 0 : (v - m) * 255 / v;
  double h = 0.0;
  if (s != 0) {
    const double delta = v - m;
    if (r == v)
      h = (g - b) / delta * 60;
    else if (g == v)
      h = ((b - r) / delta + 2) * 60;
    else
      h = ((r - g) / delta + 4) * 60;
    // Happens when red is largest and blue exceeds green.
    if (h < 0) h += 360;
  }
  // A non-negative remainder: a backward turn must stay a hue.
  int hue = static_cast<int>(std::fmod(std::nearbyint(h + degrees), 360.0));
  // A hue of 30 turned by -90 gives -60, which becomes 300.
  if (hue < 0) hue += 360;
  double outR = v, outG = v, outB = v;
  if (s > 0) {
    const double sixth = hue / 60.0;
    // The hue lies in 0 to 359, so the sector is 0 to 5 and f is the position within it.
    const int sector = static_cast<int>(std::trunc(sixth));
    const double f = sixth - sector;
    // The spread between the largest and smallest channel, regained from the truncated saturation.
    // For 200 and 100, s is 127 and l about 99.6, so lo rounds back to 100.
    const double l = static_cast<double>(s) * v / 255;
    const double p = std::nearbyint(f * l);
    const double lo = v - l;
    // One channel stays at v, one at lo, and the third moves between them. Pure red turned by 120
    // lands in sector 2 with p = 0 and gives pure green.
    switch (sector) {
      case 0:
        outR = v;
        outG = lo + p;
        outB = lo;
        break;
      case 1:
        outR = v - p;
        outG = v;
        outB = lo;
        break;
      case 2:
        outR = lo;
        outG = v;
        outB = lo + p;
        break;
      case 3:
        outR = lo;
        outG = v - p;
        outB = v;
        break;
      case 4:
        outR = lo + p;
        outG = lo;
        outB = v;
        break;
      case 5:
        outR = v;
        outG = lo;
        outB = v - p;
        break;
      default:
        break;
    }
  }
  auto channel = [](double c) {
    return static_cast<uint8_t>(std::clamp(std::nearbyint(c), 0.0, 255.0));
  };
  return TKireloPaletteEntry{channel(outR), channel(outG), channel(outB), 0};
}

}  // namespace

// Changes the palette itself, so repeated calls add up. Entry 0 is left out, being the index that
// Draw treats as transparent. The table is rebuilt even for 0 degrees.
void TKireloSheet::HueShift(int degrees) {
  if (degrees != 0)
    for (int i = 1; i < 256; ++i) Palette[i] = ShiftHue(Palette[i], degrees);
  UpdateColors();
}

// ---------------------------------------------------------------------------
// Loading.
// ---------------------------------------------------------------------------

void TKireloSheet::LoadFromBitmap(const TKireloBitmap& bitmap, int x, int y) {
  // The buffer must hold every row the header promises, or the row copies below would read past
  // its end.
  if (bitmap.BitsPerPixel != 8 ||
      bitmap.Pixels.size() < bitmap.Stride() * static_cast<size_t>(std::max(bitmap.Height, 0)))
    throw EInvalidGraphic(kInvalidImageText);
  if (AutoSize) SetSize(bitmap.Width, bitmap.Height);
  // Only bitmap pixels that exist are copied; a negative source point leaves
  // the uncovered sheet pixels as they are.
  const int firstRow = std::max(0, -y), firstCol = std::max(0, -x);
  // The end column and row are in sheet coordinates. A bitmap 480 wide with x = 100 fills min(380,
  // 320) columns of a 320 wide sheet; with x = -16 it starts at sheet column 16 and bitmap column
  // 0.
  const int rows = std::min(bitmap.Height - y, height_);
  const int cols = std::min(bitmap.Width - x, width_);
  for (int row = firstRow; row < rows; ++row) {
    if (cols > firstCol)
      std::memcpy(ScanLine(row) + firstCol, bitmap.Row(y + row) + x + firstCol,
                  static_cast<size_t>(cols - firstCol));
  }
  Palette = bitmap.Palette;
  UpdateColors();
}

namespace {

// Wipes the sheet when loading fails, so no half-loaded picture remains. With raiseErrors off the
// failure ends here and the caller gets a blank sheet; other kinds of exception pass through
// without the wipe.
template <typename Load>
void LoadGuarded(TKireloSheet& sheet, bool raiseErrors, Load&& load) {
  try {
    load();
  } catch (const EQuorinError&) {
    sheet.Clear();
    if (raiseErrors) throw;
  } catch (const std::bad_alloc&) {
    sheet.Clear();
    if (raiseErrors) throw;
  }
}

}  // namespace

void TKireloSheet::LoadFromFile(const std::string& path, int x, int y, bool raiseErrors) {
  Clear();
  // An empty path is no error: the sheet is just left blank at its present size.
  if (path.empty()) return;
  LoadGuarded(*this, raiseErrors, [&] { LoadFromBitmap(LoadImageFile(path), x, y); });
}

void TKireloSheet::LoadFromMemory(std::span<const uint8_t> bytes, int x, int y, bool raiseErrors) {
  Clear();
  LoadGuarded(*this, raiseErrors, [&] { LoadFromBitmap(DecodeImage(bytes), x, y); });
}

void TKireloSheet::LoadFromXyzMemory(std::span<const uint8_t> bytes, int x, int y,
                                     bool raiseErrors) {
  Clear();
  // Goes straight to the XYZ reader instead of the general decoder.
  LoadGuarded(*this, raiseErrors, [&] { LoadFromBitmap(ReadXyz(bytes), x, y); });
}

// Exports the raw indices and palette, without tones, flash or brightness.
TKireloBitmap TKireloSheet::ToBitmap() const {
  TKireloBitmap bitmap;
  bitmap.Width = width_;
  bitmap.Height = height_;
  bitmap.BitsPerPixel = 8;
  bitmap.Pixels = pixels_;
  bitmap.Palette = Palette;
  return bitmap;
}

// ---------------------------------------------------------------------------
// Index operations.
// ---------------------------------------------------------------------------

void TKireloSheet::FlipHorizontal() {
  for (int row = 0; row < height_; ++row) std::reverse(ScanLine(row), ScanLine(row) + width_);
}

namespace {

// The part of rect inside a width x height sheet.
TRect Inside(const TRect& rect, int width, int height) {
  TRect r{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width),
          std::min(rect.Bottom, height)};
  // Gives nothing left inside one form, the zero rectangle, on which the callers' row loops do not
  // run.
  if (r.Left >= r.Right || r.Top >= r.Bottom) return TRect{};
  return r;
}

}  // namespace

bool TKireloSheet::SameRect(const TRect& a, const TRect& b) const {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  // Rectangles reaching outside the sheet compare only when they match the
  // same way; parts outside are never read.
  if (!(Inside(a, width_, height_) == a) || !(Inside(b, width_, height_) == b)) return a == b;
  for (int row = 0; row < a.Height(); ++row) {
    if (std::memcmp(ScanLine(a.Top + row) + a.Left, ScanLine(b.Top + row) + b.Left,
                    static_cast<size_t>(a.Width())) != 0)
      return false;
  }
  return true;
}

// Parts outside the sheet count as empty.
bool TKireloSheet::IsRectEmpty(const TRect& rect) const {
  const TRect r = Inside(rect, width_, height_);
  for (int row = r.Top; row < r.Bottom; ++row) {
    const uint8_t* p = ScanLine(row);
    for (int x = r.Left; x < r.Right; ++x)
      if (p[x] != 0) return false;
  }
  return true;
}

// Parts outside are skipped, so a rectangle wholly outside counts as full as well as empty.
bool TKireloSheet::IsRectFull(const TRect& rect) const {
  const TRect r = Inside(rect, width_, height_);
  for (int row = r.Top; row < r.Bottom; ++row) {
    const uint8_t* p = ScanLine(row);
    for (int x = r.Left; x < r.Right; ++x)
      if (p[x] == 0) return false;
  }
  return true;
}

void TKireloSheet::FillRect(const TRect& rect, uint8_t index) {
  TClippedCopy c;
  // The rectangle serves as its own target, so the copy clipping reduces to cutting it to the
  // sheet.
  if (!ClipCopy(rect, width_, height_, rect.Left, rect.Top, width_, height_, c)) return;
  for (int row = 0; row < c.H; ++row)
    std::memset(ScanLine(c.Dy + row) + c.Dx, index, static_cast<size_t>(c.W));
}

// Copies indices, not colours: the target shows them through its own palette. The source's
// Transparent flag decides whether index 0 leaves the target pixel alone.
void TKireloSheet::Draw(int x, int y, const TKireloSheet& source, const TRect& sourceRect) {
  TClippedCopy c;
  if (!ClipCopy(sourceRect, source.width_, source.height_, x, y, width_, height_, c)) return;
  if (&source == this) {
    // Drawing a sheet onto itself: work from a copy of the source rows.
    const TKireloSheet copy(source);
    // Recurses only once, since the copy is a different object. Reading the live rows could pick
    // up pixels this call had already drawn.
    Draw(x, y, copy, sourceRect);
    return;
  }
  for (int row = 0; row < c.H; ++row) {
    const uint8_t* s = source.ScanLine(c.Sy + row) + c.Sx;
    uint8_t* d = ScanLine(c.Dy + row) + c.Dx;
    if (!source.Transparent) {
      // An opaque source writes its zeros too.
      std::memcpy(d, s, static_cast<size_t>(c.W));
      continue;
    }
    for (int i = 0; i < c.W; ++i)
      if (s[i] != 0) d[i] = s[i];
  }
}

}  // namespace quorin
