#pragma once
// The demo game's system graphics, title, game-over and panorama pictures.
#include <string_view>

#include "tools/demo/PixelArt.h"

namespace quorin::demo {

inline constexpr std::string_view kDemoTitle = "Lantern Shore";

TIndexedImage MakeSystemGraphic();    // 160 x 80 window skin
TIndexedImage MakeSystem2Graphic();   // 80 x 96 gauges, icons, battle digits
TIndexedImage MakeTitlePicture();     // 320 x 240
TIndexedImage MakeGameOverPicture();  // 320 x 240
TIndexedImage MakeSkyPanorama();      // 320 x 240, tiles horizontally

// Draws text in the built-in 5 x 7 capital font, each dot scale x scale.
void DrawBlockText(TIndexedImage& img, int x, int y, std::string_view text, int scale, uint8_t ink);
int BlockTextWidth(std::string_view text, int scale);

}  // namespace quorin::demo
