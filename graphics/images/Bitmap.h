#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "base/Errors.h"

namespace quorin {

// A decoded picture is refused (bad signature, bad header, not 8-bit where
// 8 bits are needed, empty).
class EInvalidGraphic : public EQuorinError {
 public:
  using EQuorinError::EQuorinError;
};

// zlib failed to start or reported corrupt data.
class EZlibError : public EQuorinError {
 public:
  EZlibError() : EQuorinError("Zlib Error") {}
};

// The data ends before the image does.
class EImageReadError : public EQuorinError {
 public:
  EImageReadError() : EQuorinError("Stream read error") {}
};

inline constexpr const char* kInvalidImageText = "Invalid image";

struct TKireloPaletteEntry {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Flags = 0;
  bool operator==(const TKireloPaletteEntry&) const = default;
};
using TKireloPalette = std::array<TKireloPaletteEntry, 256>;

// A decoded image as the decoders hand it over: 8 bits per pixel (palette
// indices with a 256-entry palette) or 24 (red, green, blue per pixel), top
// row first, rows of Stride() bytes without padding. A bitmap of another
// depth carries only its size: it exists to be refused.
struct TKireloBitmap {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 8;
  std::vector<uint8_t> Pixels;
  TKireloPalette Palette{};

  bool Empty() const { return Width <= 0 || Height <= 0; }
  size_t Stride() const { return static_cast<size_t>(Width) * (BitsPerPixel == 24 ? 3 : 1); }
  // Sets the size and depth and zero-fills the pixels.
  void Allocate(int width, int height, int bitsPerPixel);
  uint8_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Stride(); }
};

// Decoders refuse images of more pixels than this (a few bytes of header
// must not make the program allocate gigabytes).
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 24;

// Width and height as an image file's header gives them.
struct TImageSize {
  int64_t Width = 0;
  int64_t Height = 0;
};

// The bytes as one zlib stream at the default level (the writers' image
// data); EZlibError when zlib fails.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw);

}  // namespace quorin
