/*
 * Reads and writes PNG data and converts the game's 16-bit boards to 24-bit bitmaps. ReadPng walks
 * the chunks: IHDR allocates the bitmap and creates a TPngRows on it, and each IDAT is fed to that
 * object, which inflates into a one-row buffer, undoes the row's filter and copies the result into
 * the bitmap. The inflater state lives across chunks, because a chunk may end in the middle of a
 * row. WritePng goes the other way with unfiltered rows, compressed as a whole and then cut into
 * IDAT chunks.
 */
#include "graphics/images/Png.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "graphics/images/ImageFile.h"

namespace quorin {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Packs four letters with the first one highest, the order U32Be gives, so chunk types compare as
// plain integers: "IHDR" is 0x49484452.
uint32_t ChunkType(const char* name) {
  return (static_cast<uint32_t>(name[0]) << 24) | (static_cast<uint32_t>(name[1]) << 16) |
         (static_cast<uint32_t>(name[2]) << 8) | static_cast<uint32_t>(name[3]);
}

const uint32_t kIhdr = ChunkType("IHDR");
const uint32_t kPlte = ChunkType("PLTE");
const uint32_t kIdat = ChunkType("IDAT");
const uint32_t kIend = ChunkType("IEND");

[[noreturn]] void Invalid() {
  throw EInvalidGraphic("Invalid PNG Image");
}
[[noreturn]] void Unsupported() {
  throw EInvalidGraphic("Unsupported PNG Image");
}

// Picks whichever of left (a), up (b) and up-left (c) is nearest to a + b - c. Ties go to a, then
// b, and encoders count on that order, so the comparisons must stay as they are. For 10, 20, 10
// the estimate is 20 and b is returned.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  if (pb <= pc) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>(c);
}

// Undoes the filter of one row in place; row[0] is the filter byte, prior
// the previous (already unfiltered) row, zero for the first one.
void Unfilter(uint8_t* row, const uint8_t* prior, size_t length, size_t bpp) {
  // Both pointers step over the filter byte, so the same index means the same column in both rows.
  uint8_t* p = row + 1;
  const uint8_t* up = prior + 1;
  switch (row[0]) {
    case 1:
      // Each byte builds on the restored one a pixel to its left, so the loop must run forwards;
      // the first pixel has no left neighbour and stays. Sums wrap at 256: 250 + 10 gives 4.
      for (size_t i = bpp; i < length; ++i) p[i] = static_cast<uint8_t>(p[i] + p[i - bpp]);
      break;
    case 2:
      for (size_t i = 0; i < length; ++i) p[i] = static_cast<uint8_t>(p[i] + up[i]);
      break;
    case 3:
      for (size_t i = 0; i < length; ++i) {
        const int left = i >= bpp ? p[i - bpp] : 0;
        // The sum is formed as an int, so its carry survives the halving: 255 and 255 average to
        // 255.
        p[i] = static_cast<uint8_t>(p[i] + ((left + up[i]) >> 1));
      }
      break;
    case 4:
      for (size_t i = 0; i < length; ++i) {
        const int left = i >= bpp ? p[i - bpp] : 0;
        const int upLeft = i >= bpp ? up[i - bpp] : 0;
        p[i] = static_cast<uint8_t>(p[i] + Paeth(left, up[i], upLeft));
      }
      break;
    // Filter 0 means the row is stored as it is; unknown filter numbers are treated alike.
    default:
      break;
  }
}

// Owns one zlib inflate state. Copying is deleted because two copies would both end the same
// state.
struct TInflater {
  z_stream Z{};
  TInflater() {
    if (inflateInit(&Z) != Z_OK) throw EZlibError();
  }
  ~TInflater() { inflateEnd(&Z); }
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;
};

// Row-by-row decoding of the image data, fed one IDAT chunk at a time.
class TPngRows {
 public:
  // The bitmap must already be allocated, since the row length is its stride, and must outlive
  // this object, which keeps a reference. Each buffer has one byte more for the filter number; the
  // zeroed previous_ stands in for the row above the first.
  TPngRows(TKireloBitmap& bitmap, size_t bpp)
      : bitmap_(bitmap),
        bpp_(bpp),
        length_(bitmap.Stride()),
        current_(length_ + 1, 0),
        previous_(length_ + 1, 0) {}

  // Finished when all rows are stored or the stream has ended; Feed ignores later data. Rows a
  // short stream never delivers keep what Allocate put there.
  bool Done() const { return row_ >= bitmap_.Height || ended_; }
  // True while a row has been started but not finished.
  bool MidRow() const { return filled_ > 0; }

