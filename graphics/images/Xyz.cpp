/*
 * Converts between XYZ bytes and 8-bit bitmaps. Reading checks the header, inflates palette and
 * indices with one call into a buffer of their exact size, then splits that buffer into the
 * bitmap; writing builds the same layout, compresses it with Deflate and puts the 8-byte header in
 * front. XyzSize looks at the header alone.
 */
#include "graphics/images/Xyz.h"

#include <zlib.h>

#include <cstring>

#include "graphics/images/ImageFile.h"

namespace quorin {

namespace {

// Ends the inflation also when an error leaves the reader.
struct TInflateGuard {
  z_stream* Stream;
  ~TInflateGuard() { inflateEnd(Stream); }
};

}  // namespace

std::optional<TImageSize> XyzSize(std::span<const uint8_t> head) {
  if (head.size() < 8 || std::memcmp(head.data(), "XYZ1", 4) != 0) return std::nullopt;
  // Low byte first: 0x40, 0x01 is 320.
  return TImageSize{head[4] | (head[5] << 8), head[6] | (head[7] << 8)};
}

TKireloBitmap ReadXyz(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  const auto signature = in.Take(4);
  if (std::memcmp(signature.data(), "XYZ1", 4) != 0) throw EInvalidGraphic("Invalid XYZ Image");
  const int width = in.U16Le();
  const int height = in.U16Le();
  // The pixel limit is applied before the output buffer is allocated, as the header alone decides
  // its size.
  if (static_cast<int64_t>(width) * height > kMaxImagePixels)
    throw EInvalidGraphic("Invalid XYZ Image");

  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw EZlibError();
  // Created only after inflateInit succeeded, and declared after z so that it is destroyed while z
  // still exists.
  TInflateGuard guard{&z};
  // Zero-filled because a stream may end properly before filling it; the indices or palette bytes
  // it did not give then read as 0.
  std::vector<uint8_t> out(768 + static_cast<size_t>(width) * height, 0);
  const auto input = in.Take(in.Remaining());
  z.next_in = const_cast<Bytef*>(input.data());
  z.avail_in = static_cast<uInt>(input.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&z, Z_FINISH);
  // A full output buffer is success even when the stream goes on; a stream
  // that stops short of it without ending properly is corrupt.
  const bool ok =
      result == Z_STREAM_END || ((result == Z_BUF_ERROR || result == Z_OK) && z.avail_out == 0);
  if (!ok) throw EZlibError();

  TKireloBitmap bitmap;
  bitmap.Allocate(width, height, 8);
  for (int i = 0; i < 256; ++i)
    bitmap.Palette[i] = TKireloPaletteEntry{out[i * 3], out[i * 3 + 1], out[i * 3 + 2], 0};
  // Without pixels data() may be null, which memcpy must not be given.
  if (!bitmap.Pixels.empty())
    std::memcpy(bitmap.Pixels.data(), out.data() + 768, bitmap.Pixels.size());
  return bitmap;
}

std::vector<uint8_t> WriteXyz(const TKireloBitmap& bitmap) {
  // The header has 16 bits for each side, so larger sizes cannot be written; the pixel count is
  // checked because the copy below trusts the dimensions.
  if (bitmap.BitsPerPixel != 8 || bitmap.Width < 0 || bitmap.Height < 0 || bitmap.Width > 0xFFFF ||
      bitmap.Height > 0xFFFF ||
      bitmap.Pixels.size() < bitmap.Stride() * static_cast<size_t>(bitmap.Height))
    throw EInvalidGraphic("Invalid XYZ Image");
  // The 768 palette bytes come first, then the indices, matching the offsets ReadXyz uses.
  std::vector<uint8_t> raw(768 + static_cast<size_t>(bitmap.Width) * bitmap.Height);
  for (int i = 0; i < 256; ++i) {
    raw[i * 3] = bitmap.Palette[i].Red;
    raw[i * 3 + 1] = bitmap.Palette[i].Green;
    raw[i * 3 + 2] = bitmap.Palette[i].Blue;
  }
  std::memcpy(raw.data() + 768, bitmap.Pixels.data(), raw.size() - 768);

  const std::vector<uint8_t> packed = Deflate(raw);
  const size_t produced = packed.size();

  std::vector<uint8_t> file(8 + produced);
  const uint8_t header[8] = {'X',
                             'Y',
                             'Z',
                             '1',
                             static_cast<uint8_t>(bitmap.Width & 0xFF),
                             static_cast<uint8_t>(bitmap.Width >> 8),
                             static_cast<uint8_t>(bitmap.Height & 0xFF),
                             static_cast<uint8_t>(bitmap.Height >> 8)};
  std::memcpy(file.data(), header, 8);
  std::memcpy(file.data() + 8, packed.data(), produced);
  return file;
}

}  // namespace quorin
