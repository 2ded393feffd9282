/*
 * Chooses the row loops for blits once at start-up and lets a switch override that choice.
 */
#include "graphics/BlitPath.h"

#include <cstdlib>
#include <string_view>

namespace quorin {

namespace {

bool ProcessorHasAvx2() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// The path the environment asks for, limited to what the processor has.
TBlitPath StartPath() {
  const char* asked = std::getenv("QUORIN_BLIT_PATH");
  if (asked && std::string_view(asked) == "scalar") return TBlitPath::Scalar;
  return ProcessorHasAvx2() ? TBlitPath::Avx2 : TBlitPath::Scalar;
}

const TBlitPath startPath = StartPath();

}  // namespace

namespace blit_detail {
// Must stay below startPath: within one source file such variables are initialised in order.
TBlitPath currentPath = startPath;
}

const char* BlitPathName(TBlitPath path) {
  return path == TBlitPath::Avx2 ? "avx2" : "scalar";
}

// Enabling returns to startPath, so the environment's choice still holds.
void SetVectorBlits(bool enabled) {
  blit_detail::currentPath = enabled ? startPath : TBlitPath::Scalar;
}

}  // namespace quorin