  void Feed(std::span<const uint8_t> data) {
    if (Done()) return;
    z_stream& z = inflater_.Z;
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    while (!Done()) {
      // Output is limited to the rest of the current row, so inflate stops at its end and the row
      // is unfiltered before the next begins. If a chunk gives 5 bytes of a 13-byte row, filled_
      // stays 5 and the next chunk continues there.
      z.next_out = current_.data() + filled_;
      z.avail_out = static_cast<uInt>(current_.size() - filled_);
      const int result = inflate(&z, Z_NO_FLUSH);
      const size_t produced = current_.size() - filled_ - z.avail_out;
      filled_ += produced;
      // Comes before the result is examined, because the last row can arrive together with
      // Z_STREAM_END.
      if (filled_ == current_.size()) FinishRow();
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && z.avail_in == 0)) {
        break;  // needs the next chunk
      } else if (result != Z_OK) {
        throw EZlibError();
      }
    }
    // The input belongs to the caller and may be gone by the next call.
    z.next_in = nullptr;
    z.avail_in = 0;
  }

 private:
  void FinishRow() {
    Unfilter(current_.data(), previous_.data(), length_, bpp_);
    std::memcpy(bitmap_.Row(row_), current_.data() + 1, length_);
    // The finished row becomes the prior one without a copy; the older buffer is reused for the
    // next row.
    current_.swap(previous_);
    filled_ = 0;
    ++row_;
  }

  TKireloBitmap& bitmap_;
  size_t bpp_;
  // Must stay declared before the two buffers, whose sizes are initialised from it.
  size_t length_;
  std::vector<uint8_t> current_;
  std::vector<uint8_t> previous_;
  TInflater inflater_;
  size_t filled_ = 0;
  int row_ = 0;
  bool ended_ = false;
};

}  // namespace

std::optional<TImageSize> PngSize(std::span<const uint8_t> head) {
  // 24 bytes are the signature (8), chunk length (4), type (4), width (4) and height (4).
  if (head.size() < 24 || std::memcmp(head.data(), kSignature, 8) != 0) return std::nullopt;
  TByteReader in(head.subspan(8));
  in.U32Be();  // length
  if (in.U32Be() != kIhdr) return std::nullopt;
  const int64_t width = in.U32Be();
  return TImageSize{width, in.U32Be()};
}

TKireloBitmap ReadPng(std::span<const uint8_t> bytes) {
  TByteReader in(bytes);
  if (in.Remaining() < 8 || std::memcmp(in.Take(8).data(), kSignature, 8) != 0) Invalid();

  TKireloBitmap bitmap;
  // Kept beside the bitmap so that a PLTE ahead of IHDR is not lost: the IHDR branch copies it in
  // after allocating.
  TKireloPalette palette{};
  // Empty until IHDR has been seen, which is how a second IHDR, image data before it, or a file
  // without it is noticed.
  std::optional<TPngRows> rows;
  bool midRowExpected = false;
  for (;;) {
    // Only IEND or an exception leaves this loop; a file that stops without IEND fails in these
    // reads. The length is compared in 64 bits below, as 0xFFFFFFFF + 4 would wrap to 3 in 32.
    const uint32_t length = in.U32Be();
    const uint32_t type = in.U32Be();
    // The length is checked against what is left before anything is read.
    if (static_cast<uint64_t>(length) + 4 > in.Remaining()) throw EImageReadError();
    // Once image data stops inside a row, the next chunk has to be IDAT; between whole rows other
    // chunks are tolerated.
    if (midRowExpected && type != kIdat) Invalid();
    const auto data = in.Take(length);
    in.Skip(4);  // checksum, not verified
    if (type == kIhdr) {
      if (rows || length != 13) Invalid();
      TByteReader h(data);
      const uint32_t width = h.U32Be(), height = h.U32Be();
      const uint8_t depth = h.U8(), colourType = h.U8();
      h.Skip(2);  // compression and filter method
      const uint8_t interlace = h.U8();
      int bits = 0;
      if (colourType == 2 && depth == 8)
        bits = 24;
      else if (colourType == 3 && depth == 8)
        bits = 8;
      else
        Unsupported();
      if (interlace != 0) Unsupported();
      if (width == 0 || height == 0) Invalid();
      // Checked before the casts to int and the allocation, with the product taken in 64 bits.
      if (width > 0x7FFFFFFF || height > 0x7FFFFFFF ||
          static_cast<uint64_t>(width) * height > static_cast<uint64_t>(kMaxImagePixels))
        Invalid();
      bitmap.Allocate(static_cast<int>(width), static_cast<int>(height), bits);
      bitmap.Palette = palette;
      rows.emplace(bitmap, static_cast<size_t>(bits / 8));
    } else if (type == kPlte) {
      if (length > 768) Invalid();
      // Starting from an empty palette keeps a shorter second PLTE from leaving entries of the
      // first.
      palette = TKireloPalette{};
      // An incomplete last triple is dropped: 8 bytes give two entries.
      for (uint32_t i = 0; i + 3 <= length; i += 3)
        palette[i / 3] = TKireloPaletteEntry{data[i], data[i + 1], data[i + 2], 0};
      bitmap.Palette = palette;
    } else if (type == kIdat) {
      if (!rows) Invalid();
      rows->Feed(data);
      midRowExpected = !rows->Done() && rows->MidRow();
    } else if (type == kIend) {
      if (length != 0) Invalid();
      break;
    }
  }
  if (!rows) Invalid();
  return bitmap;
}

