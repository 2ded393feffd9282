/*
 * Draws pictures as 8-bit palette indices rather than colours. A palette hands out the next free
 * index for each colour added, a ramp collects such indices from dark to light, and the drawing
 * methods write them into a row-by-row pixel buffer. Every write goes through Set, which drops
 * pixels outside the image, so shapes may hang over an edge. Drawing does not consult the image's
 * own palette, so indices show the intended colours only if the palette they came from is the one
 * the image carries.
 */
#include "tools/demo/PixelArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorin::demo {

uint8_t TRamp::operator[](int i) const {
  // With no entries the upper bound below would be -1, under the lower bound, which std::clamp
  // does not allow.
  if (Index.empty()) return 0;
  return Index[static_cast<size_t>(std::clamp(i, 0, Size() - 1))];
}

TPalette::TPalette() {
  colours_[0] = {255, 0, 255};
}

uint8_t TPalette::Add(TRgb colour) {
  // Slot 0 is taken from the start, so 255 colours fit; the check also keeps the returned index
  // within 8 bits.
  if (count_ >= 256) throw std::length_error("demo palette is full");
  colours_[static_cast<size_t>(count_)] = colour;
  return static_cast<uint8_t>(count_++);
}

TRamp TPalette::AddRamp(TRgb dark, TRgb light, int n) {
  TRamp ramp;
  for (int i = 0; i < n; ++i) {
    auto mix = [&](uint8_t a, uint8_t b) {
      // Integer blend that hits both ends exactly: from 0 to 100 with n = 5, step 2 gives 0 + 100
      // * 2 / 4 = 50. The max avoids dividing by zero when n is 1, which yields just the dark
      // colour.
      return static_cast<uint8_t>(a + (b - a) * i / std::max(1, n - 1));
    };
    ramp.Index.push_back(Add({mix(dark.R, light.R), mix(dark.G, light.G), mix(dark.B, light.B)}));
  }
  return ramp;
}

TIndexedImage::TIndexedImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), 0) {}

uint8_t TIndexedImage::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y * width_ + x)];
}

void TIndexedImage::Set(int x, int y, uint8_t index) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y * width_ + x)] = index;
}

void TIndexedImage::Fill(int x, int y, int w, int h, uint8_t index) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, index);
}

void TIndexedImage::Blit(const TIndexedImage& from, int sx, int sy, int w, int h, int dx, int dy,
                         bool keyed) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Source pixels outside the other image read as 0, so an unkeyed copy clears the target
      // there.
      uint8_t v = from.Get(sx + i, sy + j);
      if (!keyed || v != 0) Set(dx + i, dy + j, v);
    }
}

void TIndexedImage::MirrorH(int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j)
    for (int i = 0; i < w / 2; ++i) {
      // Both pixels are read before either is written. With an odd width the middle column stays
      // put.
      uint8_t a = Get(x + i, j), b = Get(x + w - 1 - i, j);
      Set(x + i, j, b);
      Set(x + w - 1 - i, j, a);
    }
}

void TIndexedImage::Stamp(int x, int y, const std::vector<std::string_view>& rows,
                          const std::vector<std::pair<char, uint8_t>>& legend) {
  for (size_t j = 0; j < rows.size(); ++j)
    for (size_t i = 0; i < rows[j].size(); ++i) {
      char c = rows[j][i];
      for (const auto& [key, index] : legend)
        if (key == c) Set(x + static_cast<int>(i), y + static_cast<int>(j), index);
    }
}

void TIndexedImage::ShadedEllipse(int cx, int cy, int rx, int ry, const TRamp& ramp) {
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i) {
      double nx = static_cast<double>(i) / std::max(1, rx);
      double ny = static_cast<double>(j) / std::max(1, ry);
      double d = nx * nx + ny * ny;
      if (d > 1.0) continue;
      // Light from the upper left: brighter where the surface faces it.
      double light = 0.55 - 0.45 * (nx + ny) * 0.7 - 0.35 * d;
      // Rounds to the nearest shade. With 8 shades the centre has light 0.55 and gets shade 4; the
      // lower right rim goes below 0 and relies on the ramp's clamping.
      int shade = static_cast<int>(std::floor(light * ramp.Size() + 0.5));
      Set(cx + i, cy + j, ramp[shade]);
    }
}

void TIndexedImage::Ellipse(int cx, int cy, int rx, int ry, uint8_t index) {
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i) {
      double nx = static_cast<double>(i) / std::max(1, rx);
      double ny = static_cast<double>(j) / std::max(1, ry);
      if (nx * nx + ny * ny <= 1.0) Set(cx + i, cy + j, index);
    }
}

void TIndexedImage::Texture(int x, int y, int w, int h, const TRamp& ramp, uint32_t seed, int base,
                            int spread) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Of the 256 hash values, 28 darken the pixel, 29 lighten it and the other 199 keep the base
      // shade.
      uint32_t n = Hash(i, j, seed);
      int shade = base;
      if (n < 28u)
        shade = base - spread;
      else if (n > 226u)
        shade = base + spread;
      Set(x + i, y + j, ramp[shade]);
    }
}

uint32_t Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps, so negative coordinates and overflow are well defined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) & 0xFFu;
}

}  // namespace quorin::demo
