/*
 * Allocates bitmap pixels and compresses bytes with zlib in a single call.
 */
#include "graphics/images/Bitmap.h"

// Input pointers const.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

namespace quorin {

void TKireloBitmap::Allocate(int width, int height, int bitsPerPixel) {
  Width = std::max(width, 0);
  Height = std::max(height, 0);
  BitsPerPixel = bitsPerPixel;
  // Stride reads the width and depth, so both must be set first.
  Pixels.assign(Stride() * static_cast<size_t>(Height), 0);
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw EZlibError();
  // deflateBound gives the worst-case size, so one Z_FINISH call can complete the stream.
  std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(raw.size())));
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&z, Z_FINISH);
  const size_t produced = packed.size() - z.avail_out;
  // Comes before the check so that a failed deflate also frees zlib's state.
  deflateEnd(&z);
  if (result != Z_STREAM_END) throw EZlibError();
  packed.resize(produced);
  return packed;
}

}  // namespace quorin
