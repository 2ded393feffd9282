#pragma once
// Writes the whole demo game into a folder: database, map tree, maps,
// pictures, music, sounds and the settings file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/demo/PixelArt.h"

namespace quorin::demo {

void WriteDemoGame(const std::string& folder);

// An indexed picture as a PNG file's bytes (8 bits, its own palette; the
// given index transparent, for pictures outside the game).
std::vector<uint8_t> EncodePng(const TIndexedImage& image,
                               std::optional<uint8_t> transparentIndex = std::nullopt);

}  // namespace quorin::demo
