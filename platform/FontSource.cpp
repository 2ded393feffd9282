#include "platform/FontSource.h"

namespace quorin::platform {

const TGlyphMask& THeadlessFontSource::Glyph(EFontFace face, ECodePage page, uint16_t code) {
  const uint32_t key =
      (static_cast<uint32_t>(face) << 24) | (static_cast<uint32_t>(page) << 16) | code;
  auto [it, added] = cache_.try_emplace(key);
  if (added && code != 0x20) {
    TGlyphMask& glyph = it->second;
    glyph.Ink[0] = 1;
    if (code > 0xFF) glyph.Ink[TGlyphMask::kSize - 1] = 1;
    if (face == EFontFace::Second) glyph.Ink[(TGlyphMask::kSize - 1) * TGlyphMask::kSize] = 1;
  }
  return it->second;
}

}  // namespace quorin::platform
