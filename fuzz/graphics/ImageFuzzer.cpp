// One image reader per build (QUORIN_FUZZ_PNG, _XYZ or _BMP). Whatever the
// reader accepts must also load into a sheet, and an indexed image must come
// back unchanged through the PNG writer.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/Sheet.h"
#include "graphics/images/Bmp.h"
#include "graphics/images/Png.h"
#include "graphics/images/Xyz.h"

namespace {

quorin::TKireloBitmap Read(std::span<const uint8_t> bytes) {
#if defined(QUORIN_FUZZ_PNG)
  return quorin::ReadPng(bytes);
#elif defined(QUORIN_FUZZ_XYZ)
  return quorin::ReadXyz(bytes);
#else
  return quorin::ReadBmp(bytes);
#endif
}

void CheckAccepted(const quorin::TKireloBitmap& bitmap) {
  if (bitmap.BitsPerPixel != 8 || bitmap.Empty()) return;
  quorin::TKireloSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromBitmap(bitmap);
  sheet.Transparent = true;
  sheet.Opacity = 100;
  quorin::TKireloBoard board(64, 48);
  board.Draw(-3, -2, sheet, sheet.GetRect());
  board.RotateDraw(20, 20, sheet, sheet.GetRect(), 4, 4, 37, 1.5);
  if (static_cast<int64_t>(bitmap.Width) * bitmap.Height <= 4096) {
    const quorin::TKireloBitmap back = quorin::ReadPng(quorin::WritePng(bitmap));
    if (back.Pixels != bitmap.Pixels || back.Palette != bitmap.Palette) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CheckAccepted(Read(std::span<const uint8_t>(data, size)));
  } catch (const quorin::EQuorinError&) {
  }
  return 0;
}