namespace {

void PutU32Be(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
  PutU32Be(out, static_cast<uint32_t>(length));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  // The checksum covers type and data but not the length field, hence the start taken after it.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(length + 4));
  PutU32Be(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> WritePng(const TKireloBitmap& bitmap,
                              std::optional<uint8_t> transparentIndex) {
  const bool indexed = bitmap.BitsPerPixel == 8;
  if ((!indexed && bitmap.BitsPerPixel != 24) || bitmap.Empty() ||
      bitmap.Pixels.size() < bitmap.Stride() * static_cast<size_t>(bitmap.Height))
    Invalid();
  std::vector<uint8_t> out(kSignature, kSignature + 8);
  uint8_t header[13] = {};
  for (int i = 0; i < 4; ++i) {
    // Big-endian bytes: a width of 640 becomes 0, 0, 2, 128.
    header[i] = static_cast<uint8_t>(static_cast<uint32_t>(bitmap.Width) >> (24 - 8 * i));
    header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(bitmap.Height) >> (24 - 8 * i));
  }
  header[8] = 8;
  // Colour type 3 is indexed, 2 is true colour. The last three bytes stay 0: standard compression
  // and filtering, no interlacing.
  header[9] = indexed ? 3 : 2;
  PutChunk(out, "IHDR", header, sizeof header);
  if (indexed) {
    uint8_t plte[768];
    for (int i = 0; i < 256; ++i) {
      plte[i * 3] = bitmap.Palette[i].Red;
      plte[i * 3 + 1] = bitmap.Palette[i].Green;
      plte[i * 3 + 2] = bitmap.Palette[i].Blue;
    }
    PutChunk(out, "PLTE", plte, sizeof plte);
    if (transparentIndex) {
      // Alpha of the entries up to the transparent one; later ones are opaque.
      std::vector<uint8_t> alpha(*transparentIndex + 1u, 255);
      // The last entry belongs to the index itself: for index 5 the bytes are five times 255, then
      // 0.
      alpha.back() = 0;
      PutChunk(out, "tRNS", alpha.data(), alpha.size());
    }
  }

  const size_t stride = bitmap.Stride();
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<size_t>(bitmap.Height));
  for (int y = 0; y < bitmap.Height; ++y) {
    // Filter number 0, so the row follows unchanged.
    raw.push_back(0);
    raw.insert(raw.end(), bitmap.Row(y), bitmap.Row(y) + stride);
  }
  const std::vector<uint8_t> packed = Deflate(raw);
  const size_t produced = packed.size();
  constexpr size_t kIdatSize = 65536;
  // The cuts may fall anywhere in the stream: 150000 bytes become chunks of 65536, 65536 and
  // 18928.
  for (size_t at = 0; at < produced; at += kIdatSize)
    PutChunk(out, "IDAT", packed.data() + at, std::min(kIdatSize, produced - at));
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

TKireloBitmap BoardToBitmap(const TKireloBoard& board) {
  TKireloBitmap bitmap;
  bitmap.Allocate(board.Width(), board.Height(), 24);
  for (int y = 0; y < board.Height(); ++y) {
    const uint16_t* src = board.ScanLine(y);
    uint8_t* dst = bitmap.Row(y);
    for (int x = 0; x < board.Width(); ++x) {
      // Pixels hold 5 bits of red, 6 of green and 5 of blue, from the top down. Repeating the top
      // bits maps full intensity to 255 (31 gives 248 | 7) and keeps 0 at 0.
      const int r = src[x] >> 11, g = (src[x] >> 5) & 63, b = src[x] & 31;
      dst[x * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
      dst[x * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      dst[x * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    }
  }
  return bitmap;
}

}  // namespace quorin
