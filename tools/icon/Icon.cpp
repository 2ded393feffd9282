/*
 * Draws a small lantern picture pixel by pixel with palette indexes and turns it into a PNG.
 * IconPng calls DrawIcon, which enlarges the 32-pixel picture made by DrawArt. Only indexes are
 * copied on the way, so the palette has to travel with them.
 */
#include "tools/icon/Icon.h"

#include <stdexcept>
#include <string_view>

#include "tools/demo/DemoGame.h"

namespace quorin::tools {
namespace {

// 16 x 20: the ring, the cap, the glass with the flame, the base.
const std::vector<std::string_view> kLantern = {
    "......kkkk......", ".....k....k.....", ".....k....k.....", "......kkkk......",
    "....kkkkkkkk....", "...kcccccccck...", "..kbbbbbbbbbbk..", "...kyyyyyyyyk...",
    "...kyyyyyyyyk...", "...kyyyowyyyk...", "...kyyoowyyyk...", "...kyoowwoyyk...",
    "...kyowwwwoyk...", "...kyowwwwoyk...", "...kyyowwoyyk...", "...kyyyccyyyk...",
    "...kyyyccyyyk...", "..kbbbbbbbbbbk..", "...kcccccccck...", "....kkkkkkkk....",
};

// Later shapes cover earlier ones, so the order runs from the background to the lantern, and the
// corners are cut last.
demo::TIndexedImage DrawArt() {
  demo::TIndexedImage art(kIconArtSize, kIconArtSize);
  demo::TPalette& palette = art.Palette();
  const uint8_t night = palette.Add({20, 24, 60});
  const demo::TRamp glow = palette.AddRamp({40, 48, 104}, {120, 100, 120}, 4);
  const uint8_t shore = palette.Add({60, 70, 140});
  const std::vector<std::pair<char, uint8_t>> legend = {
      {'k', palette.Add({16, 12, 20})},   {'b', palette.Add({120, 80, 30})},
      {'c', palette.Add({190, 130, 50})}, {'y', palette.Add({255, 200, 90})},
      {'o', palette.Add({240, 140, 40})}, {'w', palette.Add({255, 250, 220})},
  };
  art.Fill(0, 0, kIconArtSize, kIconArtSize, night);
  // Largest first, from radii 13 by 12 in glow[0] down to 7 by 6 in glow[3], so each smaller
  // ellipse leaves a rim of the one before.
  for (int ring = 3; ring >= 0; --ring)
    art.Ellipse(16, 17, 7 + 2 * ring, 6 + 2 * ring, glow[3 - ring]);
  art.Fill(2, 27, 28, 3, shore);
  art.Stamp(8, 6, kLantern, legend);
  // Rounded corners: a radius of 4 pixels.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Distance from the rounding centre: (1, 1) gives 9 + 9 = 18 and is cut, (1, 2) gives 9 + 4
      // = 13 and stays. The result is mirrored to all four corners.
      const int dx = 4 - x, dy = 4 - y;
      if (dx * dx + dy * dy <= 16) continue;
      art.Set(x, y, 0);
      art.Set(kIconArtSize - 1 - x, y, 0);
      art.Set(x, kIconArtSize - 1 - y, 0);
      art.Set(kIconArtSize - 1 - x, kIconArtSize - 1 - y, 0);
    }
  return art;
}

}  // namespace

demo::TIndexedImage DrawIcon(int size) {
  // Zero needs its own test, since 0 % 32 is 0 as well.
  if (size <= 0 || size % kIconArtSize != 0)
    throw std::invalid_argument("icon size must be a multiple of 32");
  const demo::TIndexedImage art = DrawArt();
  const int scale = size / kIconArtSize;
  demo::TIndexedImage icon(size, size);
  icon.Palette() = art.Palette();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) icon.Set(x, y, art.Get(x / scale, y / scale));
  return icon;
}

std::vector<uint8_t> IconPng(int size) {
  return demo::EncodePng(DrawIcon(size), 0);
}

}  // namespace quorin::tools
