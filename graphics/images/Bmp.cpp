/*
 * Turns the bytes of a Windows bitmap into a bitmap in memory, or reports only its size. Both
 * entry points go through ReadInfoHeader, which brings two header layouts into one struct. ReadBmp
 * then checks the sizes, allocates, and passes one byte reader on to the palette reader and to one
 * of two row readers. The palette begins where the info header ended, so it has to be read before
 * the seek to the pixels.
 */
#include "graphics/images/Bmp.h"

#include <algorithm>
#include <cstring>

#include "graphics/images/ImageFile.h"

namespace quorin {

namespace {

[[noreturn]] void Invalid() {
  throw EInvalidGraphic(kInvalidImageText);
}

struct TBmpHeader {
  int64_t Width = 0;
  int64_t Height = 0;  // negative: rows stored top row first
  int BitCount = 0;
  uint32_t Compression = 0;
  uint32_t ColoursUsed = 0;
  int PaletteEntrySize = 4;
};

TBmpHeader ReadInfoHeader(TByteReader& in) {
  const uint32_t size = in.U32Le();
  TBmpHeader h;
  if (size == 12) {
    h.Width = in.U16Le();
    h.Height = in.U16Le();
    in.U16Le();  // planes
    h.BitCount = in.U16Le();
    h.PaletteEntrySize = 3;
  } else if (size == 40 || size == 108 || size == 124) {
    h.Width = static_cast<int32_t>(in.U32Le());
    h.Height = static_cast<int32_t>(in.U32Le());
    in.U16Le();  // planes
    h.BitCount = in.U16Le();
    h.Compression = in.U32Le();
    in.Skip(12);  // image size, resolution
    h.ColoursUsed = in.U32Le();
    // 36 bytes of the header are consumed by now, its size field included, so this leaves the
    // reader just behind the header, where ReadPalette starts.
    in.Skip(size - 36);  // important colours and the later header fields
  } else {
    Invalid();
  }
  return h;
}

// Palette entries as blue, green, red (and a reserved byte); entries the
// file does not hold stay black.
void ReadPalette(TByteReader& in, const TBmpHeader& h, size_t pixelOffset, TKireloPalette& out) {
  size_t count = h.ColoursUsed == 0 || h.ColoursUsed > 256 ? 256 : h.ColoursUsed;
  // A pixel offset that lies before the palette is raised to the current position, which makes the
  // room 0 instead of letting the subtraction wrap. With a 40-byte header the palette starts at
  // 54, so an offset of 118 leaves 64 bytes, or 16 entries of 4.
  const size_t end = std::max(pixelOffset, in.Position());
  const size_t room = (std::min(end, in.Position() + in.Remaining()) - in.Position()) /
                      static_cast<size_t>(h.PaletteEntrySize);
  count = std::min(count, room);
  for (size_t i = 0; i < count; ++i) {
    const auto e = in.Take(static_cast<size_t>(h.PaletteEntrySize));
    out[i] = TKireloPaletteEntry{e[2], e[1], e[0], 0};
  }
}

void ReadUncompressed(TByteReader& in, TKireloBitmap& bitmap, bool bottomUp) {
  // Rows are padded to a multiple of 4 bytes: a width of 5 gives 8.
  const size_t stride = (static_cast<size_t>(bitmap.Width) + 3) & ~size_t{3};
  for (int r = 0; r < bitmap.Height; ++r) {
    // The last row is taken without its padding, which the file may lack; the length check in
    // ReadBmp counts it the same way.
    const auto row = in.Take(r + 1 == bitmap.Height ? static_cast<size_t>(bitmap.Width) : stride);
    std::memcpy(bitmap.Row(bottomUp ? bitmap.Height - 1 - r : r), row.data(),
                static_cast<size_t>(bitmap.Width));
  }
}

void ReadRle8(TByteReader& in, TKireloBitmap& bitmap, bool bottomUp) {
  int64_t x = 0, y = 0;
  auto put = [&](uint8_t index) {
    if (x >= 0 && x < bitmap.Width && y >= 0 && y < bitmap.Height)
      bitmap.Row(static_cast<int>(bottomUp ? bitmap.Height - 1 - y : y))[x] = index;
    // x advances outside the bitmap too, so a run that crosses the right edge is clipped and does
    // not continue on the next row.
    ++x;
  };
  // A file that ends without the end-of-bitmap code keeps what it gave.
  while (in.Remaining() >= 2 && y < bitmap.Height) {
    const uint8_t count = in.U8();
    const uint8_t value = in.U8();
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (in.Remaining() < 2) break;
      // Both steps are unsigned, so the position only moves right and onward; the pixels passed
      // over keep what Allocate left there.
      x += in.U8();
      y += in.U8();
    } else {
      if (in.Remaining() < value) break;
      const auto run = in.Take(value);
      for (uint8_t index : run) put(index);
      // Literal runs are padded to an even length: 3 indices take 4 bytes. The pad byte may be
      // absent at the end of the data.
      if ((value & 1) && in.Remaining() > 0) in.Skip(1);
    }
  }
}

}  // namespace

std::optional<TImageSize> BmpSize(std::span<const uint8_t> head) {
  try {
    TByteReader in(head);
    if (in.Remaining() < 2 || head[0] != 'B' || head[1] != 'M') return std::nullopt;
    in.Skip(14);
    const TBmpHeader h = ReadInfoHeader(in);
    return TImageSize{h.Width, h.Height < 0 ? -h.Height : h.Height};
  } catch (const EQuorinError&) {
    return std::nullopt;
  }
}

TKireloBitmap ReadBmp(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  if (in.Remaining() < 2 || bytes[0] != 'B' || bytes[1] != 'M') Invalid();
  // The offset field is at byte 10; after it the reader stands at 14, where the info header
  // begins.
  in.Skip(10);
  const uint32_t pixelOffset = in.U32Le();
  const TBmpHeader h = ReadInfoHeader(in);
  const bool bottomUp = h.Height > 0;
  const int64_t width = h.Width, height = bottomUp ? h.Height : -h.Height;
  if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) Invalid();

  TKireloBitmap bitmap;
  if (h.BitCount != 8) {
    // Only the size: the sheet refuses anything but 8 bits.
    bitmap.Width = static_cast<int>(width);
    bitmap.Height = static_cast<int>(height);
    bitmap.BitsPerPixel = h.BitCount;
    return bitmap;
  }
  if (h.Compression != 0 && h.Compression != 1) Invalid();
  // Uncompressed rows must all be there before the image is allocated.
  const uint64_t stride = (static_cast<uint64_t>(width) + 3) & ~uint64_t{3};
  if (h.Compression == 0 &&
      (pixelOffset > bytes.size() ||
       stride * static_cast<uint64_t>(height - 1) + static_cast<uint64_t>(width) >
           bytes.size() - pixelOffset))
    throw EImageReadError();
  bitmap.Allocate(static_cast<int>(width), static_cast<int>(height), 8);
  ReadPalette(in, h, pixelOffset, bitmap.Palette);
  // An offset beyond the data raises EImageReadError here, which RLE8 files rely on because the
  // length check above covers uncompressed ones only.
  in.Seek(pixelOffset);
  if (h.Compression == 1)
    ReadRle8(in, bitmap, bottomUp);
  else
    ReadUncompressed(in, bitmap, bottomUp);
  return bitmap;
}

}  // namespace quorin
