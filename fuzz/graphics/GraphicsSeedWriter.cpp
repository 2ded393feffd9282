// Writes small valid images for the image fuzzers: PNG and XYZ through the
// writers, bitmap files assembled byte by byte.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/images/Png.h"
#include "graphics/images/Xyz.h"

namespace {

using TBytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// An existing folder is no error, so several images can share one. The temporary stream closes at
// the end of the statement, so the file is complete when Save returns.
void Save(const fs::path& folder, const std::string& name, const TBytes& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Fills the whole pixel buffer, whatever Allocate made its size, with bytes that wrap at 256:
// index 40 gives 280 + 8 = 288, stored as 32. The palette wraps too: entry 100 is 100, 155, 44, 0.
quorin::TKireloBitmap Pattern(int width, int height, int bits) {
  quorin::TKireloBitmap b;
  b.Allocate(width, height, bits);
  for (size_t i = 0; i < b.Pixels.size(); ++i) b.Pixels[i] = static_cast<uint8_t>(i * 7 + i / 5);
  for (int i = 0; i < 256; ++i)
    b.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                    static_cast<uint8_t>(i * 3), 0};
  return b;
}

// Low byte first, as bitmap headers need; bits above the sixteenth are dropped.
void Le16(TBytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Le32(TBytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}

// The pixel data starts at 14 + 40 + 16 = 70, after both headers and four palette entries. A
// negative height wraps to its two's complement form, so -2 is stored as FE FF FF FF, which marks
// rows running from the top down.
TBytes Bmp(int width, int height, uint32_t compression, const TBytes& pixels) {
  const uint32_t offset = 14 + 40 + 4 * 4;
  TBytes b = {'B', 'M'};
  Le32(b, offset + static_cast<uint32_t>(pixels.size()));
  Le32(b, 0);
  Le32(b, offset);
  Le32(b, 40);
  Le32(b, static_cast<uint32_t>(width));
  Le32(b, static_cast<uint32_t>(height));
  Le16(b, 1);
  Le16(b, 8);
  Le32(b, compression);
  for (int i = 0; i < 3; ++i) Le32(b, 0);
  // The colour count must match the four palette entries written below and the 4 * 4 in the
  // offset.
  Le32(b, 4);
  Le32(b, 0);
  for (uint8_t i = 0; i < 4; ++i) b.insert(b.end(), {uint8_t(i * 60), uint8_t(i * 20), 9, 0});
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS-FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  Save(root / "png", "indexed.png", quorin::WritePng(Pattern(9, 5, 8)));
  Save(root / "png", "colour.png", quorin::WritePng(Pattern(4, 3, 24)));
  Save(root / "xyz", "small.xyz", quorin::WriteXyz(Pattern(9, 5, 8)));
  Save(root / "xyz", "one.xyz", quorin::WriteXyz(Pattern(1, 1, 8)));
  // Three one-byte pixels are padded to four bytes, so two rows take eight.
  Save(root / "bmp", "plain.bmp", Bmp(3, 2, 0, {1, 0, 2, 0, 3, 1, 1, 0}));
  Save(root / "bmp", "topdown.bmp", Bmp(3, -2, 0, {1, 0, 2, 0, 3, 1, 1, 0}));
  // Compression 1 is run-length coding: 3 2 is three pixels of colour 2, and 0 3 starts a literal
  // run of three, followed by a 0 that pads it to an even length.
  Save(root / "bmp", "rle.bmp",
       Bmp(4, 3, 1, {3, 2, 0, 0, 0, 3, 1, 2, 3, 0, 0, 2, 1, 1, 2, 3, 0, 1}));
  return 0;
}
