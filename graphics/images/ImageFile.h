#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/images/Bitmap.h"

namespace quorin {

// Decodes image bytes by their first bytes, never by a file name: 0x89 "PNG"
// is PNG, "XYZ1" is XYZ, anything else is read as BMP. An empty result is
// EInvalidGraphic.
TKireloBitmap DecodeImage(std::span<const uint8_t> bytes);

// Reads the file and decodes it as DecodeImage does. The header is checked
// first: without one, or with more pixels than decoders take, the file is
// refused from its first bytes; a file larger than an image of its size can
// be is refused unread. A file that cannot be read raises the file-reading
// error that names it.
TKireloBitmap LoadImageFile(const std::string& path);

// Little byte reader shared by the decoders: every read past the end raises
// EImageReadError.
class TByteReader {
 public:
  explicit TByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  void Seek(size_t position);
  void Skip(size_t count);
  uint8_t U8();
  uint16_t U16Le();
  uint32_t U32Le();
  uint32_t U32Be();
  std::span<const uint8_t> Take(size_t count);

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace quorin
