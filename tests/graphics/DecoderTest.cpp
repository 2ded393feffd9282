/*
 * Feeds small hand-built PNG, XYZ and BMP files to the decoders and to the sheets that load them,
 * and compares pixels, palettes and error types. The bytes come from the shared test builders plus
 * the local XYZ and BMP builders, and the filtered rows and their expected pixels are reused by
 * the PNG tests. Reader tests call one decoder directly, the refusal table goes through the format
 * detection of DecodeImage, and writer tests read their output back. The last group writes files
 * into a temporary folder and loads them through a sheet, checking clearing, error reporting and
 * how much is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "base/AssetLookup.h"
#include "graphics/Sheet.h"
#include "graphics/images/Bmp.h"
#include "graphics/images/ImageFile.h"
#include "graphics/images/Png.h"
#include "graphics/images/Xyz.h"
#include "tests/support/CountingFileSystem.h"
#include "tests/support/ImageBytes.h"

namespace quorin {
namespace {

using test::Deflate;
using test::Ihdr;
using test::MakePng;
using test::PutBe32;
using test::PutChunk;
using test::PutLe16;
using test::PutLe32;
using test::TBytes;

// The pixel bytes as the decoders leave them: top row first, no row padding, one byte per pixel at
// depth 8 and three at depth 24.
std::vector<uint8_t> Rows(const TKireloBitmap& b) {
  return b.Pixels;
}

// 3 x 6 indexed image whose rows use filters None, Sub, Up, Average, Paeth
// and an unknown filter 7 (left as it is). Filtered by hand.
const TBytes kFilteredRows = {0, 10, 20, 30, 1, 11,  11, 11, 2, 1, 2, 3,
                              3, 7,  8,  8,  4, 187, 61, 34, 7, 9, 9, 9};
// Average adds half of left plus above, rounded down: 8 + (13 + 24) / 2 = 26. The Paeth row uses
// each of the three predictors once: 187 + 13 (above) = 200, 61 + 200 (left) = 261, which wraps to
// 5, and 34 + 26 (above left) = 60. Changing a byte here or in the filtered rows changes all later
// pixels that are predicted from it.
const TBytes kExpectedPixels = {10, 20, 30, 11,  22, 33, 12, 24, 36,
                                13, 26, 39, 200, 5,  60, 9,  9,  9};

// Entry i is (i, 2i, 3i), so a swapped channel or a shifted entry shows up in a comparison. It is
// shorter than 256 entries on purpose: the reader has to fill up the rest.
TBytes SixteenColourPalette() {
  TBytes plte;
  for (int i = 0; i < 16; ++i)
    plte.insert(plte.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
  return plte;
}

// Entry 15 is the last one in the file, and 16 and 255 are the two ends of the part that must come
// out as default entries.
TEST(PngReader, UndoesAllFiveFiltersAndPadsThePalette) {
  const TKireloBitmap b =
      ReadPng(MakePng(Ihdr(3, 6, 8, 3), SixteenColourPalette(), Deflate(kFilteredRows)));
  EXPECT_EQ(b.Width, 3);
  EXPECT_EQ(b.Height, 6);
  EXPECT_EQ(b.BitsPerPixel, 8);
  EXPECT_EQ(Rows(b), kExpectedPixels);
  EXPECT_EQ(b.Palette[15], (TKireloPaletteEntry{15, 30, 45, 0}));
  EXPECT_EQ(b.Palette[16], (TKireloPaletteEntry{}));
  EXPECT_EQ(b.Palette[255], (TKireloPaletteEntry{}));
}

// Sub adds the byte one whole pixel back, here three bytes: 10 + 5, 20 + 5, 30 + 5. Stepping back
// a single byte would add 30 to the first 5 and give 35 instead of 15.
TEST(PngReader, TrueColourWithSubFilterUsesThreeBytesPerPixel) {
  const TBytes raw = {1, 10, 20, 30, 5, 5, 5};
  const TKireloBitmap b = ReadPng(MakePng(Ihdr(2, 1, 8, 2), {}, Deflate(raw)));
  EXPECT_EQ(b.BitsPerPixel, 24);
  EXPECT_EQ(Rows(b), (std::vector<uint8_t>{10, 20, 30, 15, 25, 35}));
}

// Chunk borders carry no meaning in the image data, so the reader must keep its inflate and row
// state from one IDAT to the next. The fixed seed makes the rounds repeatable.
TEST(PngReader, ImageDataSplitAnywhereDecodesTheSame) {
  const TBytes z = Deflate(kFilteredRows);
  std::mt19937 random(1234);
  for (int round = 0; round < 200; ++round) {
    std::vector<size_t> cuts;
    const int count = static_cast<int>(random() % 8);
    // The modulus is one more than the size, so a cut may fall at the very start or the very end,
    // and cuts may repeat.
    for (int i = 0; i < count; ++i) cuts.push_back(random() % (z.size() + 1));
    // The cuts are drawn in random order but are offsets into one stream, so they are put in
    // ascending order before the file is built.
    std::sort(cuts.begin(), cuts.end());
    SCOPED_TRACE(::testing::PrintToString(cuts));
    const TKireloBitmap b = ReadPng(MakePng(Ihdr(3, 6, 8, 3), {}, z, cuts));
    // ASSERT stops at the first bad round, and the trace above prints the cuts that caused it.
    ASSERT_EQ(Rows(b), kExpectedPixels);
  }
  // The last chunk holds only the end of the zlib stream (its checksum).
  EXPECT_EQ(Rows(ReadPng(MakePng(Ihdr(3, 6, 8, 3), {}, z, {z.size() - 4}))), kExpectedPixels);
}

// The extra chunks stand before and after the complete image data and are passed over. The same
// tEXt chunk in the middle of a row is refused, see the table in RefuseBadFiles. There is no PLTE
// either, which the reader accepts for an indexed image.
TEST(PngReader, SkipsOtherChunksBetweenRows) {
  TBytes png = test::PngSignature();
  PutChunk(png, "IHDR", Ihdr(3, 6, 8, 3));
  PutChunk(png, "tEXt", {'a', 0, 'b'});
  PutChunk(png, "IDAT", Deflate(kFilteredRows));
  PutChunk(png, "tIME", {1, 2, 3, 4, 5, 6, 7});
  PutChunk(png, "IEND", {});
  EXPECT_EQ(Rows(ReadPng(png)), kExpectedPixels);
}

// The image data stored uncompressed (zlib level 0), so that byte offsets in
// it are offsets in the rows: header 2 bytes, block header 5, then the rows.
TBytes StoredRows() {
  // compress2 takes the buffer size in and hands the used size back through the same variable, so
  // the buffer starts at the upper bound and is cut down afterwards. The 24 row bytes give 2 + 5 +
  // 24 + 4 (checksum) = 35.
  uLongf size = compressBound(static_cast<uLong>(kFilteredRows.size()));
  TBytes out(size);
  compress2(out.data(), &size, kFilteredRows.data(), static_cast<uLong>(kFilteredRows.size()), 0);
  out.resize(size);
  return out;
}

// One bad file and the error it must raise. The bytes are built by a function, so that building
// happens inside the trace that names the case.
struct TRefusal {
  const char* Name;
  std::function<TBytes()> Make;
  std::string Message;  // empty: EImageReadError
};

// Runs each case through DecodeImage, so the choice of format is tested along with the decoder. An
// empty message asks for the type EImageReadError; otherwise the text must match exactly.
TEST(Decoders, RefuseBadFiles) {
  const TBytes z = Deflate(kFilteredRows);
  // PNG variants that are legal but not handled (grey, alpha, other depths, interlacing) expect
  // "Unsupported", broken structure expects "Invalid", and PNG data that runs out expects
  // EImageReadError. The long PLTE has 771 bytes, which is 257 entries: divisible by three, but
  // one entry more than 8-bit indices can address.
  const TRefusal cases[] = {
      {"png signature",
       [] {
         TBytes b = MakePng(Ihdr(3, 6, 8, 3), {}, Deflate(kFilteredRows));
         // The first bytes still look like a PNG, so the expected message is that of the PNG
         // reader and not the one for an unknown format.
         b[5] = 'Q';
         return b;
       },
       "Invalid PNG Image"},
      {"grey", [&] { return MakePng(Ihdr(3, 6, 8, 0), {}, z); }, "Unsupported PNG Image"},
      {"grey with alpha", [&] { return MakePng(Ihdr(3, 6, 8, 4), {}, z); },
       "Unsupported PNG Image"},
      {"rgba", [&] { return MakePng(Ihdr(3, 6, 8, 6), {}, z); }, "Unsupported PNG Image"},
      {"indexed 4 bits", [&] { return MakePng(Ihdr(3, 6, 4, 3), {}, z); }, "Unsupported PNG Image"},
      {"true colour 16 bits", [&] { return MakePng(Ihdr(3, 6, 16, 2), {}, z); },
       "Unsupported PNG Image"},
      {"interlaced", [&] { return MakePng(Ihdr(3, 6, 8, 3, 1), {}, z); }, "Unsupported PNG Image"},
      {"long IHDR",
       [&] {
         TBytes h = Ihdr(3, 6, 8, 3);
         // IHDR has a fixed length of 13 bytes; this makes it 14.
         h.push_back(0);
         return MakePng(h, {}, z);
       },
       "Invalid PNG Image"},
      {"long PLTE", [&] { return MakePng(Ihdr(3, 6, 8, 3), TBytes(771, 1), z); },
       "Invalid PNG Image"},
      {"IDAT before IHDR",
       [&] {
         TBytes b = test::PngSignature();
         PutChunk(b, "IDAT", z);
         PutChunk(b, "IHDR", Ihdr(3, 6, 8, 3));
         PutChunk(b, "IEND", {});
         return b;
       },
       "Invalid PNG Image"},
      {"second IHDR",
       [&] {
         TBytes b = test::PngSignature();
         PutChunk(b, "IHDR", Ihdr(3, 6, 8, 3));
         // The second header names a larger image, so taking it over would change the row size
         // after the first one was accepted.
         PutChunk(b, "IHDR", Ihdr(300, 600, 8, 3));
         PutChunk(b, "IDAT", z);
         PutChunk(b, "IEND", {});
         return b;
       },
       "Invalid PNG Image"},
      {"IEND with data",
       [&] {
         TBytes b = test::PngSignature();
         PutChunk(b, "IHDR", Ihdr(3, 6, 8, 3));
         PutChunk(b, "IDAT", z);
         PutChunk(b, "IEND", {0});
         return b;
       },
       "Invalid PNG Image"},
      {"other chunk inside a row",
       [&] {
         // Stored data is needed here because with compressed data a cut at a byte offset would
         // not correspond to a known place in a row.
         const TBytes s = StoredRows();
         TBytes b = test::PngSignature();
         PutChunk(b, "IHDR", Ihdr(3, 6, 8, 3));
         // 9 = 2 + 5 + 2: the stream header, the block header, then the filter byte and first
         // pixel of row 0.
         PutChunk(b, "IDAT", TBytes(s.begin(), s.begin() + 9));  // 2 bytes of row 0
         PutChunk(b, "tEXt", {'a', 0, 'b'});
         PutChunk(b, "IDAT", TBytes(s.begin() + 9, s.end()));
         PutChunk(b, "IEND", {});
         return b;
       },
       "Invalid PNG Image"},
      {"chunk longer than the file",
       [&] {
         TBytes b = test::PngSignature();
         PutChunk(b, "IHDR", Ihdr(3, 6, 8, 3));
         // The length is within the PNG limit of 2^31 - 1, but three data bytes follow, so the
         // reader runs out of input.
         PutBe32(b, 0x7FFFFFF0);
         b.insert(b.end(), {'I', 'D', 'A', 'T', 1, 2, 3});
         return b;
       },
       ""},
      {"png without IEND",
       [&] {
         TBytes b = MakePng(Ihdr(3, 6, 8, 3), {}, z);
         // An empty IEND takes 12 bytes: length, type and checksum, 4 each. All rows are present,
         // yet the file must still be refused.
         b.resize(b.size() - 12);
         return b;
       },
       ""},
      {"huge png", [&] { return MakePng(Ihdr(0x7FFFFFFF, 0x7FFFFFFF, 8, 3), {}, z); },
       "Invalid PNG Image"},
      {"neither PNG nor XYZ nor BMP",
       [] {
         return TBytes{'h', 'e', 'l', 'l', 'o'};
       },
       kInvalidImageText},
      {"xyz cut short",
       [] {
         // 768 palette bytes and the 16 pixels of a 4 x 4 image. The stream itself is cut in half,
         // which is an error, unlike a complete stream that merely holds too few bytes (see
         // XyzReader).
         TBytes raw(768 + 4 * 4, 7);
         TBytes b = {'X', 'Y', 'Z', '1', 4, 0, 4, 0};
         TBytes packed = Deflate(raw);
         b.insert(b.end(), packed.begin(),
                  packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2));
         return b;
       },
       "Zlib Error"},
      {"xyz corrupt",
       [] {
         // A 1 x 1 header followed by bytes that cannot start a zlib stream: the first two, read
         // as a number, must be a multiple of 31, and 65535 is not.
         TBytes b = {'X', 'Y', 'Z', '1', 1, 0, 1, 0, 0xFF, 0xFF, 0xFF};
         return b;
       },
       "Zlib Error"},
      {"bmp info header of 64 bytes",
       [] {
         TBytes b = {'B', 'M'};
         PutLe32(b, 0);
         PutLe32(b, 0);
         // The pixel offset agrees with the header size, 14 + 64 = 78, and the file is padded to
         // 200 bytes, so the header size is what gets refused.
         PutLe32(b, 78);
         PutLe32(b, 64);
         b.resize(200, 0);
         return b;
       },
       kInvalidImageText},
  };
  for (const TRefusal& c : cases) {
    SCOPED_TRACE(c.Name);
    const TBytes bytes = c.Make();
    if (c.Message.empty()) {
      EXPECT_THROW(DecodeImage(bytes), EImageReadError);
      continue;
    }
    try {
      DecodeImage(bytes);
      ADD_FAILURE() << "no error";
    } catch (const EQuorinError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
      // Stream errors are required to be an EQuorinError with the right text, while the other
      // messages must also come as EInvalidGraphic, which callers can catch by type.
      if (c.Message != "Zlib Error") {
        EXPECT_NE(dynamic_cast<const EInvalidGraphic*>(&e), nullptr);
      }
    }
  }
  // Called directly, so that the reader's own check of the fourth byte is tested and not the
  // format detection.
  EXPECT_THROW(ReadXyz(TBytes{'X', 'Y', 'Z', '2', 1, 0, 1, 0}), EInvalidGraphic);
}

// --- XYZ ---------------------------------------------------------------------

TBytes Xyz(int width, int height, const TBytes& raw) {
  // An XYZ file is an 8-byte header and one zlib stream. The raw bytes must start with the
  // palette, 256 entries of 3 bytes, so pixels begin at offset 768.
  TBytes b = {'X', 'Y', 'Z', '1'};
  PutLe16(b, static_cast<uint32_t>(width));
  PutLe16(b, static_cast<uint32_t>(height));
  const TBytes packed = Deflate(raw);
  b.insert(b.end(), packed.begin(), packed.end());
  return b;
}

// The first pass has exactly the needed bytes and the second 100 more, with the same result.
// Palette entry n starts at 3n in red, green, blue order.
TEST(XyzReader, ReadsPaletteAndPixelsAndIgnoresExtraData) {
  TBytes raw(768 + 1, 0);
  raw[15] = 10, raw[16] = 20, raw[17] = 30;  // entry 5
  raw[768] = 5;
  for (const TBytes& data : {raw, [&] {
                               TBytes r = raw;
                               r.resize(r.size() + 100, 0xEE);
                               return r;
                             }()}) {
    const TKireloBitmap b = ReadXyz(Xyz(1, 1, data));
    EXPECT_EQ(b.BitsPerPixel, 8);
    EXPECT_EQ(Rows(b), (std::vector<uint8_t>{5}));
    EXPECT_EQ(b.Palette[5], (TKireloPaletteEntry{10, 20, 30, 0}));
  }
  // A proper stream that ends short leaves the missing pixels 0.
  const TKireloBitmap shortData = ReadXyz(Xyz(2, 1, TBytes(768 + 1, 4)));
  EXPECT_EQ(Rows(shortData), (std::vector<uint8_t>{4, 0}));
}

TEST(XyzWriter, RoundTrips) {
  TKireloBitmap b;
  b.Allocate(5, 3, 8);
  for (size_t i = 0; i < b.Pixels.size(); ++i) b.Pixels[i] = static_cast<uint8_t>(i * 17);
  b.Palette[3] = {1, 2, 3, 0};
  b.Palette[255] = {250, 251, 252, 0};
  const TBytes file = WriteXyz(b);
  // Sizes are stored as two bytes, low byte first. Width and height differ, so swapping them would
  // be noticed.
  EXPECT_EQ(TBytes(file.begin(), file.begin() + 8), (TBytes{'X', 'Y', 'Z', '1', 5, 0, 3, 0}));
  const TKireloBitmap back = ReadXyz(file);
  EXPECT_EQ(back.Width, 5);
  EXPECT_EQ(back.Height, 3);
  EXPECT_EQ(back.Pixels, b.Pixels);
  EXPECT_EQ(back.Palette, b.Palette);
  // The format holds palette indices and has no place for 24-bit pixels, so the writer refuses
  // them.
  b.BitsPerPixel = 24;
  b.Allocate(1, 1, 24);
  EXPECT_THROW(WriteXyz(b), EInvalidGraphic);
}

// --- PNG writer ----------------------------------------------------------------

TEST(PngWriter, RoundTripsBothDepthsAndSplitsLargeData) {
  TKireloBitmap indexed;
  indexed.Allocate(7, 4, 8);
  for (size_t i = 0; i < indexed.Pixels.size(); ++i)
    indexed.Pixels[i] = static_cast<uint8_t>(i * 9);
  indexed.Palette[9] = {9, 99, 199, 0};
  const TBytes png = WritePng(indexed);
  // IHDR right after the signature: 7 x 4, depth 8, colour type 3.
  EXPECT_EQ(TBytes(png.begin() + 8, png.begin() + 33),
            (TBytes{0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,       0,       0,       7,      0,
                    0, 0, 4, 8,  3,   0,   0,   0,   png[29], png[30], png[31], png[32]}));
  // The comparison above takes the checksum bytes from the file itself and so proves nothing about
  // them. This one does: the checksum covers the type and the data, 4 + 13 = 17 bytes from offset
  // 12, but not the length.
  EXPECT_EQ(crc32(0, png.data() + 12, 17),
            (uLong(png[29]) << 24) | (uLong(png[30]) << 16) | (uLong(png[31]) << 8) | png[32]);
  const TKireloBitmap back = ReadPng(png);
  EXPECT_EQ(back.Pixels, indexed.Pixels);
  EXPECT_EQ(back.Palette, indexed.Palette);

  TKireloBitmap colour;
  colour.Allocate(300, 300, 24);
  std::mt19937 random(7);
  for (uint8_t& p : colour.Pixels) p = static_cast<uint8_t>(random());
  const TBytes big = WritePng(colour);
  // Noise does not compress: the data needs a full 65536-byte IDAT and more.
  const size_t firstIdat = 8 + 25;
  // The signature takes 8 bytes and IHDR 12 + 13 = 25, so the image data follows at once with no
  // palette chunk between. The length 0, 1, 0, 0 is 65536, high byte first.
  EXPECT_EQ(TBytes(big.begin() + firstIdat, big.begin() + firstIdat + 8),
            (TBytes{0, 1, 0, 0, 'I', 'D', 'A', 'T'}));
  EXPECT_EQ(ReadPng(big).Pixels, colour.Pixels);
}

TEST(PngWriter, BoardBecomesTrueColour) {
  TKireloBoard board(2, 1);
  board.ScanLine(0)[0] = 0xFFFF;
  // The channels are stretched to the full 0 to 255 range and not just shifted. The expected
  // values equal 16 * 8 + 16 / 4 = 132, 32 * 4 + 32 / 16 = 130 and 1 * 8 = 8.
  board.ScanLine(0)[1] = PackRgb565(16, 32, 1);
  const TKireloBitmap b = BoardToBitmap(board);
  EXPECT_EQ(b.Pixels, (std::vector<uint8_t>{255, 255, 255, 132, 130, 8}));
}

// --- BMP -----------------------------------------------------------------------

// A bitmap file with the given info header size, a two-entry palette and
// the pixel bytes as given (rows already padded).
TBytes Bmp(uint32_t headerSize, int width, int height, uint32_t compression, const TBytes& pixels,
           int bitCount = 8) {
  // Colours are stored blue first. The 12-byte header goes with entries of three bytes; the larger
  // ones have a fourth, unused byte.
  TBytes palette = {1, 2, 3, 0, 4, 5, 6, 0};
  if (headerSize == 12) palette = {1, 2, 3, 4, 5, 6};
  // Where the pixels start, for example 14 + 40 + 8 = 62, or 14 + 12 + 6 = 32 with the short
  // header.
  const uint32_t offset = 14 + headerSize + static_cast<uint32_t>(palette.size());
  TBytes b = {'B', 'M'};
  PutLe32(b, offset + static_cast<uint32_t>(pixels.size()));
  PutLe32(b, 0);
  PutLe32(b, offset);
  PutLe32(b, headerSize);
  // The short header has 16-bit sizes and no compression field, so that argument has no effect
  // here.
  if (headerSize == 12) {
    PutLe16(b, static_cast<uint32_t>(width));
    PutLe16(b, static_cast<uint32_t>(height));
    PutLe16(b, 1);
    PutLe16(b, static_cast<uint32_t>(bitCount));
  } else {
    PutLe32(b, static_cast<uint32_t>(width));
    // A negative height keeps its bit pattern through the cast, and this is how a file says that
    // its rows run from the top down.
    PutLe32(b, static_cast<uint32_t>(height));
    PutLe16(b, 1);
    PutLe16(b, static_cast<uint32_t>(bitCount));
    PutLe32(b, compression);
    PutLe32(b, 0);
    PutLe32(b, 0);
    PutLe32(b, 0);
    PutLe32(b, 2);  // colours used
    PutLe32(b, 0);
    // The fields above fill 40 bytes. For 108 and 124 the remainder is zeroed, so the palette
    // still starts right after the header.
    b.resize(14 + headerSize, 0);
  }
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

TEST(BmpReader, ReadsEightBitFiles) {
  // Two rows of three pixels, each padded to four bytes. The first stored row is the bottom one,
  // so it comes out last; with height -2 the stored order is kept.
  const TBytes bottomUp = {1, 0, 1, 0, 0, 1, 1, 0};
  for (uint32_t header : {12u, 40u, 108u, 124u}) {
    SCOPED_TRACE(header);
    const TKireloBitmap b = ReadBmp(Bmp(header, 3, 2, 0, bottomUp));
    EXPECT_EQ(Rows(b), (std::vector<uint8_t>{0, 1, 1, 1, 0, 1}));
    EXPECT_EQ(b.Palette[0], (TKireloPaletteEntry{3, 2, 1, 0}));
    EXPECT_EQ(b.Palette[1], (TKireloPaletteEntry{6, 5, 4, 0}));
    EXPECT_EQ(b.Palette[2], (TKireloPaletteEntry{}));
  }
  const TKireloBitmap topDown = ReadBmp(Bmp(40, 3, -2, 0, bottomUp));
  EXPECT_EQ(Rows(topDown), (std::vector<uint8_t>{1, 0, 1, 0, 1, 1}));
}

TEST(BmpReader, ReadsRle8) {
  // Rows run upwards here too, so the 5s end up in the bottom row. Pixels that no code writes,
  // such as the one skipped by the move and the end of each row, stay 0.
  const TBytes rle = {3, 5, 0, 0,              // three 5s, end of line
                      0, 3, 1, 2, 3, 0, 0, 0,  // three literal bytes (padded), end of line
                      0, 2, 1, 0, 2, 9,        // move right by 1, two 9s
                      0, 1};                   // end of bitmap
  const TKireloBitmap b = ReadBmp(Bmp(40, 4, 3, 1, rle));
  EXPECT_EQ(Rows(b), (std::vector<uint8_t>{0, 9, 9, 0, 1, 2, 3, 0, 5, 5, 5, 0}));
}

// The decoder itself takes 24 bits; it is the sheet that needs palette indices. With the last
// argument false the same refusal raises nothing.
TEST(BmpReader, OtherDepthsAreRefusedBySheets) {
  const TBytes file = Bmp(40, 1, 1, 0, {1, 2, 3, 0}, 24);
  const TKireloBitmap b = ReadBmp(file);
  EXPECT_EQ(b.BitsPerPixel, 24);
  TKireloSheet sheet(1, 1);
  EXPECT_THROW(sheet.LoadFromMemory(file), EInvalidGraphic);
  EXPECT_NO_THROW(sheet.LoadFromMemory(file, 0, 0, false));
}

// --- Sheets from files ---------------------------------------------------------

class SheetLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the folder name, so tests of this fixture do not share files. The
    // folder must exist before Write is called, since opening a file does not create it.
    folder_ =
        std::filesystem::temp_directory_path() /
        ("quorin-sheets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Returns the full path. The stream is a temporary that closes at the end of its statement, so
  // the bytes are on file before the caller loads them. Writing the same name again replaces the
  // old content.
  std::string Write(const std::string& name, const TBytes& bytes) {
    const auto path = folder_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(SheetLoading, FormatComesFromTheBytesNotTheName) {
  const std::string path = Write(
      "Picture.xyz", MakePng(Ihdr(3, 6, 8, 3), SixteenColourPalette(), Deflate(kFilteredRows)));
  TKireloSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromFile(path);
  EXPECT_EQ(sheet.Width(), 3);
  EXPECT_EQ(sheet.Height(), 6);
  // Column 0 of row 4, the first pixel of the Paeth row.
  EXPECT_EQ(sheet.Pixel(0, 4), 200);
  EXPECT_EQ(sheet.ColorTable()[1], PackRgb565(0, 0, 0));   // (1, 2, 3) -> 0, 0, 0
  EXPECT_EQ(sheet.ColorTable()[15], PackRgb565(1, 7, 5));  // (15, 30, 45)

  const std::string bmp = Write("Picture.png", Bmp(40, 3, 2, 0, {1, 0, 1, 0, 0, 1, 1, 0}));
  sheet.LoadFromFile(bmp);
  EXPECT_EQ(sheet.Width(), 3);
  EXPECT_EQ(sheet.Pixel(0, 1), 1);
}

TEST_F(SheetLoading, FailuresRaiseOnlyWhenAsked) {
  TKireloSheet sheet(2, 2);
  // Pixels and colours start out non-zero, so that the zeros below show that a failed load clears
  // the sheet even when it raises nothing.
  sheet.FillRect(sheet.GetRect(), 9);
  sheet.SetPaletteEntry(9, 255, 255, 255);
  sheet.UpdateColors();
  const std::string missing = (folder_ / "Nothing.png").string();
  EXPECT_NO_THROW(sheet.LoadFromFile(missing, 0, 0, false));
  EXPECT_EQ(sheet.Pixel(1, 1), 0);
  EXPECT_EQ(sheet.ColorTable()[9], 0);
  EXPECT_THROW(sheet.LoadFromFile(missing), EFileError);
  // This file can be opened but breaks off inside the signature, so the error is about the image
  // and not about the file.
  const std::string bad = Write("Bad.png", {0x89, 'P', 'N', 'G', 0, 0});
  EXPECT_THROW(sheet.LoadFromFile(bad), EInvalidGraphic);
  EXPECT_NO_THROW(sheet.LoadFromFile("", 0, 0, true));  // empty name: only cleared
}

// The header decides before the rest of a file is read: a file without one,
// one over the pixel limit, or one larger than an image of its size can be
// is refused from its first bytes, however large it is.
TEST_F(SheetLoading, HeadersAreCheckedBeforeTheFileIsRead) {
  // 4097 x 4096 is 16,781,312 pixels and 5000 x 5000 is 25,000,000. The XYZ head has no data at
  // all, so its size fields alone must decide: 16 x 16 needs just 768 + 256 bytes unpacked.
  const TBytes png = MakePng(Ihdr(3, 6, 8, 3), SixteenColourPalette(), Deflate(kFilteredRows));
  TBytes xyz = {'X', 'Y', 'Z', '1'};
  PutLe16(xyz, 16);
  PutLe16(xyz, 16);
  struct Case {
    const char* name;
    TBytes head;
    bool tooLarge;  // else an invalid image
  };
  const Case cases[] = {
      {"a 3 x 6 PNG with 4 MiB after it", png, true},
      {"a 16 x 16 XYZ with 4 MiB after it", xyz, true},
      {"a PNG of 4097 x 4096", MakePng(Ihdr(4097, 4096, 8, 3), {}, {}), false},
      {"a BMP of 5000 x 5000", Bmp(40, 5000, 5000, 0, {}), false},
      {"no header", {'h', 'e', 'l', 'l', 'o'}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("Big.png", c.head);
    std::filesystem::resize_file(path, 4 << 20);  // sparse
    testing::TScopedCountingFileSystem files;
    TKireloSheet sheet;
    if (c.tooLarge)
      EXPECT_THROW(sheet.LoadFromFile(path), EFileTooLargeError);
    else
      EXPECT_THROW(sheet.LoadFromFile(path), EInvalidGraphic);
    // 138 bytes are as much as a 14-byte BMP file header and a 124-byte info header take. Reading
    // the whole 4 MiB before deciding would fail here.
    EXPECT_LE(files->BytesRead, 138u);
  }
  // The same PNG without the added length must still load, which guards against a size check that
  // is too strict.
  const std::string path = Write("Small.png", png);
  testing::TScopedCountingFileSystem files;
  TKireloSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromFile(path);
  EXPECT_EQ(sheet.Height(), 6);
}

TEST(SheetLoad, FromBitmapCopiesWhatOverlaps) {
  TKireloBitmap b;
  b.Allocate(3, 3, 8);
  b.Pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  b.Palette[2] = {255, 0, 0, 0};
  TKireloSheet sheet(4, 4);
  sheet.FillRect(sheet.GetRect(), 11);
  // The point is in the bitmap and lands at the sheet's (0, 0): source (1, 1) holds 5 and (2, 2)
  // holds 9. Unlike a load from a file, the pixels outside the overlap keep their 11.
  sheet.LoadFromBitmap(b, 1, 1);  // 2 x 2 from (1, 1)
  EXPECT_EQ(sheet.Pixel(0, 0), 5);
  EXPECT_EQ(sheet.Pixel(1, 1), 9);
  EXPECT_EQ(sheet.Pixel(2, 0), 11);
  EXPECT_EQ(sheet.Pixel(0, 2), 11);
  EXPECT_EQ(sheet.ColorTable()[2], 0xF800);
  // Sheet column x now takes source column x - 1. Column 0 would need column -1, so it keeps the 5
  // from the previous load, while (3, 2) receives the 9 of source (2, 2).
  sheet.LoadFromBitmap(b, -1, 0);  // negative points copy only existing pixels
  EXPECT_EQ(sheet.Pixel(0, 0), 5);
  EXPECT_EQ(sheet.Pixel(1, 0), 1);
  EXPECT_EQ(sheet.Pixel(3, 2), 9);
  TKireloBitmap colour;
  colour.Allocate(1, 1, 24);
  EXPECT_THROW(sheet.LoadFromBitmap(colour), EInvalidGraphic);
}

}  // namespace
}  // namespace quorin
