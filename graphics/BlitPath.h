#pragma once

namespace quorin {

// The row loops the sheet blits run: plain C++ on every processor, or AVX2
// where the processor has it. Both give the same pixels.
enum class TBlitPath { Scalar, Avx2 };

namespace blit_detail {
extern TBlitPath currentPath;
}

// The path blits take now: AVX2 when the processor has it, unless the
// environment variable QUORIN_BLIT_PATH is "scalar" (read once, when the
// program starts) or SetVectorBlits(false) was called.
inline TBlitPath CurrentBlitPath() {
  return blit_detail::currentPath;
}
// "scalar" or "avx2".
const char* BlitPathName(TBlitPath path);
// Whether blits may use vector instructions where the processor has them
// (tests draw both ways and compare).
void SetVectorBlits(bool enabled);

}  // namespace quorin
