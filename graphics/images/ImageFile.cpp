#include "graphics/images/ImageFile.h"

#include <cstring>

#include "base/AssetLookup.h"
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

TKireloBitmap LoadImageFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return DecodeImage(bytes);
}

}  // namespace quorin
