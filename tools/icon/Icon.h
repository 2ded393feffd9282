#pragma once
// The program's icon, drawn in code: a lit lantern on a night-blue tile.
#include <cstdint>
#include <vector>

#include "tools/demo/PixelArt.h"

namespace quorin::tools {

// The icon's own size; larger icons are this one scaled by a whole factor.
inline constexpr int kIconArtSize = 32;

// The icon at size pixels square (a multiple of kIconArtSize); index 0 is
// transparent (the rounded corners).
demo::TIndexedImage DrawIcon(int size);

// The icon as a PNG file with its corners transparent.
std::vector<uint8_t> IconPng(int size);

}  // namespace quorin::tools
