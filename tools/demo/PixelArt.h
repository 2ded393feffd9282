#pragma once
// Small toolkit for drawing the demo game's paletted pictures in code:
// an 8-bit indexed image, a palette with named colour ramps, and the few
// drawing primitives the art needs. Index 0 is always the transparent colour.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin::demo {

struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
};

// A run of palette indices from dark to light.
struct TRamp {
  std::vector<uint8_t> Index;
  uint8_t operator[](int i) const;  // clamped to the ramp
  int Size() const { return static_cast<int>(Index.size()); }
};

class TPalette {
 public:
  TPalette();  // index 0 is reserved for transparency
  uint8_t Add(TRgb colour);
  // Adds n colours blending from dark to light.
  TRamp AddRamp(TRgb dark, TRgb light, int n);
  const std::array<TRgb, 256>& Colours() const { return colours_; }
  int Count() const { return count_; }

 private:
  std::array<TRgb, 256> colours_{};
  int count_ = 1;
};

class TIndexedImage {
 public:
  TIndexedImage(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t Get(int x, int y) const;
  void Set(int x, int y, uint8_t index);  // ignores pixels outside
  void Fill(int x, int y, int w, int h, uint8_t index);
  // Copies a rectangle of another image; index 0 is skipped when keyed.
  void Blit(const TIndexedImage& from, int sx, int sy, int w, int h, int dx, int dy,
            bool keyed = true);
  // Mirrors the rectangle left to right in place.
  void MirrorH(int x, int y, int w, int h);
  // Draws rows of characters; each character is looked up in legend
  // (pairs of character and index); '.' and unknown characters are skipped.
  void Stamp(int x, int y, const std::vector<std::string_view>& rows,
             const std::vector<std::pair<char, uint8_t>>& legend);
  // A filled ellipse whose shade follows the light from the upper left.
  void ShadedEllipse(int cx, int cy, int rx, int ry, const TRamp& ramp);
  void Ellipse(int cx, int cy, int rx, int ry, uint8_t index);
  // Speckles the rectangle: each pixel takes a ramp shade from a hash.
  void Texture(int x, int y, int w, int h, const TRamp& ramp, uint32_t seed, int base, int spread);
  TPalette& Palette() { return palette_; }
  const TPalette& Palette() const { return palette_; }
  void SetPalette(const TPalette& p) { palette_ = p; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  TPalette palette_;
};

// Deterministic hash noise in 0..255 for a pixel and a seed.
uint32_t Hash(int x, int y, uint32_t seed);

}  // namespace quorin::demo
