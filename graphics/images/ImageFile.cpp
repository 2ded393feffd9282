#include "graphics/images/ImageFile.h"

#include <cstring>
#include <optional>

#include "base/AssetLookup.h"
#include "base/FileSystem.h"
#include "graphics/images/Bmp.h"
#include "graphics/images/Png.h"
#include "graphics/images/Xyz.h"

namespace quorin {

void TByteReader::Seek(size_t position) {
  if (position > bytes_.size()) throw EImageReadError();
  position_ = position;
}

void TByteReader::Skip(size_t count) {
  if (count > Remaining()) throw EImageReadError();
  position_ += count;
}

uint8_t TByteReader::U8() {
  if (Remaining() < 1) throw EImageReadError();
  return bytes_[position_++];
}

uint16_t TByteReader::U16Le() {
  const auto b = Take(2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TByteReader::U32Le() {
  const auto b = Take(4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint32_t TByteReader::U32Be() {
  const auto b = Take(4);
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

std::span<const uint8_t> TByteReader::Take(size_t count) {
  if (count > Remaining()) throw EImageReadError();
  const auto part = bytes_.subspan(position_, count);
  position_ += count;
  return part;
}

TKireloBitmap DecodeImage(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  static constexpr uint8_t kXyz[4] = {'X', 'Y', 'Z', '1'};
  TKireloBitmap bitmap;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0)
    bitmap = ReadPng(bytes);
  else if (bytes.size() >= 4 && std::memcmp(bytes.data(), kXyz, 4) == 0)
    bitmap = ReadXyz(bytes);
  else
    bitmap = ReadBmp(bytes);
  if (bitmap.Empty()) throw EInvalidGraphic(kInvalidImageText);
  return bitmap;
}

namespace {

// Enough for the headers of every format (a BMP's go up to byte 138).
constexpr size_t kHeadBytes = 138;

// The most bytes an image file of that many pixels takes: rows of up to 4
// bytes a pixel with their padding (BMP) or filter bytes and stored deflate
// blocks (PNG), and room for headers, palettes and other chunks.
uint64_t MaxImageFileBytes(int64_t pixels) {
  return 8 * static_cast<uint64_t>(pixels) + (uint64_t{1} << 20);
}

}  // namespace

TKireloBitmap LoadImageFile(const std::string& path) {
  const auto head = FileSystem().ReadFileStart(path, kHeadBytes);
  if (!head) return DecodeImage(ReadFileBytes(path));  // raises the error naming the file
  std::optional<TImageSize> size = PngSize(*head);
  if (!size) size = XyzSize(*head);
  if (!size) size = BmpSize(*head);
  // A PNG whose first chunk is not IHDR may still be read: its size shows
  // only then.
  const bool png = head->size() >= 4 && std::memcmp(head->data(), "\x89PNG", 4) == 0;
  if (!size && png) size = TImageSize{kMaxImagePixels, 1};
  // No header, or one over the pixel limit: the decoder refuses the head
  // with its own error (a file as short as the head is decoded whole).
  if (!size || size->Width < 0 || size->Height < 0 || size->Width * size->Height > kMaxImagePixels)
    return DecodeImage(*head);
  return DecodeImage(ReadFileBytes(path, MaxImageFileBytes(size->Width * size->Height)));
}

}  // namespace quorin
