/*
 * Builds PNG files in memory from parts a test can vary or damage one at a time. Ihdr and Deflate
 * prepare the header and the image data, and MakePng frames them through PutChunk. The
 * little-endian helpers stand apart from the PNG path, which is big-endian throughout.
 */
#pragma once
// Image files assembled byte by byte for decoder tests, with zlib called
// directly (never through the writers under test).
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorin::test {

using TBytes = std::vector<uint8_t>;

inline TBytes Deflate(const TBytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  TBytes out(size);
  // Size goes in as the buffer's capacity and comes back as the compressed length, hence the
  // resize.
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(size);
  return out;
}

inline void PutBe32(TBytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutLe16(TBytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutLe32(TBytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

inline void PutChunk(TBytes& out, const std::string& type, const TBytes& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so both are joined first. The type must
  // have four characters.
  TBytes body(type.begin(), type.end());
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

inline TBytes PngSignature() {
  return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
}

inline TBytes Ihdr(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                   uint8_t interlace = 0) {
  TBytes d;
  PutBe32(d, width);
  PutBe32(d, height);
  d.insert(d.end(), {depth, colourType, 0, 0, interlace});
  return d;
}

// A whole PNG: signature, IHDR, optional PLTE, the compressed image data
// split into IDAT chunks at the given offsets, IEND.
inline TBytes MakePng(const TBytes& ihdr, const TBytes& plte, const TBytes& zdata,
                      const std::vector<size_t>& splits = {}) {
  TBytes out = PngSignature();
  PutChunk(out, "IHDR", ihdr);
  if (!plte.empty()) PutChunk(out, "PLTE", plte);
  size_t at = 0;
  std::vector<size_t> cuts = splits;
  // The end of the data is the last cut: 30 bytes split at 10 give chunks 0 to 10 and 10 to 30,
  // and no splits give one chunk. Splits must ascend and stay within the data, or the iterator
  // ranges are invalid.
  cuts.push_back(zdata.size());
  for (size_t cut : cuts) {
    PutChunk(out, "IDAT",
             TBytes(zdata.begin() + static_cast<ptrdiff_t>(at),
                    zdata.begin() + static_cast<ptrdiff_t>(cut)));
    at = cut;
  }
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace quorin::test
